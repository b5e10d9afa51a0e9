#pragma once
// ReactiveBase<T>: base of objects made of reactive members (T is the deriving type). Its
// OnChanged is raised with the object itself whenever any reactive member in T's field table
// changes; nested containers pass their changes upward the same way.
//
//   class BuildingData : public ReactiveBase<BuildingData> {
//    public:
//     ReactiveValue<int> Level{1};
//     static constexpr auto Fields() { return std::tuple{Engine::Field("Level", &BuildingData::Level)}; }
//   };
//
// The members are wired on first use of OnChanged(): the base is constructed before the
// deriving type's members exist, and until someone takes the event nobody could hear a change
// anyway. Taking it (to listen, or through an owner's wiring) connects every member that holds
// its object at that moment; a member replaced afterwards is not rewired.

#include "Engine/Core/Event.h"
#include "Quillfern/Helpers/Reactive/Boxed.h"
#include "Quillfern/Helpers/Reactive/IReactive.h"
#include "Quillfern/Helpers/Reactive/ReactiveUtility.h"

namespace Quillfern::Helpers::Reactive {

template <class T>
class ReactiveBase : public IReactive<T>, public IReadOnlyReactive<T> {
 public:
  using ChangeEvent = typename IReactive<T>::ChangeEvent;

  ReactiveBase(const ReactiveBase&) = delete;
  ReactiveBase& operator=(const ReactiveBase&) = delete;

  ChangeEvent& OnChanged() override {
    if (!wired) {
      wired = true;
      ReactiveUtility::WrapAllReactiveFields(*this);
    }
    return onChanged;
  }

  const T& Value() const override { return static_cast<const T&>(*this); }
  T& Value() { return static_cast<T&>(*this); }
  Boxed UntypedValue() const override { return Boxed(static_cast<const T*>(this)); }

 protected:
  ReactiveBase() = default;
  ~ReactiveBase() override = default;

 private:
  friend class ReactiveUtility;
  void RaiseChanged() { onChanged.Invoke(Value()); }

  ChangeEvent onChanged;
  bool wired = false;
};

}  // namespace Quillfern::Helpers::Reactive
