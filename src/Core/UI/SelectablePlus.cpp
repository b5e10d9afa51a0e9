/*
 * Turns the control's visual-state transitions into events. DoStateTransition compares the new
 * state with oldState and raises the two bool events, and the forwarders subscribed in Awake split
 * each of those into its pair of plain events. Start can raise the same bool events once more
 * without any transition, and enabling resets oldState so that the next transition reports
 * everything.
 */
#include "Core/UI/SelectablePlus.h"

#include "Core/UI/ListenerGuard.h"
#include "Engine/UI/RectTransform.h"

namespace Core::UI {

using Engine::UI::SelectionState;

template <class Base>
Engine::UI::RectTransform& SelectablePlus<Base>::ControlRect() const {
  return Engine::UI::RectTransform::Of(this->GetGameObject());
}

template <class Base>
void SelectablePlus<Base>::Awake() {
  Base::Awake();
  onPressChanged.Add(this, &SelectablePlus::ForwardPress);
  onInteractableChanged.Add(this, &SelectablePlus::ForwardInteractable);
}

template <class Base>
void SelectablePlus<Base>::OnEnable() {
  // The framework shows the current state first; the reset makes the next transition report
  // both states to listeners that may have missed changes while the control was off.
  Base::OnEnable();
  oldState = initialOldState;
}

template <class Base>
void SelectablePlus<Base>::Start() {
  Base::Start();
  if (!invokeEventInitialState) return;
  RaiseGuarded(*this, onInteractableChanged, this->Interactable());
  // Reports "not pressed" without looking at the current state.
  RaiseGuarded(*this, onPressChanged, false);
}

template <class Base>
void SelectablePlus<Base>::DoStateTransition(SelectionState state, bool instant) {
  const int newState = static_cast<int>(state);
  const bool unseen = oldState == initialOldState;
  // True when exactly one side is the given state. Normal to Pressed raises only the press event;
  // Pressed to Disabled raises interactable false, then pressed false.
  const auto changed = [&](SelectionState which) {
    const int value = static_cast<int>(which);
    return (oldState == value) != (newState == value);
  };
  if (unseen || changed(SelectionState::Disabled)) {
    RaiseGuarded(*this, onInteractableChanged, state != SelectionState::Disabled);
  }
  if (unseen || changed(SelectionState::Pressed)) {
    RaiseGuarded(*this, onPressChanged, state == SelectionState::Pressed);
  }
  Base::DoStateTransition(state, instant);
  // Stored last, so listeners that read OldState during the events still see the previous state.
  oldState = newState;
}

template <class Base>
void SelectablePlus<Base>::ForwardPress(bool pressed) {
  RaiseGuarded(*this, pressed ? onPressed : onReleased);
}

template <class Base>
void SelectablePlus<Base>::ForwardInteractable(bool value) {
  RaiseGuarded(*this, value ? onInteractabled : onNonInteractabled);
}

// The member definitions live in this file, so each further Base needs a line here and a matching
// extern declaration in the header.
template class SelectablePlus<Engine::UI::Button>;
template class SelectablePlus<Engine::UI::Toggle>;

}  // namespace Core::UI
