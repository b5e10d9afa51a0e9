#pragma once
// Reads the layout sizes of an element from the ILayoutElement components on its object: for
// each value the answers of the highest priority count, the largest of them wins, and an
// element nobody answers for has minimum 0, preferred 0 (at least the minimum) and flexible 0.

#include "Engine/UI/RectTransform.h"

namespace Engine::UI {

class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform& rect, Axis axis);
  static float GetPreferredSize(const RectTransform& rect, Axis axis);
  static float GetFlexibleSize(const RectTransform& rect, Axis axis);
  // Active, and not a LayoutElement that ignores layout.
  static bool TakesPartInLayout(const GameObject& object);
};

}  // namespace Engine::UI
