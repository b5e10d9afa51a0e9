/*
 * Passes pointer clicks and direct presses through one gate to onClick.
 */
#include "Engine/UI/Button.h"

namespace Engine::UI {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace Engine::UI
