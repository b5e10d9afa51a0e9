#pragma once
// Per-application state of the layers above the engine: what a game engine would keep in
// static fields (a helper package's "process-wide" set, the current instance of a singleton
// type) lives here instead, so several applications can run side by side.
//
// One instance per type, made on first use (with T(Application&) when T has that
// constructor, else T()), destroyed with the application after its scenes are gone, newest
// first, so a service made by another's constructor outlives it.

#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {

class Application;

class ServiceStore {
 public:
  explicit ServiceStore(Application& application) : app(application) {}
  ~ServiceStore() {
    while (!entries.empty()) entries.pop_back();
  }
  ServiceStore(const ServiceStore&) = delete;
  ServiceStore& operator=(const ServiceStore&) = delete;

  template <class T>
  T& Get() {
    if (T* found = Find<T>()) return *found;
    std::unique_ptr<T> made;
    if constexpr (std::is_constructible_v<T, Application&>) {
      made = std::make_unique<T>(app);
    } else {
      made = std::make_unique<T>();
    }
    T& result = *made;
    entries.push_back(Entry{std::type_index(typeid(T)), Holder(made.release(), [](void* value) {
                              delete static_cast<T*>(value);
                            })});
    return result;
  }

  // Null until Get<T>() made it.
  template <class T>
  T* Find() const {
    const std::type_index type(typeid(T));
    for (const Entry& entry : entries) {
      if (entry.Type == type) return static_cast<T*>(entry.Value.get());
    }
    return nullptr;
  }

 private:
  using Holder = std::unique_ptr<void, void (*)(void*)>;
  struct Entry {
    std::type_index Type;
    Holder Value;
  };

  Application& app;
  std::vector<Entry> entries;
};

}  // namespace Engine
