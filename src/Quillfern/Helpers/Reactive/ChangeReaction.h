#pragma once
// A parameterless listener with an identity: attaching it twice to different events and later
// detaching it by the same key works without keeping any handle, which is how containers and
// slots wire themselves to every reactive member.

#include <memory>
#include <type_traits>

#include "Engine/Core/Event.h"

namespace Quillfern::Helpers::Reactive {

struct ChangeReaction {
  Engine::ListenerKey Key;
  Engine::EventBase::MemberThunk Thunk = nullptr;
  // What the thunk acts on, when every event it is attached to must keep that alive.
  std::shared_ptr<void> Keep;

  // Keyed like EventBase::AddBaseListener(owner, method), so either side may remove it. The
  // method's class comes from the owner, so an overloaded name (SetDirty) picks its
  // parameterless form.
  template <class C>
  static ChangeReaction Of(C* owner, std::type_identity_t<void (C::*)()> method) {
    return {Engine::ListenerKey::Of(owner, method), &Engine::EventBase::CallMember<C>, nullptr};
  }
  // The same reaction with the method fixed at compile time: one call per change instead of
  // two (the wiring every slot and container uses).
  template <auto Method, class C>
  static ChangeReaction Of(C* owner) {
    return {Engine::ListenerKey::Of(owner, static_cast<void (C::*)()>(Method)),
            &Engine::EventBase::CallFixed<C, Method>, nullptr};
  }
  // A reaction that owns its target: the events it is attached to keep the target alive.
  template <auto Method, class C>
  static ChangeReaction Owning(std::shared_ptr<C> target) {
    ChangeReaction reaction = Of<Method>(target.get());
    reaction.Keep = std::move(target);
    return reaction;
  }

  void AttachTo(Engine::EventBase& event) const { event.AddThunk(Key, Thunk, Keep); }
  bool DetachFrom(Engine::EventBase& event) const { return event.RemoveBaseListener(Key); }
};

}  // namespace Quillfern::Helpers::Reactive
