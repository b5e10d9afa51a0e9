#pragma once
// OrderedMap<K, V>: the plain dictionary under ReactiveDictionary. Enumerates in insertion
// order (so saved files list entries in the order they were made) and finds keys by a linear
// scan while small, the common case for the game's resource and upgrade tables, and through a
// hash index once it grows.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quillfern::Helpers::Reactive {

template <class K, class V>
class OrderedMap {
 public:
  using Entry = std::pair<K, V>;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<Entry> items) {
    for (const Entry& item : items) {
      if (!Insert(item.first, item.second)) throw std::invalid_argument("OrderedMap: duplicate key");
    }
  }

  int Size() const { return static_cast<int>(entries.size()); }
  bool Empty() const { return entries.empty(); }

  const V* Find(const K& key) const {
    const std::ptrdiff_t at = IndexOf(key);
    return at < 0 ? nullptr : &entries[static_cast<std::size_t>(at)].second;
  }
  V* Find(const K& key) {
    const std::ptrdiff_t at = IndexOf(key);
    return at < 0 ? nullptr : &entries[static_cast<std::size_t>(at)].second;
  }
  bool Contains(const K& key) const { return IndexOf(key) >= 0; }

  // Appends the entry; false (and no change) when the key is present.
  bool Insert(K key, V value) {
    if (Contains(key)) return false;
    if (indexed) index.emplace(key, entries.size());
    entries.emplace_back(std::move(key), std::move(value));
    return true;
  }
  bool Erase(const K& key) {
    const std::ptrdiff_t at = IndexOf(key);
    if (at < 0) return false;
    entries.erase(entries.begin() + at);
    indexed = false;
    index.clear();
    return true;
  }
  std::vector<Entry> TakeAll() {
    std::vector<Entry> taken;
    taken.swap(entries);
    indexed = false;
    index.clear();
    return taken;
  }
  void Clear() { TakeAll(); }

  const_iterator begin() const { return entries.begin(); }
  const_iterator end() const { return entries.end(); }

  // Same entries, whatever their order.
  friend bool operator==(const OrderedMap& a, const OrderedMap& b) {
    if (a.entries.size() != b.entries.size()) return false;
    return std::all_of(a.entries.begin(), a.entries.end(), [&b](const Entry& entry) {
      const V* other = b.Find(entry.first);
      return other != nullptr && *other == entry.second;
    });
  }

 private:
  static constexpr std::size_t LinearLimit = 16;

  std::ptrdiff_t IndexOf(const K& key) const {
    if (entries.size() <= LinearLimit) {
      for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].first == key) return static_cast<std::ptrdiff_t>(i);
      }
      return -1;
    }
    if (!indexed) {
      index.clear();
      for (std::size_t i = 0; i < entries.size(); ++i) index.emplace(entries[i].first, i);
      indexed = true;
    }
    const auto found = index.find(key);
    return found == index.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
  }

  std::vector<Entry> entries;
  mutable std::unordered_map<K, std::size_t> index;
  mutable bool indexed = false;
};

}  // namespace Quillfern::Helpers::Reactive
