#pragma once
// The reactive interfaces. Each exists untyped (IReactive<>, seen without knowing the value
// type) and typed (IReactive<int>):
//
//   IReactive<>            OnChanged(): the change event, untyped (parameterless listeners only)
//   IReactive<T>           OnChanged(): the change event carrying one T
//   IReadOnlyReactive<>    UntypedValue(): the current value, boxed
//   IReadOnlyReactive<T>   Value(): the current value as T
//   IReadWriteReactive<>   UntypedValue(), SetUntypedValue(): the silent store used when loading
//   IReadWriteReactive<T>  Value(), SetValue(): the notifying assignment
//
// The typed OnChanged() returns the concrete Engine::Event, which is also the untyped
// EventBase, so one function serves both faces. IReadOnlyReactive<T> does not require
// IReactive<T>: a reactive list's value is its plain list, but its change event carries the
// reactive list itself.

#include <typeinfo>

#include "Engine/Core/Event.h"
#include "Quillfern/Helpers/Reactive/Boxed.h"
#include "Quillfern/Helpers/Reactive/ReactiveTraits.h"

namespace Quillfern::Helpers::Reactive {

template <class T = void>
class IReactive;
template <class T = void>
class IReadOnlyReactive;
template <class T = void>
class IReadWriteReactive;

template <>
class IReactive<void> {
 public:
  virtual ~IReactive() = default;
  virtual Engine::EventBase& OnChanged() = 0;
};

template <class T>
class IReactive : public virtual IReactive<void> {
 public:
  using ChangeEvent = Engine::Event<ArgOf<T>>;
  ChangeEvent& OnChanged() override = 0;
};

template <>
class IReadOnlyReactive<void> : public virtual IReactive<void> {
 public:
  virtual Boxed UntypedValue() const = 0;
  // typeid of the typed value (the T of IReadOnlyReactive<T>), null when there is none.
  virtual const std::type_info* ReactiveValueTypeInfo() const { return nullptr; }
};

template <class T>
class IReadOnlyReactive : public virtual IReadOnlyReactive<void> {
 public:
  // The value type, as seen by ReactiveValueTypeOf and the JSON converter.
  using ReactiveValueType = T;
  virtual const T& Value() const = 0;
  const std::type_info* ReactiveValueTypeInfo() const override { return &typeid(T); }
};

template <>
class IReadWriteReactive<void> : public virtual IReadOnlyReactive<void> {
 public:
  // Stores without comparing, preprocessing or raising anything; a value that is not the
  // reactive's type is a BoxedTypeError.
  virtual void SetUntypedValue(const Boxed& value) = 0;
};

template <class T>
class IReadWriteReactive : public virtual IReadOnlyReactive<T>, public virtual IReadWriteReactive<void> {
 public:
  virtual void SetValue(const T& value) = 0;
};

// Anything the reactive wiring listens to.
template <class R>
concept ReactiveObject = std::is_base_of_v<IReadOnlyReactive<>, R>;

namespace Detail {
template <class R>
struct ReactiveValueTypeOf {
  using Type = void;
};
template <class R>
  requires requires { typename R::ReactiveValueType; }
struct ReactiveValueTypeOf<R> {
  using Type = typename R::ReactiveValueType;
};
}  // namespace Detail

// The T of R's IReadOnlyReactive<T>, void when R has none.
template <class R>
using ReactiveValueTypeOf = typename Detail::ReactiveValueTypeOf<std::remove_cv_t<R>>::Type;

}  // namespace Quillfern::Helpers::Reactive
