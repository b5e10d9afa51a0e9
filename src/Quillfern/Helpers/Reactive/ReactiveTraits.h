#pragma once
// Small type rules shared by the reactive types: how events pass values, what counts as equal,
// and which members are pointers to something.

#include <cmath>
#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>

namespace Engine {
template <class T>
class Ref;
}  // namespace Engine

namespace Quillfern::Helpers::Reactive {

// Events pass numbers, enums and pointers by value and everything else by const reference, so
// raising a change of a string or a container copies nothing.
template <class T>
using ArgOf = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

template <class T>
struct PointerTraits {
  static constexpr bool IsPointer = false;
};
template <class T>
struct PointerTraits<T*> {
  static constexpr bool IsPointer = true;
  using Element = T;
};
template <class T>
struct PointerTraits<std::shared_ptr<T>> {
  static constexpr bool IsPointer = true;
  using Element = T;
};
template <class T, class D>
struct PointerTraits<std::unique_ptr<T, D>> {
  static constexpr bool IsPointer = true;
  using Element = T;
};

// An engine object handle: empty once its object is destroyed, so absent like a null pointer.
template <class T>
struct PointerTraits<Engine::Ref<T>> {
  static constexpr bool IsPointer = true;
  static constexpr bool IsObjectHandle = true;
  using Element = T;
};

// Engine object handles point at scene objects, never at reactive state to be wired.
template <class T>
concept ObjectHandle = requires { requires PointerTraits<std::remove_cv_t<T>>::IsObjectHandle; };

// Raw, shared and unique pointers and object handles: members that may hold an object or be empty.
template <class T>
concept PointerLike = PointerTraits<std::remove_cv_t<T>>::IsPointer;

// The pointers that own what they point to, so reading saved data may create the object.
template <class T>
concept OwningPointer = PointerLike<T> && requires(T pointer) { pointer.reset(); };

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// A type that can be absent: std::optional (a value that may be missing) or a pointer.
template <class T>
concept Nullable = IsOptional<std::remove_cv_t<T>>::value || PointerLike<T>;

template <class>
inline constexpr bool DependentFalse = false;

// Equality as change detection needs it: NaN equals NaN (so a NaN is not re-announced on every
// assignment), 0 equals -0, absent equals absent, pointers compare by identity, everything
// else by its own ==.
template <class T>
bool ReactiveEquals(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    return a == b || (std::isnan(a) && std::isnan(b));
  } else if constexpr (IsOptional<T>::value) {
    if (a.has_value() != b.has_value()) return false;
    return !a.has_value() || ReactiveEquals(*a, *b);
  } else if constexpr (std::equality_comparable<T>) {
    return a == b;
  } else {
    static_assert(DependentFalse<T>, "a reactive value needs an equality for its type");
    return false;
  }
}

}  // namespace Quillfern::Helpers::Reactive
