#pragma once
// ReadOnlyReactive<T>: a view of a ReactiveValue<T> that others may read and listen to but not
// assign. An owner that keeps a counter (a controller) hands this out, so only it changes the
// value. The view refers to the value; it must not outlive it.
//
//   ReactiveValue<int> count;          // private to the owner
//   ReadOnlyReactive<int> Count{count}; // public
//   ReactiveExtensions::SubscribeAndCall(owner.Count, this, &Panel::OnCount);

#include "Quillfern/Helpers/Reactive/IReactive.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"

namespace Quillfern::Helpers::Reactive {

template <class T>
class ReadOnlyReactive final : public IReactive<T>, public IReadOnlyReactive<T> {
 public:
  using ValueType = T;
  using ChangeEvent = typename IReactive<T>::ChangeEvent;

  explicit ReadOnlyReactive(ReactiveValue<T>& value) : source(&value) {}
  ReadOnlyReactive(const ReadOnlyReactive&) = delete;
  ReadOnlyReactive& operator=(const ReadOnlyReactive&) = delete;

  const T& Value() const override { return source->Value(); }
  operator const T&() const { return source->Value(); }  // NOLINT: reads like the value it shows
  ChangeEvent& OnChanged() override { return source->OnChanged(); }
  Boxed UntypedValue() const override { return source->UntypedValue(); }

 private:
  ReactiveValue<T>* source;
};

}  // namespace Quillfern::Helpers::Reactive
