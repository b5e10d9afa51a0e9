#pragma once
// ReactiveUtility: wires a parameterless reaction to every reactive member of an object, as
// its field table lists them. A member counts when it is reactive (a value, list, dictionary,
// container, preference) or a pointer to one; empty pointers are skipped.
//
// The walk covers Fields() (the saved and authored members) and, when the type has one,
// RuntimeFields(): reactive members that belong to the object's state but are not saved.

#include <tuple>
#include <type_traits>
#include <typeinfo>

#include "Engine/Reflection/Fields.h"
#include "Quillfern/Helpers/Reactive/ChangeReaction.h"
#include "Quillfern/Helpers/Reactive/IReactive.h"
#include "Quillfern/Helpers/Reactive/ReactiveTraits.h"

namespace Quillfern::Helpers::Reactive {

template <class T>
class ReactiveBase;

template <class T>
concept HasRuntimeFields = requires { std::remove_cvref_t<T>::RuntimeFields(); };

class ReactiveUtility {
 public:
  // Adds (listen) or removes (!listen) the reaction as an untyped listener of every reactive
  // member's OnChanged. Removal goes by the reaction's key, so a reaction made anew for the same
  // owner and callback removes the earlier one.
  template <class Container>
  static void ListenAllReactiveFields(Container& container, const ChangeReaction& changeReaction, bool listen) {
    static_assert(Engine::HasFields<Container>, "reactive wiring walks the type's Fields() table");
    Engine::ForEachField(container, [&](std::string_view, auto& member) { ListenMember(member, changeReaction, listen); });
    if constexpr (HasRuntimeFields<Container>) {
      constexpr auto fields = std::remove_cvref_t<Container>::RuntimeFields();
      std::apply([&](const auto&... field) { (ListenMember(container.*(field.Pointer), changeReaction, listen), ...); },
                 fields);
    }
  }

  template <class Container, class Owner>
  static void ListenAllReactiveFields(Container& container, Owner* owner, std::type_identity_t<void (Owner::*)()> method,
                                      bool listen) {
    ListenAllReactiveFields(container, ChangeReaction::Of(owner, method), listen);
  }
  // The same with the method fixed at compile time (ListenAllReactiveFields<&Slot::SetDirty>),
  // which saves a call on every change; keyed alike, so either form removes the other.
  template <auto Method, class Container, class Owner>
  static void ListenAllReactiveFields(Container& container, Owner* owner, bool listen) {
    ListenAllReactiveFields(container, ChangeReaction::Of<Method>(owner), listen);
  }

  // Makes every reactive member of a container raise the container's own OnChanged.
  template <class T>
  static void WrapAllReactiveFields(ReactiveBase<T>& self) {
    ListenAllReactiveFields(static_cast<T&>(self), ChangeReaction::Of<&ReactiveBase<T>::RaiseChanged>(&self), true);
  }

  // The typeid of R's value type (see ReactiveValueTypeOf), null when R has none.
  template <class R>
  static const std::type_info* GetReactiveValueType() {
    if constexpr (std::is_void_v<ReactiveValueTypeOf<R>>) {
      return nullptr;
    } else {
      return &typeid(ReactiveValueTypeOf<R>);
    }
  }
  // The same for an object known only as reactive.
  static const std::type_info* GetReactiveValueType(const IReactive<>& reactive) {
    const auto* readable = dynamic_cast<const IReadOnlyReactive<>*>(&reactive);
    return readable != nullptr ? readable->ReactiveValueTypeInfo() : nullptr;
  }

 private:
  template <class M>
  static void ListenMember(M& member, const ChangeReaction& changeReaction, bool listen) {
    if constexpr (ReactiveObject<M>) {
      Engine::EventBase& event = static_cast<IReactive<>&>(member).OnChanged();
      if (listen) {
        changeReaction.AttachTo(event);
      } else {
        changeReaction.DetachFrom(event);
      }
    } else if constexpr (PointerLike<M> && !ObjectHandle<M>) {
      if constexpr (ReactiveObject<typename PointerTraits<M>::Element>) {
        if (member != nullptr) ListenMember(*member, changeReaction, listen);
      }
    }
  }
};

}  // namespace Quillfern::Helpers::Reactive
