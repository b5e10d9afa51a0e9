#pragma once
// Subscribe-and-call for events: a view that listens to a value also wants it shown at once.
//
//   ExtensionsEvent::AddListener(&wallet.OnCoinsChanged, this, &CoinPanel::Show, wallet.Coins());
//
// Each form adds the listener when the event is present, then calls it once per initial value
// (or tuple of values, for the sequence forms) when the call is present. Parameterless
// listeners attach to any event whatever its arguments (Engine/Core/Event.h).

#include <concepts>
#include <cstddef>
#include <functional>
#include <ranges>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Engine/Core/Event.h"

namespace Quillfern::Helpers::Extensions {

namespace Detail {

template <class Tuple, class... Args, std::size_t... I>
constexpr bool TupleElementsFit(std::index_sequence<I...>) {
  return (std::convertible_to<const std::tuple_element_t<I, Tuple>&, Args> && ...);
}

// What one element of an initial-values sequence must be: a value for a one-argument event, a
// tuple of the arguments for more.
template <class Value, class... Args>
concept InitialsFit =
    (sizeof...(Args) == 1 && (std::convertible_to<const Value&, Args> && ...)) ||
    (sizeof...(Args) > 1 && requires { std::tuple_size<Value>::value; } &&
     std::tuple_size_v<Value> == sizeof...(Args) &&
     TupleElementsFit<Value, Args...>(std::index_sequence_for<Args...>{}));

}  // namespace Detail

struct ExtensionsEvent {
  // Returns the listener's id (0 when nothing was added), for Event::Remove(id).
  template <class... Args>
  static Engine::ListenerId AddListener(Engine::Event<Args...>* event, typename Engine::Event<Args...>::Handler call,
                                        const std::type_identity_t<Args>&... initial) {
    if (!call) return 0;
    const Engine::ListenerId id = event != nullptr ? event->Add(call) : 0;
    call(initial...);
    return id;
  }

  // One call per element: values for a one-argument event, tuples for more.
  template <class... Args, std::ranges::input_range Initials>
    requires(Detail::InitialsFit<std::ranges::range_value_t<Initials>, Args...>)
  static Engine::ListenerId AddListener(Engine::Event<Args...>* event, typename Engine::Event<Args...>::Handler call,
                                        const Initials& initials) {
    if (!call) return 0;
    const Engine::ListenerId id = event != nullptr ? event->Add(call) : 0;
    for (const auto& values : initials) Call(call, values);
    return id;
  }

  // Removable with Event::Remove(owner, method).
  template <class C, class... Args>
  static void AddListener(Engine::Event<Args...>* event, C* owner, void (C::*method)(Args...),
                          const std::type_identity_t<Args>&... initial) {
    if (owner == nullptr || method == nullptr) return;
    if (event != nullptr) event->Add(owner, method);
    (owner->*method)(initial...);
  }
  template <class C, class... Args, std::ranges::input_range Initials>
    requires(Detail::InitialsFit<std::ranges::range_value_t<Initials>, Args...>)
  static void AddListener(Engine::Event<Args...>* event, C* owner, void (C::*method)(Args...),
                          const Initials& initials) {
    if (owner == nullptr || method == nullptr) return;
    if (event != nullptr) event->Add(owner, method);
    const std::function<void(Args...)> call = [owner, method](Args... args) { (owner->*method)(args...); };
    for (const auto& values : initials) Call(call, values);
  }

  template <class C>
  static void AddBaseListener(Engine::EventBase* event, C* owner, void (C::*action)()) {
    if (event != nullptr && owner != nullptr && action != nullptr) event->AddBaseListener(owner, action);
  }
  template <class C>
  static bool RemoveBaseListener(Engine::EventBase* event, C* owner, void (C::*action)()) {
    return event != nullptr && owner != nullptr && event->RemoveBaseListener(owner, action);
  }
  // Returns the id to remove it with (0 when nothing was added).
  static Engine::ListenerId AddBaseListener(Engine::EventBase* event, std::function<void()> action) {
    if (event == nullptr || !action) return 0;
    return event->AddBaseListener(std::move(action));
  }
  static bool RemoveBaseListener(Engine::EventBase* event, Engine::ListenerId id) {
    return event != nullptr && event->Remove(id);
  }

 private:
  template <class... Args, class Values>
  static void Call(const std::function<void(Args...)>& call, const Values& values) {
    if constexpr (sizeof...(Args) == 1) {
      call(values);
    } else {
      std::apply(call, values);
    }
  }
};

}  // namespace Quillfern::Helpers::Extensions
