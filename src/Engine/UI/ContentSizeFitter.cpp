/*
 * Resizes the object's rectangle on each fitted axis to the minimum or preferred size that
 * LayoutUtility reports for it.
 */
#include "Engine/UI/ContentSizeFitter.h"

#include "Engine/UI/LayoutUtility.h"
#include "Engine/UI/RectTransform.h"

namespace Engine::UI {

void ContentSizeFitter::SetLayout() {
  RectTransform& rect = RectTransform::Of(GetGameObject());
  const auto fit = [&rect](Axis axis, FitMode mode) {
    // An unconstrained axis keeps its size, so one axis can be fitted alone.
    if (mode == FitMode::Unconstrained) return;
    const float size =
        mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    rect.SetSizeWithCurrentAnchors(axis, size);
  };
  fit(Axis::Horizontal, horizontalFit);
  fit(Axis::Vertical, verticalFit);
}

}  // namespace Engine::UI
