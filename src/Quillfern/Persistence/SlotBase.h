#pragma once
// SlotBase<T>: what a game slot derives from. T lists its saved members in a static Fields()
// table, in the order they appear in the file, each under its JSON key:
//
//   class ProgressSlot final : public SlotBase<ProgressSlot> {
//    public:
//     ReactiveValue<int> CurrentWave;
//     int BattleCount = 0;
//     ProgressSlot() { WireMembers(); }
//     static constexpr auto Fields() {
//       return std::tuple{Engine::Field("CurrentWave", &ProgressSlot::CurrentWave),
//                         Engine::Field("BattleCount", &ProgressSlot::BattleCount)};
//     }
//   };
//
// Members of any type with a field-table codec may be saved: numbers, texts, enums, vectors,
// nested Fields() records, and the reactive types of ReactiveJsonCodecs.h.
//
// The constructor ends with WireMembers(): the base is made before the members, so only the
// deriving type can wire them, and a slot made anywhere (not only by the factory) must mark
// itself dirty. The factory and MakeSlot wire too; wiring twice leaves one listener.

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"
#include "Quillfern/Helpers/Reactive/ReactiveUtility.h"
#include "Quillfern/Helpers/Reactive/TextForm.h"
#include "Quillfern/Persistence/NameUtility.h"
#include "Quillfern/Persistence/ReactiveJsonCodecs.h"
#include "Quillfern/Persistence/Slot.h"

namespace Quillfern::Persistence {

template <class Derived>
class SlotBase : public Slot {
 public:
  std::string_view TypeName() const override { return NameUtility::TypeName<Derived>(); }

  void WriteMembers(Engine::Json& object, Engine::JsonWriteContext& context) const override {
    Engine::ForEachField(Self(), [&](std::string_view name, const auto& member) {
      Engine::Json value = Engine::WriteJson(member, context);
      if (!value.is_null()) object[std::string(name)] = std::move(value);
    });
  }

  void ReadMembers(const Engine::Json& object, Engine::JsonReadContext& context) override {
    if (!object.is_object()) {
      context.Report("expected an object");
      return;
    }
    constexpr auto fields = Derived::Fields();
    Derived& self = Self();
    for (const auto& item : object.items()) {
      const std::string& key = item.key();
      const Engine::Json& value = item.value();
      if (key == VersionKey || value.is_null()) continue;
      std::apply(
          [&](const auto&... field) {
            const auto readOne = [&](const auto& entry) {
              if (entry.Name != key) return false;
              auto scope = context.Member(key);
              Engine::ReadJson(value, self.*(entry.Pointer), context);
              return true;
            };
            (readOne(field) || ...);
          },
          fields);
    }
  }

  void ListenReactiveMembers(bool listen) override {
    if (listen == listening) return;
    listening = listen;
    constexpr void (Slot::*setDirty)() = &Slot::SetDirty;
    Helpers::Reactive::ReactiveUtility::ListenAllReactiveFields<setDirty>(Self(), static_cast<Slot*>(this), listen);
  }

 protected:
  SlotBase() = default;

  // The last step of the deriving type's constructor.
  void WireMembers() { ListenReactiveMembers(true); }

  void TakeMembersOf(Slot& fresh) override {
    Derived& source = static_cast<Derived&>(fresh);
    constexpr auto fields = Derived::Fields();
    std::apply([&](const auto&... field) { (TakeMember(Self().*(field.Pointer), source.*(field.Pointer)), ...); },
               fields);
  }

  void AppendMemberTexts(std::string& out) const override {
    bool first = true;
    Engine::ForEachField(Self(), [&](std::string_view name, const auto& member) {
      if (!first) out += ';';
      first = false;
      out += name;
      out += '=';
      out += Helpers::Reactive::ToText(member);
    });
  }

 private:
  // One member of a new slot into the same member here: plain values, pointers and handles are
  // moved, reactive values stored silently, lists and dictionaries cleared and refilled (with
  // their events, as loading fills them), records of members member by member.
  template <class M>
  static void TakeMember(M& mine, M& fresh) {
    if constexpr (requires { mine.TakeContentsOf(fresh); }) {
      // A member type that knows best how to become a fresh copy of itself.
      mine.TakeContentsOf(fresh);
    } else if constexpr (std::is_move_assignable_v<M>) {
      mine = std::move(fresh);
    } else if constexpr (requires { mine.SetValueSilently(fresh.Value()); }) {
      mine.SetValueSilently(fresh.Value());
    } else if constexpr (requires { mine.Reinit(); }) {
      mine.Clear();
      for (const auto& [key, value] : fresh) mine.Add(key, value);
    } else if constexpr (requires { mine.AddRange(fresh.Value()); }) {
      mine.Clear();
      mine.AddRange(fresh.Value());
    } else if constexpr (Engine::HasFields<M>) {
      constexpr auto fields = M::Fields();
      std::apply([&](const auto&... field) { (TakeMember(mine.*(field.Pointer), fresh.*(field.Pointer)), ...); },
                 fields);
    } else {
      static_assert(Helpers::Reactive::DependentFalse<M>, "a saved member must be assignable, reactive or a record");
    }
  }

  Derived& Self() { return static_cast<Derived&>(*this); }
  const Derived& Self() const { return static_cast<const Derived&>(*this); }

  bool listening = false;
};

// A slot made outside a factory, wired as the factory wires its slots.
template <class T, class... Args>
std::unique_ptr<T> MakeSlot(Args&&... args) {
  auto slot = std::make_unique<T>(std::forward<Args>(args)...);
  slot->ListenReactiveMembers(true);
  return slot;
}

}  // namespace Quillfern::Persistence
