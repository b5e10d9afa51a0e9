/*
 * Looks the text up at click time and marks the event used only when a tooltip is assigned.
 */
#include "Core/UI/TooltipOnClick.h"

#include "Quillfern/Localization/Localizator.h"

namespace Core::UI {

void TooltipOnClick::OnPointerClick(Engine::PointerEventData& event) {
  if (TooltipView* view = tooltip.Get()) {
    view->Show(Quillfern::Localization::Localizator::Get(text));
    event.Used = true;
  }
}

}  // namespace Core::UI
