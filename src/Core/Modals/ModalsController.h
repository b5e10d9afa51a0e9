#pragma once
// The stack of open modal windows (an application service, registered in the root scope as
// IModalsController and as itself, started as an entry point). T is the modal component type,
// a Component and an IModal; this game uses CanvasModal.
//
// Making a modal, Show(template, arguments):
//  1. The template is instantiated as a new root of the active scene.
//  2. Before anything of it is injected or wakes, a child of the controller's scope is built
//     for it: the modal (its IModal component on the root) as IModal and as its own type, then
//     the arguments (ArgumentRegistrationBuilder). Every component of the instance is injected
//     from that scope, so the modal's components receive the caller's arguments.
//  3. The modal enters the stack when it starts (one frame later), by PushTop; it leaves by
//     Pop when it is destroyed, and its scope is disposed after it is freed.
// Show(template, type) also looks up the component of that type and runs the show reactions
// registered for the type, in the order added; Show(type) first returns the component of the
// lowest open reusable modal that has one, untouched.
//
// Draw orders follow the stack: ModalsOrderMin + index × ModalsOrderDelta (1000, 1100, 1200
// with the defaults), and each object's name gets "(index)". OnStackChanged is raised after
// every PushTop and Pop, even a Pop of a modal that was not in the stack.
//
// The stack holds the modals themselves: each pops itself as it is destroyed, before it is
// freed.
//
// Failures are logged, never thrown: "Modal {0} has no {1}", "Unknown modal with behaviour
// '{0}'".

#include <algorithm>
#include <vector>

#include "Core/Modals/ModalsControllerBase.h"
#include "Engine/Core/Event.h"
#include "Engine/DI/ContainerBuilder.h"

namespace Core::Modals {

template <class T>
class ModalsController final : public ModalsControllerBase {
 public:
  explicit ModalsController(Engine::DI::Resolver& resolver) : ModalsControllerBase(resolver) {}

  Engine::Event<const std::vector<T*>&> OnStackChanged;

  // Null when the stack is empty.
  T* StackTop() const { return stack.empty() ? nullptr : stack.back(); }
  const std::vector<T*>& TypedStack() const { return stack; }

  void PushTop(T& modal) {
    Remove(modal);
    stack.push_back(&modal);
    modals.push_back(&modal);
    RecalculateDrawOrder();
    OnStackChanged(stack);
  }

  void Pop(T& modal) {
    if (Remove(modal)) RecalculateDrawOrder();
    OnStackChanged(stack);
  }

  void CallOnStackChanged() { OnStackChanged(stack); }

 protected:
  void RegisterModal(Engine::DI::ContainerBuilder& builder, IModal& modal) override {
    if (T* typed = dynamic_cast<T*>(&modal)) {
      builder.RegisterInstance(*typed).template As<IModal>().AsSelf();
    } else {
      builder.RegisterInstance(modal).AsSelf();
    }
  }

 private:
  bool Remove(T& modal) {
    const auto removed = std::erase(stack, &modal);
    std::erase(modals, static_cast<IModal*>(&modal));
    return removed > 0;
  }

  std::vector<T*> stack;
};

}  // namespace Core::Modals
