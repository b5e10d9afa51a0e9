#pragma once
// ReactiveValue<T>: one observable value. Assigning a different value raises OnChange(previous,
// new) before the store and OnChanged(new) after it; assigning an equal value (see
// ReactiveEquals) raises nothing, which views rely on to skip redundant refreshes. Loading
// saved data uses the silent store, so no listener hears about loaded values.
//
// A value that can be absent is written as ReactiveValue<std::optional<U>> (text "null", JSON
// null when empty) or as a pointer type (compared by identity). ReactiveValue<std::string>
// always holds a string, "" by default.
//
// Not copyable or movable: listeners are attached to this very object.

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "Engine/Core/Event.h"
#include "Quillfern/Helpers/Reactive/Boxed.h"
#include "Quillfern/Helpers/Reactive/IReactive.h"
#include "Quillfern/Helpers/Reactive/ReactiveTraits.h"
#include "Quillfern/Helpers/Reactive/TextForm.h"

namespace Quillfern::Helpers::Reactive {

template <class T>
class ReactiveValue final : public IReactive<T>, public IReadWriteReactive<T> {
 public:
  using ValueType = T;
  using ChangeEvent = typename IReactive<T>::ChangeEvent;
  using ChangingEvent = Engine::Event<ArgOf<T>, ArgOf<T>>;
  using SetPreprocessor = std::function<T(const T&)>;

  ReactiveValue() = default;
  explicit ReactiveValue(T initial) : value(std::move(initial)) {}
  // The preprocessor transforms every assigned value before it is stored (a clamp, a rounding).
  explicit ReactiveValue(SetPreprocessor preprocessor)
      : hooked(static_cast<bool>(preprocessor)), setPreprocessor(std::move(preprocessor)) {}
  ReactiveValue(const ReactiveValue&) = delete;
  ReactiveValue& operator=(const ReactiveValue&) = delete;

  const T& Value() const override { return value; }

  // The notifying assignment. OnChanged carries the value as assigned, not the preprocessed one.
  void SetValue(const T& assigned) override { Assign(assigned); }
  ReactiveValue& operator=(const T& assigned) {
    Assign(assigned);
    return *this;
  }

  operator const T&() const { return value; }  // NOLINT: reads like the value it holds

  ChangeEvent& OnChanged() override { return onChanged; }
  // Whoever takes this event may listen to it: from then on assignments check for listeners.
  ChangingEvent& OnChange() {
    hooked = true;
    return onChange;
  }

  Boxed UntypedValue() const override { return Boxed(value); }
  void SetUntypedValue(const Boxed& boxed) override { value = boxed.To<T>(); }
  // The typed form of the silent store.
  void SetValueSilently(T loaded) { value = std::move(loaded); }

  bool HasPreprocessor() const { return static_cast<bool>(setPreprocessor); }

  std::string ToString() const { return ToText(value); }

 private:
  // Scalars by value, so the caller's variable need not live in memory for the slow path.
  using Assigned = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

  // Inlined into every assignment: it runs for each change the game makes, and the common case
  // (no OnChange listener, no preprocessor) is a compare, a store and one raise.
  [[gnu::always_inline]] void Assign(Assigned assigned) {
    if (ReactiveEquals(assigned, value)) return;
    // Most values have neither an OnChange listener nor a preprocessor: one flag says so.
    if (hooked) [[unlikely]] {
      AssignWithHooks(assigned);
      return;
    }
    value = assigned;
    onChanged.Invoke(assigned);
  }
  [[gnu::noinline]] void AssignWithHooks(Assigned assigned) {
    onChange.Invoke(value, assigned);
    if (setPreprocessor) {
      value = setPreprocessor(assigned);
    } else {
      value = assigned;
    }
    onChanged.Invoke(assigned);
  }

  ChangeEvent onChanged;
  T value{};
  bool hooked = false;  // OnChange was taken or a preprocessor given
  ChangingEvent onChange;
  SetPreprocessor setPreprocessor;
};

}  // namespace Quillfern::Helpers::Reactive

// JSON support travels with the type, so any code that can see a ReactiveValue can save it.
#include "Quillfern/Helpers/Reactive/ReactiveConverter.h"
