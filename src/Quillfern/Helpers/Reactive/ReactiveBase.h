#pragma once
// ReactiveBase<T>: base of objects made of reactive members (T is the deriving type). Its
// OnChanged is raised with the object itself whenever any reactive member in T's field table
// changes; nested containers pass their changes upward the same way.
//
//   class BuildingData : public ReactiveBase<BuildingData> {
//    public:
//     ReactiveValue<int> Level{1};
//     BuildingData() { WireMembers(); }
//     static constexpr auto Fields() { return std::tuple{Engine::Field("Level", &BuildingData::Level)}; }
//   };
//
// Wiring is the last step of construction, and the deriving type's to take: the base is made
// before the members exist. It connects every member that holds its object at that moment; a
// member set or replaced afterwards is not wired. A type that forgets is reported when its
// event is first taken, and wired then.

#include <string>
#include <string_view>

#include "Engine/Core/Event.h"
#include "Quillfern/Helpers/Reactive/Boxed.h"
#include "Quillfern/Helpers/Reactive/IReactive.h"
#include "Engine/Log/Logger.h"
#include "Quillfern/Helpers/Reactive/ReactiveUtility.h"
#include "Quillfern/Helpers/Reactive/TextForm.h"

namespace Quillfern::Helpers::Reactive {

template <class T>
class ReactiveBase : public IReactive<T>, public IReadOnlyReactive<T> {
 public:
  using ChangeEvent = typename IReactive<T>::ChangeEvent;

  ReactiveBase(const ReactiveBase&) = delete;
  ReactiveBase& operator=(const ReactiveBase&) = delete;

  ChangeEvent& OnChanged() override {
    if (!wired) [[unlikely]] ReportUnwired();
    return onChanged;
  }

  const T& Value() const override { return static_cast<const T&>(*this); }
  T& Value() { return static_cast<T&>(*this); }
  Boxed UntypedValue() const override { return Boxed(static_cast<const T*>(this)); }

 protected:
  ReactiveBase() = default;
  ~ReactiveBase() override = default;

  // The last statement of every constructor of T.
  void WireMembers() {
    if (wired) return;
    wired = true;
    ReactiveUtility::WrapAllReactiveFields(*this);
  }

 private:
  friend class ReactiveUtility;
  void RaiseChanged() { onChanged.Invoke(Value()); }
  [[gnu::noinline]] void ReportUnwired() {
    std::string_view name = TypeName<T>();
    if (const std::size_t scope = name.rfind("::"); scope != std::string_view::npos) name.remove_prefix(scope + 2);
    Engine::Logger::ErrorToCurrent(std::string(name) +
                       " was not wired at construction: its constructor must end with WireMembers()");
    WireMembers();
  }

  ChangeEvent onChanged;
  bool wired = false;
};

}  // namespace Quillfern::Helpers::Reactive
