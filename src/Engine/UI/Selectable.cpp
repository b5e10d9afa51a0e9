/*
 * Turns pointer, selection and interactability changes into one visual state and tints the target
 * graphic to match. The event handlers record a flag, then EvaluateAndTransition works out the
 * state from all the flags and passes it to the virtual DoStateTransition. While the control is
 * inactive or disabled the evaluation does nothing, so enabling reads the canvas groups again and
 * shows the state without a fade.
 */
#include "Engine/UI/Selectable.h"

#include "Engine/Application.h"
#include "Engine/Input/EventSystem.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphic.h"

namespace Engine::UI {

const Color& ColorBlock::For(SelectionState state) const {
  switch (state) {
    case SelectionState::Highlighted:
      return highlightedColor;
    case SelectionState::Pressed:
      return pressedColor;
    case SelectionState::Selected:
      return selectedColor;
    case SelectionState::Disabled:
      return disabledColor;
    case SelectionState::Normal:
      break;
  }
  return normalColor;
}

void Selectable::Awake() {
  // A graphic that is already set is kept; otherwise one on the same object is used, if there is
  // one.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  // Group changes are ignored while the control is disabled, so the kept answer may be stale by
  // now.
  groupsAllowInteraction = CanvasGroup::Evaluate(GetGameObject()).Interactable;
  EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
  // Cleared so that a hover, press or selection from before does not show when the control is
  // enabled again.
  isPointerInside = false;
  isPointerDown = false;
  hasSelection = false;
  // Normal is passed directly, not worked out: a control that is not interactable would otherwise
  // evaluate to Disabled.
  DoStateTransition(SelectionState::Normal, true);
}

bool Selectable::IsInteractable() const { return interactable && groupsAllowInteraction; }

void Selectable::SetInteractable(bool value) {
  if (interactable == value) return;
  interactable = value;
  if (!interactable) {
    EventSystem& events = GetApplication().GetEventSystem();
    // Only this object's own selection is given up; one held by another control stays.
    if (events.CurrentSelectedGameObject() == &GetGameObject()) events.SetSelectedGameObject(nullptr);
  }
  if (IsActiveAndEnabled()) EvaluateAndTransition();
}

void Selectable::OnCanvasGroupChanged() {
  if (!IsActiveAndEnabled()) return;
  const bool allowed = CanvasGroup::Evaluate(GetGameObject()).Interactable;
  // A group change that leaves the combined answer as it was starts no new transition.
  if (allowed == groupsAllowInteraction) return;
  groupsAllowInteraction = allowed;
  EvaluateAndTransition();
}

SelectionState Selectable::CurrentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (isPointerDown) return SelectionState::Pressed;
  if (hasSelection) return SelectionState::Selected;
  if (isPointerInside) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  targetGraphic = graphic;
  // Instant, so a new graphic takes the current state's tint without fading into it.
  if (IsActiveAndEnabled()) EvaluateAndTransition(true);
}

void Selectable::SetColors(const ColorBlock& value) {
  colors = value;
  if (IsActiveAndEnabled()) EvaluateAndTransition();
}

void Selectable::Select() {
  if (IsInteractable()) GetApplication().GetEventSystem().SetSelectedGameObject(&GetGameObject());
}

void Selectable::EvaluateAndTransition(bool instant) {
  if (!IsActiveAndEnabled()) return;
  DoStateTransition(CurrentSelectionState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (transition != Transition::ColorTint) return;
  Graphic* graphic = targetGraphic.Get();
  if (graphic == nullptr) return;
  const Color& base = colors.For(state);
  const float m = colors.colorMultiplier;
  // The multiplier scales alpha as well: at 0.5 the default disabled alpha of 128 / 255 becomes 64
  // / 255.
  const Color tint(base.R * m, base.G * m, base.B * m, base.A * m);
  graphic->CrossFadeColor(tint, instant ? 0.0f : colors.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable() && navigation != Navigation::None) {
    GetApplication().GetEventSystem().SetSelectedGameObject(&GetGameObject());
  }
  // Recorded even when the control is not interactable. CurrentSelectionState reports Disabled
  // meanwhile, and Pressed if interaction is allowed again before the pointer is released.
  isPointerDown = true;
  EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
  isPointerDown = false;
  EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  isPointerInside = true;
  EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
  isPointerInside = false;
  EvaluateAndTransition();
}

void Selectable::OnSelect() {
  hasSelection = true;
  EvaluateAndTransition();
}

void Selectable::OnDeselect() {
  hasSelection = false;
  EvaluateAndTransition();
}

}  // namespace Engine::UI
