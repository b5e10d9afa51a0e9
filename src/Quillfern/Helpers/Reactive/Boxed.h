#pragma once
// Boxed: a value seen without its static type, what the untyped reactive interfaces hand out
// and take in (a loaded value stored silently, an item given to an untyped list).
//
// It holds any copyable value (a std::any) plus what is needed to show it in a message. An
// absent value is the empty box: a std::optional without a value and a null pointer are boxed
// as empty, and an engaged std::optional<U> is boxed as its U, so "is this a T" reads the same
// whether the code at hand uses U or std::optional<U>. Text literals are boxed as std::string.

#include <any>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "Quillfern/Helpers/Reactive/ReactiveTraits.h"
#include "Quillfern/Helpers/Reactive/TextForm.h"

namespace Quillfern::Helpers::Reactive {

// Raised when a boxed value is taken out as a type it is not.
class BoxedTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace Detail {
template <class T>
struct BoxedStorage {
  using Type = std::decay_t<T>;
};
template <class U>
struct BoxedStorage<std::optional<U>> {
  using Type = std::decay_t<U>;
};
template <>
struct BoxedStorage<const char*> {
  using Type = std::string;
};
template <>
struct BoxedStorage<char*> {
  using Type = std::string;
};
template <>
struct BoxedStorage<std::string_view> {
  using Type = std::string;
};
}  // namespace Detail

// The type a value of type T is kept as inside a Boxed.
template <class T>
using BoxedStorageOf = typename Detail::BoxedStorage<std::decay_t<T>>::Type;

class Boxed {
 public:
  Boxed() = default;
  Boxed(std::nullptr_t) {}  // NOLINT: an absent value reads naturally as nullptr

  template <class T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, Boxed> && !std::is_same_v<std::decay_t<T>, std::nullptr_t>)
  Boxed(T&& value) {  // NOLINT: boxing is meant to be implicit, as in the untyped interfaces
    using Decayed = std::decay_t<T>;
    if constexpr (IsOptional<Decayed>::value) {
      if (value.has_value()) Store<BoxedStorageOf<Decayed>>(*std::forward<T>(value));
    } else if constexpr (std::is_same_v<BoxedStorageOf<Decayed>, std::string>) {
      Store<std::string>(std::string(std::string_view(value)));
    } else if constexpr (PointerLike<Decayed>) {
      if (value != nullptr) Store<Decayed>(std::forward<T>(value));
    } else {
      Store<BoxedStorageOf<Decayed>>(std::forward<T>(value));
    }
  }

  bool IsNull() const { return !content.has_value(); }

  // True when the box holds a present value of type T (after the boxing rules above).
  template <class T>
  bool Holds() const {
    return content.has_value() && content.type() == typeid(BoxedStorageOf<T>);
  }

  template <class T>
  const BoxedStorageOf<T>* TryGet() const {
    return std::any_cast<BoxedStorageOf<T>>(&content);
  }

  // The value as T: the exact type boxed, or an empty T (no value, null) from an empty box when
  // T can be absent. Anything else is a BoxedTypeError.
  template <class T>
  T To() const {
    if (IsNull()) {
      if constexpr (Nullable<T>) {
        return T{};
      } else {
        throw BoxedTypeError("Cannot convert null to " + Reactive::TypeName<T>());
      }
    }
    if (const auto* held = TryGet<T>()) return T(*held);
    throw BoxedTypeError("Cannot convert " + TypeName() + " to " + Reactive::TypeName<T>());
  }

  // The boxed value's text form, "null" when empty.
  std::string ToString() const { return IsNull() ? std::string("null") : textOf(content); }
  std::string TypeName() const { return IsNull() ? std::string("null") : std::string(typeNameOf()); }

 private:
  template <class S, class V>
  void Store(V&& value) {
    content.emplace<S>(std::forward<V>(value));
    textOf = [](const std::any& any) { return ToText(*std::any_cast<S>(&any)); };
    typeNameOf = []() -> std::string_view { return Reactive::TypeName<S>(); };
  }

  std::any content;
  std::string (*textOf)(const std::any&) = nullptr;
  std::string_view (*typeNameOf)() = nullptr;
};

}  // namespace Quillfern::Helpers::Reactive
