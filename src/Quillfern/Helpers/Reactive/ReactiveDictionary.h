#pragma once
// ReactiveDictionary<TKey, TValue>: a dictionary of reactive values (each TValue is itself
// reactive and default-constructible) that announces every change and watches its values: a
// change of the value under key k raises OnItemChanged(k, value) and then OnChanged, which is
// how a resource amount changing marks the economy slot dirty.
//
// Values are held as std::shared_ptr<TValue> (an empty pointer is an absent value) and compared
// by identity. Keys need == and std::hash. Enumeration is in insertion order.
//
// Watchers: one per key, cached in changeCallbacks and attached to the value's OnChanged by
// Add (and the creating Get forms); Remove and Clear detach them. The plain indexer write Set()
// neither attaches nor detaches, so a value stored that way is watched only after Reinit().

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Engine/Core/Event.h"
#include "Quillfern/Helpers/Reactive/Boxed.h"
#include "Quillfern/Helpers/Reactive/ChangeReaction.h"
#include "Quillfern/Helpers/Reactive/IReactive.h"
#include "Quillfern/Helpers/Reactive/IUntypedCollections.h"
#include "Quillfern/Helpers/Reactive/JsonSupport.h"
#include "Quillfern/Helpers/Reactive/OrderedMap.h"
#include "Engine/Log/Logger.h"
#include "Quillfern/Helpers/Reactive/ReactiveTraits.h"
#include "Quillfern/Helpers/Reactive/TextForm.h"

namespace Quillfern::Helpers::Reactive {

template <class TKey, class TValue>
class ReactiveDictionary final : public IReactive<ReactiveDictionary<TKey, TValue>>,
                                 public IReadWriteReactive<OrderedMap<TKey, std::shared_ptr<TValue>>>,
                                 public IUntypedDictionary {
 public:
  static constexpr bool IsCollection = true;
  using KeyType = TKey;
  using ValuePtr = std::shared_ptr<TValue>;
  using Map = OrderedMap<TKey, ValuePtr>;
  using Entry = typename Map::Entry;
  using ChangeEvent = Engine::Event<const ReactiveDictionary&>;
  using EntryEvent = Engine::Event<ArgOf<TKey>, const ValuePtr&>;
  using const_iterator = typename Map::const_iterator;

  ReactiveDictionary() { static_assert(std::is_base_of_v<IReactive<>, TValue>, "dictionary values must be reactive"); }
  // Copies the entries and watches their values, without events.
  explicit ReactiveDictionary(const Map& entries) : ReactiveDictionary() {
    data = entries;
    for (const auto& [key, value] : data) {
      if (value != nullptr) GetChangeCallback(key).AttachTo(ChangeEventOf(*value));
    }
  }
  ReactiveDictionary(const ReactiveDictionary&) = delete;
  ReactiveDictionary& operator=(const ReactiveDictionary&) = delete;
  ~ReactiveDictionary() override {
    // Values may outlive the dictionary (a view holds one): leave nothing pointing back here.
    *life = nullptr;
    for (const auto& [key, value] : data) {
      const auto cached = changeCallbacks.find(key);
      if (value != nullptr && cached != changeCallbacks.end()) cached->second.DetachFrom(ChangeEventOf(*value));
    }
  }

  ChangeEvent& OnChanged() override { return onChanged; }
  EntryEvent& OnItemAdded() { return onItemAdded; }
  EntryEvent& OnItemChanged() { return onItemChanged; }
  EntryEvent& OnItemRemoved() { return onItemRemoved; }

  const Map& Value() const override { return data; }
  // Clear(), then Add() of every entry, with the events of both.
  void SetValue(const Map& entries) override {
    const Map replacement(entries);
    Clear();
    for (const auto& [key, value] : replacement) Add(key, value);
  }
  Boxed UntypedValue() const override { return Boxed(data); }
  void SetUntypedValue(const Boxed& boxed) override { SetValue(boxed.To<Map>()); }

  // Rejects a present key with std::invalid_argument before any event.
  void Add(const TKey& key, ValuePtr value) {
    if (data.Contains(key)) {
      throw std::invalid_argument(fmt::format("An item with the same key has already been added. Key: {0}", ToText(key)));
    }
    data.Insert(key, value);
    if (value != nullptr) GetChangeCallback(key).AttachTo(ChangeEventOf(*value));
    onItemAdded.Invoke(key, value);
    onChanged.Invoke(*this);
  }
  void Add(const Entry& entry) { Add(entry.first, entry.second); }

  // The indexer write: nothing when the key holds this very value; otherwise store it and raise
  // OnItemChanged (key present) or OnItemAdded (new key), then OnChanged.
  void Set(const TKey& key, ValuePtr value) {
    if (ValuePtr* stored = data.Find(key)) {
      if (*stored == value) return;
      *stored = value;
      onItemChanged.Invoke(key, value);
    } else {
      data.Insert(key, value);
      onItemAdded.Invoke(key, value);
    }
    onChanged.Invoke(*this);
  }

  // The indexer read: the value, or an empty pointer when absent. The reference is valid until
  // the dictionary next changes.
  const ValuePtr& operator[](const TKey& key) const {
    const ValuePtr* stored = data.Find(key);
    return stored != nullptr ? *stored : Absent();
  }
  // The value; when absent and createIfNotExist, a new value added as by Add().
  ValuePtr Get(const TKey& key, bool createIfNotExist) {
    if (const ValuePtr* stored = data.Find(key)) return *stored;
    if (!createIfNotExist) return nullptr;
    auto created = std::make_shared<TValue>();
    Add(key, created);
    return created;
  }
  // The value; when absent, the creator's result added as by Add(), or a new value when there
  // is no creator (an empty function, a null pointer) or it gives none.
  template <class Creator>
    requires std::is_invocable_r_v<ValuePtr, Creator&>
  ValuePtr Get(const TKey& key, Creator&& defaultValueCreator) {
    if (const ValuePtr* stored = data.Find(key)) return *stored;
    ValuePtr created;
    if constexpr (CanBeEmpty<std::remove_cvref_t<Creator>>) {
      if (defaultValueCreator) created = defaultValueCreator();
    } else {
      created = defaultValueCreator();
    }
    if (created == nullptr) created = std::make_shared<TValue>();
    Add(key, created);
    return created;
  }

  bool Remove(const TKey& key) {
    const ValuePtr* stored = data.Find(key);
    if (stored == nullptr) return false;
    // Copies: the key may refer into the entry being erased, and listeners may change us again.
    const TKey removedKey = key;
    const ValuePtr removed = *stored;
    data.Erase(removedKey);
    const ChangeReaction watcher = GetChangeCallback(removedKey, true);
    if (removed != nullptr) watcher.DetachFrom(ChangeEventOf(*removed));
    onItemRemoved.Invoke(removedKey, removed);
    onChanged.Invoke(*this);
    return true;
  }
  // Removes only when the key holds this very value.
  bool Remove(const Entry& entry) { return Contains(entry) && Remove(entry.first); }

  void Clear() {
    const std::vector<Entry> removed = data.TakeAll();
    for (const auto& [key, value] : removed) {
      const ChangeReaction watcher = GetChangeCallback(key, true);
      if (value != nullptr) watcher.DetachFrom(ChangeEventOf(*value));
      onItemRemoved.Invoke(key, value);
    }
    changeCallbacks.clear();
    onChanged.Invoke(*this);
  }

  // Watches every current value, after the dictionary was filled without watching (loading).
  // A value already watched keeps a single watcher.
  void Reinit() {
    for (const auto& [key, value] : data) {
      if (value == nullptr) continue;
      const ChangeReaction& watcher = GetChangeCallback(key);
      watcher.DetachFrom(ChangeEventOf(*value));
      watcher.AttachTo(ChangeEventOf(*value));
    }
  }

  // The key's watcher, created and cached on first use; lastUsage also drops it from the cache
  // (it is still returned, so it can be detached).
  ChangeReaction GetChangeCallback(const TKey& key, bool lastUsage = false) {
    auto cached = changeCallbacks.find(key);
    if (cached == changeCallbacks.end()) {
      auto watcher = std::make_shared<Watcher>(Watcher{life, key});
      cached = changeCallbacks.emplace(key, ChangeReaction::Owning<&Watcher::Invoke>(std::move(watcher))).first;
    }
    ChangeReaction result = cached->second;
    if (lastUsage) changeCallbacks.erase(cached);
    return result;
  }

  int Count() const { return data.Size(); }
  bool IsReadOnly() const { return false; }
  std::vector<TKey> Keys() const {
    std::vector<TKey> keys;
    keys.reserve(static_cast<std::size_t>(data.Size()));
    for (const auto& entry : data) keys.push_back(entry.first);
    return keys;
  }
  std::vector<ValuePtr> Values() const {
    std::vector<ValuePtr> values;
    for (const auto& entry : data) values.push_back(entry.second);
    return values;
  }
  bool ContainsKey(const TKey& key) const { return data.Contains(key); }
  bool TryGetValue(const TKey& key, ValuePtr& value) const {
    const ValuePtr* stored = data.Find(key);
    value = stored != nullptr ? *stored : nullptr;
    return stored != nullptr;
  }
  bool Contains(const Entry& entry) const {
    const ValuePtr* stored = data.Find(entry.first);
    return stored != nullptr && *stored == entry.second;
  }
  void CopyTo(std::span<Entry> destination, int destinationIndex = 0) const {
    if (destinationIndex < 0 || destination.size() < static_cast<std::size_t>(destinationIndex + Count())) {
      throw std::out_of_range("ReactiveDictionary::CopyTo destination too small");
    }
    std::copy(data.begin(), data.end(), destination.begin() + destinationIndex);
  }
  const_iterator begin() const { return data.begin(); }
  const_iterator end() const { return data.end(); }

  void AddUntyped(const Boxed& key, const Boxed& value) override {
    if (!key.Holds<TKey>() || !value.Holds<ValuePtr>()) {
      Engine::Logger::ErrorToCurrent(
          fmt::format("Adding {0}+{1} to {2})", key.ToString(), value.ToString(), TypeName<ReactiveDictionary>()));
      return;
    }
    Add(key.To<TKey>(), value.To<ValuePtr>());
  }
  void SetUntyped(const Boxed& key, const Boxed& value) override {
    if (!key.Holds<TKey>() || !value.Holds<ValuePtr>()) {
      Engine::Logger::ErrorToCurrent(
          fmt::format("Setting {0} to {1}[{2}]", value.ToString(), TypeName<ReactiveDictionary>(), key.ToString()));
      return;
    }
    Set(key.To<TKey>(), value.To<ValuePtr>());
  }
  Boxed GetUntyped(const Boxed& key) const override {
    if (!key.Holds<TKey>()) return {};
    return Boxed((*this)[key.To<TKey>()]);
  }
  void RemoveUntyped(const Boxed& key) override {
    if (!key.Holds<TKey>()) {
      Engine::Logger::ErrorToCurrent(fmt::format("Removing {0} from {1}", key.ToString(), TypeName<ReactiveDictionary>()));
      return;
    }
    Remove(key.To<TKey>());
  }
  bool ContainsUntyped(const Boxed& key) const override { return key.Holds<TKey>() && ContainsKey(key.To<TKey>()); }

 private:
  // Creators that may hold no function at all.
  template <class C>
  static constexpr bool CanBeEmpty = std::is_pointer_v<C> || std::is_member_pointer_v<C> ||
                                     std::is_same_v<C, std::function<ValuePtr()>>;

  // Finds the dictionary through a shared cell the destructor clears, because a watcher can
  // outlive both its cache entry (Set() replaced the value it is attached to) and the dictionary.
  struct Watcher {
    std::shared_ptr<ReactiveDictionary*> owner;
    TKey key;
    void Invoke() {
      if (ReactiveDictionary* dictionary = *owner) dictionary->RaiseItemChanged(key);
    }
  };

  static Engine::EventBase& ChangeEventOf(TValue& value) { return static_cast<IReactive<>&>(value).OnChanged(); }
  static const ValuePtr& Absent() {
    static const ValuePtr none;
    return none;
  }

  void RaiseItemChanged(const TKey& key) {
    // The lookup only matters to OnItemChanged listeners; a slot listens to OnChanged alone.
    if (!onItemChanged.Empty()) {
      const ValuePtr current = (*this)[key];
      onItemChanged.Invoke(key, current);
    }
    onChanged.Invoke(*this);
  }

  ChangeEvent onChanged;
  EntryEvent onItemAdded;
  EntryEvent onItemChanged;
  EntryEvent onItemRemoved;
  Map data;
  std::unordered_map<TKey, ChangeReaction> changeCallbacks;
  std::shared_ptr<ReactiveDictionary*> life = std::make_shared<ReactiveDictionary*>(this);
};

namespace Detail {
template <class K>
std::string KeyToText(const K& key) {
  if constexpr (std::is_convertible_v<const K&, std::string_view>) {
    return std::string(std::string_view(key));
  } else if constexpr (std::is_enum_v<K>) {
    return std::to_string(static_cast<std::underlying_type_t<K>>(key));
  } else {
    static_assert(std::is_integral_v<K>, "dictionary keys in JSON are texts or integers");
    return std::to_string(key);
  }
}

template <class K>
K KeyFromText(const std::string& text) {
  if constexpr (std::is_same_v<K, std::string>) {
    return text;
  } else {
    using Number = typename std::conditional_t<std::is_enum_v<K>, std::underlying_type<K>, std::type_identity<K>>::type;
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
      throw std::invalid_argument("Cannot read '" + text + "' as a key of type " + TypeName<K>());
    }
    return static_cast<K>(number);
  }
}
}  // namespace Detail

// A reactive dictionary is a JSON object: the key as text (integers in decimal), the value in its
// own JSON form (a reactive value as its bare value).
template <JsonValue J, class K, class V>
void to_json(J& json, const ReactiveDictionary<K, V>& dictionary) {
  json = J::object();
  for (const auto& [key, value] : dictionary) json[Detail::KeyToText(key)] = WriteJsonValue<J>(value);
}

// Reading fills the dictionary the owner already holds, entry by entry through the untyped
// indexer write (OnItemAdded or OnItemChanged, then OnChanged), then watches every value.
template <JsonValue J, class K, class V>
void from_json(const J& json, ReactiveDictionary<K, V>& dictionary) {
  if (json.is_null()) return;
  json.template get_ref<const typename J::object_t&>();  // anything but an object is a type_error
  for (auto entry = json.begin(); entry != json.end(); ++entry) {
    K key = Detail::KeyFromText<K>(entry.key());
    dictionary.SetUntyped(Boxed(std::move(key)),
                          Boxed(ReadJsonValue<typename ReactiveDictionary<K, V>::ValuePtr>(entry.value())));
  }
  dictionary.Reinit();
}

}  // namespace Quillfern::Helpers::Reactive
