/*
 * Works out one layout value at a time by asking the active ILayoutElement components on an
 * object, and decides which objects a layout group arranges. The three size getters share one
 * search and differ only in the question they pass to it.
 */
#include "Engine/UI/LayoutUtility.h"

#include <algorithm>
#include <limits>

#include "Engine/UI/LayoutElement.h"

namespace Engine::UI {

namespace {

template <class Read>
float Property(const RectTransform& rect, float fallback, Read read) {
  const GameObject& object = rect.GetGameObject();
  float value = fallback;
  int best = std::numeric_limits<int>::min();
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    const Component& component = object.GetComponentAt(i);
    if (!component.IsActiveAndEnabled()) continue;
    const auto* element = ComponentCast<const ILayoutElement>(&component);
    if (element == nullptr) continue;
    const float answer = read(*element);
    // Skipped before priorities are compared, so a component of priority 1 answering -1 does not
    // hide one of priority 0 answering 30.
    if (answer < 0) continue;
    const int priority = element->LayoutPriority();
    if (priority > best) {
      // A higher priority replaces the value even when its answer is smaller.
      value = answer;
      best = priority;
    } else if (priority == best && answer > value) {
      value = answer;
    }
  }
  return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, Axis axis) {
  return Property(rect, 0.0f, [axis](const ILayoutElement& e) { return e.MinSize(axis); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis) {
  const float preferred = Property(rect, 0.0f, [axis](const ILayoutElement& e) { return e.PreferredSize(axis); });
  // Keeps preferred at or above the minimum, which the layout group's clamping depends on.
  return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, Axis axis) {
  return Property(rect, 0.0f, [axis](const ILayoutElement& e) { return e.FlexibleSize(axis); });
}

bool LayoutUtility::TakesPartInLayout(const GameObject& object) {
  if (!object.ActiveInHierarchy()) return false;
  const auto* element = object.GetComponent<LayoutElement>();
  // A disabled LayoutElement has no say, so its object is arranged.
  return element == nullptr || !element->IsActiveAndEnabled() || !element->IgnoreLayout();
}

}  // namespace Engine::UI
