/*
 * Lets the inherited toggle handle clicks and start-up first, then raises the additional events.
 */
#include "Core/UI/TogglePlus.h"

#include "Core/UI/ListenerGuard.h"

namespace Core::UI {

void TogglePlus::OnPointerClick(Engine::PointerEventData& event) {
  RunGuarded(*this, [&] { Toggle::OnPointerClick(event); });
  // Read after the click was handled, so its listeners can influence the result.
  if (!IsInteractable()) RaiseGuarded(*this, onClickNonInteractable);
}

void TogglePlus::Start() {
  SelectablePlus::Start();
  if (InvokeEventInitialState()) RaiseGuarded(*this, onValueChanged, IsOn());
}

}  // namespace Core::UI
