#pragma once
// Subscription shortcuts for anything reactive (a value, a container, a list, a preference).
// A listener is an (owner, method) pair, a plain function or any callable; callables have no
// identity of their own, so Subscribe returns the id that Unsubscribe takes back.
//
//   ReactiveExtensions::SubscribeAndCall(slot.Coins, this, &CoinPanel::OnCoins);  // OnCoins(now)
//   ReactiveExtensions::Unsubscribe(slot.Coins, this, &CoinPanel::OnCoins);

#include <functional>
#include <type_traits>
#include <utility>

#include "Engine/Core/Event.h"

namespace Core::Extensions {

class ReactiveExtensions {
 public:
  template <class Source, class Owner, class Method>
    requires std::is_member_function_pointer_v<Method>
  static void Subscribe(Source& source, Owner* owner, Method method) {
    source.OnChanged().Add(owner, method);
  }
  template <class Source, class Function>
    requires std::is_function_v<Function>
  static void Subscribe(Source& source, Function* function) {
    source.OnChanged().Add(function);
  }
  template <class Source, class Callable>
    requires(!std::is_pointer_v<std::decay_t<Callable>> && !std::is_member_function_pointer_v<std::decay_t<Callable>>)
  static Engine::ListenerId Subscribe(Source& source, Callable&& action) {
    using Handler = typename EventOf<Source>::Handler;
    return source.OnChanged().Add(Handler(std::forward<Callable>(action)));
  }

  // Subscribe, then deliver the current value at once.
  template <class Source, class Owner, class Method>
    requires std::is_member_function_pointer_v<Method>
  static void SubscribeAndCall(Source& source, Owner* owner, Method method) {
    Subscribe(source, owner, method);
    if constexpr (std::is_invocable_v<Method, Owner*, decltype(source.Value())>) {
      std::invoke(method, owner, source.Value());
    } else {
      std::invoke(method, owner);
    }
  }
  template <class Source, class Function>
    requires std::is_function_v<Function>
  static void SubscribeAndCall(Source& source, Function* function) {
    Subscribe(source, function);
    function(source.Value());
  }
  template <class Source, class Callable>
    requires(!std::is_pointer_v<std::decay_t<Callable>> && !std::is_member_function_pointer_v<std::decay_t<Callable>>)
  static Engine::ListenerId SubscribeAndCall(Source& source, Callable&& action) {
    using Handler = typename EventOf<Source>::Handler;
    Handler handler(std::forward<Callable>(action));
    const Engine::ListenerId id = source.OnChanged().Add(handler);
    handler(source.Value());
    return id;
  }

  template <class Source, class Owner, class Method>
    requires std::is_member_function_pointer_v<Method>
  static bool Unsubscribe(Source& source, Owner* owner, Method method) {
    return source.OnChanged().Remove(owner, method);
  }
  template <class Source, class Function>
    requires std::is_function_v<Function>
  static bool Unsubscribe(Source& source, Function* function) {
    return source.OnChanged().Remove(function);
  }
  template <class Source>
  static bool Unsubscribe(Source& source, Engine::ListenerId id) {
    return source.OnChanged().Remove(id);
  }

 private:
  template <class Source>
  using EventOf = std::remove_reference_t<decltype(std::declval<Source&>().OnChanged())>;
};

}  // namespace Core::Extensions
