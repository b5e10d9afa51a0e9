#pragma once
// A parameterless listener with an identity: attaching it twice to different events and later
// detaching it by the same key works without keeping any handle, which is how containers and
// slots wire themselves to every reactive member.

#include <functional>
#include <type_traits>

#include "Engine/Core/Event.h"

namespace Quillfern::Helpers::Reactive {

struct ChangeReaction {
  Engine::ListenerKey Key;
  std::function<void()> Action;
  // Set for a member function of the owner: attached without a std::function.
  Engine::EventBase::MemberThunk Thunk = nullptr;

  // Keyed like EventBase::AddBaseListener(owner, method), so either side may remove it. The
  // method's class comes from the owner, so an overloaded name (SetDirty) picks its
  // parameterless form.
  template <class C>
  static ChangeReaction Of(C* owner, std::type_identity_t<void (C::*)()> method) {
    return {Engine::ListenerKey::Of(owner, method), [owner, method] { (owner->*method)(); },
            &Engine::EventBase::CallMember<C>};
  }

  void AttachTo(Engine::EventBase& event) const {
    if (Thunk != nullptr) {
      event.AddBaseListener(Key, Thunk);
    } else {
      event.AddBaseListener(Key, Action);
    }
  }
  bool DetachFrom(Engine::EventBase& event) const { return event.RemoveBaseListener(Key); }
};

}  // namespace Quillfern::Helpers::Reactive
