#pragma once
// ReactiveList<T>: a list that announces every change. Views follow the per-item events to
// create and remove widgets; the owning slot follows OnChanged to mark itself dirty. It does
// not watch its items: a change inside an item is not a change of the list.
//
// Items are copied in and out, so a list of objects holds std::shared_ptr<X> (an empty pointer
// is an absent item). Indices are int, as everywhere in the game's rules; a bad index throws
// std::out_of_range.
//
// Event order: Add/Insert raise OnItemAdded, OnItemAddedAt, OnChanged; removals raise
// OnItemRemoved, OnItemRemovedAt, OnChanged; AddRange and Clear raise the item events for every
// item first and one OnChanged at the end. Listeners get copies of the items involved, so a
// listener may change the list again.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Engine/Core/Event.h"
#include "Quillfern/Helpers/Reactive/Boxed.h"
#include "Quillfern/Helpers/Reactive/IReactive.h"
#include "Quillfern/Helpers/Reactive/IUntypedCollections.h"
#include "Quillfern/Helpers/Reactive/JsonSupport.h"
#include "Engine/Log/Logger.h"
#include "Quillfern/Helpers/Reactive/ReactiveTraits.h"
#include "Quillfern/Helpers/Reactive/TextForm.h"

namespace Quillfern::Helpers::Reactive {

template <class T>
class ReactiveList final : public IReactive<ReactiveList<T>>,
                           public IReadWriteReactive<std::vector<T>>,
                           public IUntypedList {
 public:
  static constexpr bool IsCollection = true;
  using ItemType = T;
  using ChangeEvent = Engine::Event<const ReactiveList&>;
  using ItemEvent = Engine::Event<ArgOf<T>>;
  using IndexedItemEvent = Engine::Event<int, ArgOf<T>>;
  using const_iterator = typename std::vector<T>::const_iterator;

  ReactiveList() = default;
  explicit ReactiveList(std::vector<T> items) : data(std::move(items)) {}
  ReactiveList(std::initializer_list<T> items) : data(items) {}
  ReactiveList(const ReactiveList&) = delete;
  ReactiveList& operator=(const ReactiveList&) = delete;

  ChangeEvent& OnChanged() override { return onChanged; }
  ItemEvent& OnItemAdded() { return onItemAdded; }
  IndexedItemEvent& OnItemAddedAt() { return onItemAddedAt; }
  ItemEvent& OnItemRemoved() { return onItemRemoved; }
  IndexedItemEvent& OnItemRemovedAt() { return onItemRemovedAt; }

  const std::vector<T>& Value() const override { return data; }
  // Replaces the items: the old ones go without remove events, the new ones arrive as by AddRange.
  void SetValue(const std::vector<T>& items) override {
    std::vector<T> replacement(items);
    data.clear();
    AddRange(replacement);
  }
  Boxed UntypedValue() const override { return Boxed(data); }
  void SetUntypedValue(const Boxed& boxed) override { SetValue(boxed.To<std::vector<T>>()); }
  operator const std::vector<T>&() const { return data; }  // NOLINT: a reactive list is a list

  int Count() const { return static_cast<int>(data.size()); }
  bool IsReadOnly() const { return false; }

  const T& operator[](int index) const { return data.at(Checked(index)); }
  // Indexer write: stores the item and raises OnChanged only.
  void Set(int index, T item) {
    data.at(Checked(index)) = std::move(item);
    onChanged.Invoke(*this);
  }

  void Add(T item) {
    data.push_back(item);
    RaiseAdded(Count() - 1, item);
    onChanged.Invoke(*this);
  }
  template <std::ranges::input_range R>
  void AddRange(const R& items) {
    // Copied first: the range may be this very list.
    std::vector<T> added(std::ranges::begin(items), std::ranges::end(items));
    const int first = Count();
    data.insert(data.end(), added.begin(), added.end());
    for (std::size_t i = 0; i < added.size(); ++i) RaiseAdded(first + static_cast<int>(i), added[i]);
    onChanged.Invoke(*this);
  }
  void AddRange(std::initializer_list<T> items) { AddRange(std::vector<T>(items)); }
  void Insert(int index, T item) {
    if (index < 0 || index > Count()) throw std::out_of_range("ReactiveList::Insert index out of range");
    data.insert(data.begin() + index, item);
    RaiseAdded(index, item);
    onChanged.Invoke(*this);
  }
  bool Remove(const T& item) {
    const int index = IndexOf(item);
    if (index < 0) return false;
    RemoveAt(index);
    return true;
  }
  void RemoveAt(int index) {
    T removed = std::move(data.at(Checked(index)));
    data.erase(data.begin() + index);
    RaiseRemoved(index, removed);
    onChanged.Invoke(*this);
  }
  void Clear() {
    std::vector<T> removed;
    removed.swap(data);
    for (std::size_t i = 0; i < removed.size(); ++i) RaiseRemoved(static_cast<int>(i), removed[i]);
    onChanged.Invoke(*this);
  }

  // Sorts with <, or with a comparer: either a less-than (returning bool) or a comparison
  // (returning an int, negative for "before"). Equal items keep their order.
  void Sort() { Sort(0, Count(), std::less<>()); }
  template <class Compare>
  void Sort(Compare compare) {
    Sort(0, Count(), std::move(compare));
  }
  template <class Compare>
  void Sort(int index, int count, Compare compare) {
    CheckRange(index, count);
    std::stable_sort(data.begin() + index, data.begin() + index + count, AsLess(std::move(compare)));
    onChanged.Invoke(*this);
  }

  int IndexOf(const T& item) const {
    for (std::size_t i = 0; i < data.size(); ++i) {
      if (ReactiveEquals(data[i], item)) return static_cast<int>(i);
    }
    return -1;
  }
  int LastIndexOf(const T& item) const {
    for (std::size_t i = data.size(); i-- > 0;) {
      if (ReactiveEquals(data[i], item)) return static_cast<int>(i);
    }
    return -1;
  }
  bool Contains(const T& item) const { return IndexOf(item) >= 0; }
  template <class Predicate>
  int FindIndex(Predicate match) const {
    for (std::size_t i = 0; i < data.size(); ++i) {
      if (match(data[i])) return static_cast<int>(i);
    }
    return -1;
  }
  template <class Predicate>
  int FindLastIndex(Predicate match) const {
    for (std::size_t i = data.size(); i-- > 0;) {
      if (match(data[i])) return static_cast<int>(i);
    }
    return -1;
  }
  // The first (last) matching item, or T's default when none matches.
  template <class Predicate>
  T Find(Predicate match) const {
    const int at = FindIndex(std::move(match));
    return at < 0 ? T{} : data[static_cast<std::size_t>(at)];
  }
  template <class Predicate>
  T FindLast(Predicate match) const {
    const int at = FindLastIndex(std::move(match));
    return at < 0 ? T{} : data[static_cast<std::size_t>(at)];
  }
  void CopyTo(std::span<T> destination, int destinationIndex = 0) const {
    if (destinationIndex < 0 || destination.size() < static_cast<std::size_t>(destinationIndex) + data.size()) {
      throw std::out_of_range("ReactiveList::CopyTo destination too small");
    }
    std::copy(data.begin(), data.end(), destination.begin() + destinationIndex);
  }

  // On a sorted list: the index of an item equal to `item`, or the bitwise complement of the
  // index where it would be inserted.
  int BinarySearch(const T& item) const { return BinarySearch(0, Count(), item, std::less<>()); }
  template <class Compare>
  int BinarySearch(const T& item, Compare compare) const {
    return BinarySearch(0, Count(), item, std::move(compare));
  }
  template <class Compare>
  int BinarySearch(int index, int count, const T& item, Compare compare) const {
    CheckRange(index, count);
    const auto less = AsLess(std::move(compare));
    const auto first = data.begin() + index;
    const auto found = std::lower_bound(first, first + count, item, less);
    const int at = static_cast<int>(found - data.begin());
    if (found != first + count && !less(item, *found)) return at;
    return ~at;
  }
  void TrimExcess() { data.shrink_to_fit(); }

  const_iterator begin() const { return data.begin(); }
  const_iterator end() const { return data.end(); }

  int AddUntyped(const Boxed& item) override {
    if (!item.Holds<T>()) {
      Engine::Logger::ErrorToCurrent(fmt::format("Adding {0} to {1}", item.ToString(), TypeName<ReactiveList>()));
      return -1;
    }
    const int index = Count();
    Add(item.To<T>());
    return index;
  }
  void InsertUntyped(int index, const Boxed& item) override {
    if (!item.Holds<T>()) {
      Engine::Logger::ErrorToCurrent(fmt::format("Inserting {0} to {1}[{2}]", item.ToString(), TypeName<ReactiveList>(), index));
      return;
    }
    Insert(index, item.To<T>());
  }
  void RemoveUntyped(const Boxed& item) override {
    if (!item.Holds<T>()) {
      Engine::Logger::ErrorToCurrent(fmt::format("Removing {0} from {1}", item.ToString(), TypeName<ReactiveList>()));
      return;
    }
    Remove(item.To<T>());
  }
  void SetUntyped(int index, const Boxed& item) override {
    if (!item.Holds<T>()) {
      Engine::Logger::ErrorToCurrent(fmt::format("Setting {0} to {1}[{2}]", item.ToString(), TypeName<ReactiveList>(), index));
      return;
    }
    Set(index, item.To<T>());
  }
  Boxed GetUntyped(int index) const override { return Boxed((*this)[index]); }
  int IndexOfUntyped(const Boxed& item) const override { return item.Holds<T>() ? IndexOf(item.To<T>()) : -1; }
  bool ContainsUntyped(const Boxed& item) const override { return IndexOfUntyped(item) >= 0; }

 private:
  std::size_t Checked(int index) const {
    if (index < 0 || index >= Count()) throw std::out_of_range("ReactiveList index out of range");
    return static_cast<std::size_t>(index);
  }
  void CheckRange(int index, int count) const {
    if (index < 0 || count < 0 || index > Count() - count) throw std::out_of_range("ReactiveList range out of range");
  }
  template <class Compare>
  static auto AsLess(Compare compare) {
    return [compare = std::move(compare)](const T& a, const T& b) {
      if constexpr (std::is_same_v<std::invoke_result_t<Compare&, const T&, const T&>, bool>) {
        return compare(a, b);
      } else {
        return compare(a, b) < 0;
      }
    };
  }
  void RaiseAdded(int index, const T& item) {
    if (!onItemAdded.Empty()) onItemAdded.Invoke(item);
    if (!onItemAddedAt.Empty()) onItemAddedAt.Invoke(index, item);
  }
  void RaiseRemoved(int index, const T& item) {
    if (!onItemRemoved.Empty()) onItemRemoved.Invoke(item);
    if (!onItemRemovedAt.Empty()) onItemRemovedAt.Invoke(index, item);
  }

  ChangeEvent onChanged;
  ItemEvent onItemAdded;
  IndexedItemEvent onItemAddedAt;
  ItemEvent onItemRemoved;
  IndexedItemEvent onItemRemovedAt;
  std::vector<T> data;
};

// A reactive list is a JSON array of its items in list order.
template <JsonValue J, class T>
void to_json(J& json, const ReactiveList<T>& list) {
  json = J::array();
  for (const T& item : list) json.push_back(WriteJsonValue<J>(item));
}

// Reading fills the list the owner already holds: every item read is added after the existing
// ones through the untyped add, so listeners see each arrival. A null leaves the list as it is.
template <JsonValue J, class T>
void from_json(const J& json, ReactiveList<T>& list) {
  if (json.is_null()) return;
  const auto& items = json.template get_ref<const typename J::array_t&>();
  for (const J& item : items) list.AddUntyped(Boxed(ReadJsonValue<T>(item)));
}

}  // namespace Quillfern::Helpers::Reactive
