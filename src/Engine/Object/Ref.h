#pragma once
// Weak reference to an engine object: reads as empty from the moment the object is destroyed
// (Object::Destroy, not the end of the frame when it is freed), so two attackers in one frame
// cannot both kill one target. Never keep a raw pointer to an object across frames; keep a Ref.
//
// Get() and the bool test are the way to ask; -> and * are for a Ref known to be alive: on a
// dead or empty Ref a debug build stops with a message (a release build hands out null).
// A Ref must not be read after its application is gone.

#include <cstddef>
#include <type_traits>
#include <typeinfo>

#include "Engine/Object/Object.h"
#include "Engine/Object/ObjectTable.h"

namespace Engine {

namespace Detail {
// Out of line, so this header stays small.
[[noreturn]] void FailDeadRef(const std::type_info& type, bool empty);
}  // namespace Detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: an empty reference reads naturally as nullptr
  Ref(T* target) {        // NOLINT: taking a reference to an object is the common case
    if (target != nullptr) {
      const Object* object = target;
      table = &object->Table();
      id = object->GetId();
      pointer = target;
    }
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

  // The object, or nullptr once Destroy was called for it.
  T* Get() const {
    if (table == nullptr) return nullptr;
    const Object* object = table->Get(id);
    return object != nullptr && !object->IsDestroyed() ? pointer : nullptr;
  }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  ObjectId Id() const { return id; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* Checked() const {
    T* target = Get();
#ifndef NDEBUG
    if (target == nullptr) Detail::FailDeadRef(typeid(T), table == nullptr);
#endif
    return target;
  }

  const ObjectTable* table = nullptr;
  ObjectId id;
  T* pointer = nullptr;
};

}  // namespace Engine
