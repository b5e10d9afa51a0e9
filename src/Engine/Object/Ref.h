#pragma once
// Weak reference to an engine object: reads as empty once the object has been destroyed.
// Never keep a raw pointer to an object across frames; keep a Ref.
// A Ref must not be read after its application is gone.

#include <type_traits>

#include "Engine/Application.h"
#include "Engine/Object/Object.h"

namespace Engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: an empty reference reads naturally as nullptr
  Ref(T* target) {        // NOLINT: taking a reference to an object is the common case
    if (target != nullptr) {
      const Object* object = target;
      table = &object->GetApplication().Objects();
      id = object->GetId();
      pointer = target;
    }
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

  // The object, or nullptr once it has been destroyed.
  T* Get() const { return table != nullptr && table->Get(id) != nullptr ? pointer : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  ObjectId Id() const { return id; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  const ObjectTable* table = nullptr;
  ObjectId id;
  T* pointer = nullptr;
};

}  // namespace Engine
