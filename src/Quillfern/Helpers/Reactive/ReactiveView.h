#pragma once
// ReactiveView<T>: the read-and-listen face of a ReactiveValue<T> that belongs to someone else.
// A controller hands it out so views can read the value and follow its changes (with the
// ReactiveExtensions shortcuts too) while only the owner assigns it. It holds a pointer: the
// value must outlive the view, as a listener's subscription must.

#include "Quillfern/Helpers/Reactive/ReactiveValue.h"

namespace Quillfern::Helpers::Reactive {

template <class T>
class ReactiveView final {
 public:
  using ValueType = T;
  using ChangeEvent = typename ReactiveValue<T>::ChangeEvent;

  explicit ReactiveView(ReactiveValue<T>& viewed) : value(&viewed) {}

  const T& Value() const { return value->Value(); }
  operator const T&() const { return value->Value(); }  // NOLINT: reads like the value it shows
  ChangeEvent& OnChanged() const { return value->OnChanged(); }

 private:
  ReactiveValue<T>* value;
};

}  // namespace Quillfern::Helpers::Reactive
