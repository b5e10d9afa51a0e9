#include "Core/UI/TooltipOnClick.h"

namespace Core::UI {

void TooltipOnClick::OnPointerClick(Engine::PointerEventData& event) {
  if (TooltipView* view = tooltip.Get()) {
    view->Show(text);
    event.Used = true;
  }
}

}  // namespace Core::UI
