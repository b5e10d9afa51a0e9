#pragma once
// What a singleton type's statics hold (its instance and its OnInstanceChanged event), kept per
// application in one registry (see Engine/Core/ServiceStore.h), so two games running side by
// side each have their own instances. Also the types known to SingletonWrapper and the
// "application is quitting" flag of SingletonUtility.
//
// A singleton type is one that defines SingletonType (SingletonBehaviour and SingletonAsset do);
// a type derived from a singleton shares its base's entry.

#include <concepts>
#include <memory>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Core/Event.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Object.h"
#include "Engine/Object/Ref.h"
#include "Quillfern/Helpers/Utils/TypeNames.h"

namespace Quillfern::Helpers::Singletons {

template <class T>
concept SingletonType = requires { typename T::SingletonType; } && std::derived_from<T, Engine::Object> &&
                        std::derived_from<T, typename T::SingletonType>;

class SingletonRegistry {
 public:
  struct Entry {
    std::type_index Type;
    std::string_view Name;
    // The type's Instance read (which may find or make one).
    Engine::Object* (*ReadInstance)(Engine::Application& app);
    // An Engine::Event<T*> seen untyped.
    std::unique_ptr<Engine::EventBase> Changed;
    Engine::Ref<Engine::Object> Instance;
    // An asset read from the content folder or handed over; it lives while it is the instance.
    std::unique_ptr<Engine::Object> Owned;
  };

  explicit SingletonRegistry(Engine::Application& application);
  ~SingletonRegistry();
  SingletonRegistry(const SingletonRegistry&) = delete;
  SingletonRegistry& operator=(const SingletonRegistry&) = delete;

  static SingletonRegistry& Of(Engine::Application& app) { return app.Services().Get<SingletonRegistry>(); }

  // T's entry, made (and T made known) on first use. A T derived from a singleton type shares
  // its base's entry and is known by both names.
  template <SingletonType T>
  Entry& For();
  // Makes type another name of the entry (a singleton object's own, derived type).
  void AddName(std::type_index type, Entry& entry) { entries.try_emplace(type, nullptr).first->second = &entry; }
  // Null for a type that was never used or registered in this application.
  Entry* Find(std::type_index type) const;

  // The stored instance while it exists and is not being destroyed.
  static Engine::Object* Live(const Entry& entry);

  template <SingletonType T>
  typename T::SingletonType* LiveInstance() {
    Engine::Object* live = Live(For<T>());
    return live != nullptr ? static_cast<typename T::SingletonType*>(live) : nullptr;
  }
  template <SingletonType T>
  Engine::Event<typename T::SingletonType*>& Changed() {
    return static_cast<Engine::Event<typename T::SingletonType*>&>(*For<T>().Changed);
  }

  // Stores value and raises the type's OnInstanceChanged when it differs from the stored
  // instance. owned hands an asset to the registry; an owned asset that stops being the
  // instance is freed once the listeners have heard of its successor.
  template <SingletonType T>
  void Assign(typename T::SingletonType* value, std::unique_ptr<Engine::Object> owned = nullptr);

  bool IsApplicationQuit() const { return applicationQuit; }
  void SetApplicationQuit(bool value) { applicationQuit = value; }

 private:
  void OnQuitting() { applicationQuit = true; }

  Engine::Application& app;
  std::vector<std::unique_ptr<Entry>> entryStore;
  // Every name of every entry: the singleton types and the types derived from them.
  std::unordered_map<std::type_index, Entry*> entries;
  bool applicationQuit = false;
};

template <SingletonType T>
SingletonRegistry::Entry& SingletonRegistry::For() {
  using S = typename T::SingletonType;
  if (const auto named = entries.find(std::type_index(typeid(T))); named != entries.end()) return *named->second;
  const std::type_index type(typeid(S));
  if (const auto found = entries.find(type); found != entries.end()) {
    AddName(std::type_index(typeid(T)), *found->second);
    return *found->second;
  }
  auto entry = std::make_unique<Entry>(Entry{
      type,
      Utils::ShortTypeName<S>(),
      [](Engine::Application& owner) -> Engine::Object* { return S::Instance(owner); },
      std::make_unique<Engine::Event<S*>>(),
      {},
      {},
  });
  Entry& result = *entry;
  entryStore.push_back(std::move(entry));
  AddName(type, result);
  AddName(std::type_index(typeid(T)), result);
  return result;
}

template <SingletonType T>
void SingletonRegistry::Assign(typename T::SingletonType* value, std::unique_ptr<Engine::Object> owned) {
  Entry& entry = For<T>();
  Engine::Object* asObject = value;
  if (owned != nullptr && owned.get() != asObject) owned.reset();
  // By id: a stored instance that is being destroyed reads empty, and clearing it is still a change.
  if (entry.Instance.Id() == (asObject != nullptr ? asObject->GetId() : Engine::ObjectId{})) {
    if (owned != nullptr) entry.Owned = std::move(owned);
    return;
  }
  entry.Instance = asObject;
  std::unique_ptr<Engine::Object> previous;
  if (entry.Owned != nullptr && entry.Owned.get() != asObject) previous = std::move(entry.Owned);
  if (owned != nullptr) entry.Owned = std::move(owned);
  Changed<T>().Invoke(value);
}

}  // namespace Quillfern::Helpers::Singletons
