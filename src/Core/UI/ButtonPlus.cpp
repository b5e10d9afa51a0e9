/*
 * Routes a click to the base button or to onClickNonInteractable, logging exceptions from either
 * path.
 */
#include "Core/UI/ButtonPlus.h"

#include "Core/UI/ListenerGuard.h"

namespace Core::UI {

void ButtonPlus::OnPointerClick(Engine::PointerEventData& event) {
  if (IsInteractable()) {
    RunGuarded(*this, [&] { Button::OnPointerClick(event); });
  } else {
    RaiseGuarded(*this, onClickNonInteractable);
  }
}

}  // namespace Core::UI
