#pragma once
// OptionalRecordList<Record>: a saved list of records that stays absent until it is first
// filled (a new location has no buildings or workers yet), as one reactive object: its change
// event follows whichever list it holds. The tycoon records replace their lists (Reset,
// SetDefault, loading a save), and a slot wired to the old list would no longer hear that a
// building or worker was added; wired to this object it always does. Replacing the list is a
// change too.
//
// In a file an absent list is left out (SparseFieldsCodec) and a present one is an array.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"
#include "Quillfern/Helpers/Reactive/Boxed.h"
#include "Quillfern/Helpers/Reactive/ChangeReaction.h"
#include "Quillfern/Helpers/Reactive/IReactive.h"
#include "Quillfern/Helpers/Reactive/ReactiveList.h"
#include "Quillfern/Persistence/ReactiveJsonCodecs.h"

namespace Game::Tycoon::Data {

template <class Record>
class OptionalRecordList final : public Quillfern::Helpers::Reactive::IReactive<OptionalRecordList<Record>>,
                                 public Quillfern::Helpers::Reactive::IReadOnlyReactive<OptionalRecordList<Record>> {
 public:
  using Item = std::shared_ptr<Record>;
  using List = Quillfern::Helpers::Reactive::ReactiveList<Item>;
  using ChangeEvent = typename Quillfern::Helpers::Reactive::IReactive<OptionalRecordList>::ChangeEvent;

  OptionalRecordList() = default;
  OptionalRecordList(const OptionalRecordList&) = delete;
  OptionalRecordList& operator=(const OptionalRecordList&) = delete;
  ~OptionalRecordList() override { Unfollow(); }

  // Null while absent.
  const std::shared_ptr<List>& Get() const { return list; }
  bool HasValue() const { return list != nullptr; }
  // 0 while absent.
  int Count() const { return list != nullptr ? list->Count() : 0; }

  // The list, made empty first when absent.
  List& GetOrCreate() {
    if (list == nullptr) Hold(std::make_shared<List>());
    return *list;
  }
  // A new list holding the items in order; whoever still holds the old one keeps it.
  void Replace(std::vector<Item> items) { Hold(std::make_shared<List>(std::move(items))); }
  // What fresh holds, absent or a list, becomes this one's (a reload starting from a new slot).
  void TakeContentsOf(OptionalRecordList& fresh) {
    if (fresh.list == nullptr) {
      Unfollow();
      list.reset();
      RaiseChanged();
      return;
    }
    fresh.Unfollow();
    Hold(std::move(fresh.list));
  }

  ChangeEvent& OnChanged() override { return onChanged; }
  const OptionalRecordList& Value() const override { return *this; }
  Quillfern::Helpers::Reactive::Boxed UntypedValue() const override {
    return Quillfern::Helpers::Reactive::Boxed(this);
  }

 private:
  Quillfern::Helpers::Reactive::ChangeReaction Forwarder() {
    return Quillfern::Helpers::Reactive::ChangeReaction::Of<&OptionalRecordList::RaiseChanged>(this);
  }
  void Unfollow() {
    if (list != nullptr) Forwarder().DetachFrom(list->OnChanged());
  }
  void Hold(std::shared_ptr<List> replacement) {
    Unfollow();
    list = std::move(replacement);
    Forwarder().AttachTo(list->OnChanged());
    RaiseChanged();
  }
  void RaiseChanged() { onChanged.Invoke(*this); }

  std::shared_ptr<List> list;
  ChangeEvent onChanged;
};

// A field-table codec that leaves out members whose value is absent, as a slot does with its
// own members, so a record holding an absent list is written as {}.
template <class T>
struct SparseFieldsCodec {
  static void Read(const Engine::Json& json, T& value, Engine::JsonReadContext& context) {
    Engine::ReadFields(json, value, context);
  }
  static Engine::Json Write(const T& value, Engine::JsonWriteContext& context) {
    Engine::Json object = Engine::Json::object();
    Engine::ForEachField(value, [&](std::string_view name, const auto& member) {
      Engine::Json written = Engine::WriteJson(member, context);
      if (!written.is_null()) object[std::string(name)] = std::move(written);
    });
    return object;
  }
};

}  // namespace Game::Tycoon::Data

template <class Record>
struct Engine::JsonCodec<Game::Tycoon::Data::OptionalRecordList<Record>> {
  using Holder = Game::Tycoon::Data::OptionalRecordList<Record>;

  // A null keeps what the holder has, as a null member of a file does everywhere.
  static void Read(const Json& json, Holder& value, JsonReadContext& context) {
    if (json.is_null()) return;
    if (!json.is_array()) {
      context.Report("expected an array");
      return;
    }
    JsonCodec<typename Holder::List>::Read(json, value.GetOrCreate(), context);
  }
  static Json Write(const Holder& value, JsonWriteContext& context) {
    if (!value.HasValue()) return nullptr;
    return JsonCodec<typename Holder::List>::Write(*value.Get(), context);
  }
};
