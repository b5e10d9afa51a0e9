#pragma once
// SlotBase<T>: what a game slot derives from. T lists its saved members in a static Fields()
// table, in the order they appear in the file, each under its JSON key:
//
//   class ProgressSlot final : public SlotBase<ProgressSlot> {
//    public:
//     ReactiveValue<int> CurrentWave;
//     int BattleCount = 0;
//     static constexpr auto Fields() {
//       return std::tuple{Engine::Field("CurrentWave", &ProgressSlot::CurrentWave),
//                         Engine::Field("BattleCount", &ProgressSlot::BattleCount)};
//     }
//   };
//
// Members of any type with a field-table codec may be saved: numbers, texts, enums, vectors,
// nested Fields() records, and the reactive types of ReactiveJsonCodecs.h.

#include <memory>
#include <string>
#include <tuple>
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

  void WriteMembers(Engine::Json& object) const override {
    Engine::JsonWriteContext context;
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
