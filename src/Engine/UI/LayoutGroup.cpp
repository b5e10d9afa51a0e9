/*
 * Measures a row or column of children and then places them, one axis at a time. Both the size
 * queries and SetLayout refill rectChildren first, because CalculateAlongAxis and
 * SetChildrenAlongAxis only read that shared list. Along the stacking axis child sizes and spacing
 * add up; across it the largest child decides. A controlled child that is itself a group is
 * measured through LayoutUtility, which comes back to these size queries, so nested groups are
 * measured recursively.
 */
#include "Engine/UI/LayoutGroup.h"

#include <algorithm>

#include "Engine/UI/LayoutUtility.h"

namespace Engine::UI {

// Adds a RectTransform when the object has none, so even this const call can change the object.
RectTransform& LayoutGroup::OwnRect() const { return RectTransform::Of(GetGameObject()); }

void LayoutGroup::CollectChildren() const {
  rectChildren.clear();
  const GameObject& object = GetGameObject();
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    GameObject& child = object.GetChild(i);
    if (!LayoutUtility::TakesPartInLayout(child)) continue;
    if (auto* rect = child.GetComponent<RectTransform>()) rectChildren.push_back(rect);
  }
}

float LayoutGroup::MinSize(Axis axis) const {
  // Nothing is kept between queries: each one collects and measures the children again.
  CollectChildren();
  return CalculateAlongAxis(static_cast<int>(axis)).Min;
}

float LayoutGroup::PreferredSize(Axis axis) const {
  CollectChildren();
  return CalculateAlongAxis(static_cast<int>(axis)).Preferred;
}

float LayoutGroup::FlexibleSize(Axis axis) const {
  CollectChildren();
  return CalculateAlongAxis(static_cast<int>(axis)).Flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  const int index = static_cast<int>(childAlignment);
  // Relies on TextAnchor counting in rows of three from the upper left: index 5 gives 2 * 0.5 = 1
  // on x and 1 * 0.5 = 0.5 on y.
  return axis == 0 ? static_cast<float>(index % 3) * 0.5f : static_cast<float>(index / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required = requiredSpaceWithoutPadding + padding.Along(axis);
  const float available = OwnRect().Size()[axis];
  // With size 100, padding 10 on both sides and content of 40, 40 is left over, so centred content
  // starts at 10 + 20 = 30. Content that is too large makes the difference negative and, unless
  // aligned to the start, moves out past the padding.
  return padding.Start(axis) + (available - required) * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position) {
  SetChildAlongAxis(child, axis, position, child.Size()[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? Edge::Left : Edge::Top, position, size);
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child,
                                                                                          int axis) const {
  ChildSizes sizes{};
  const auto a = static_cast<Axis>(axis);
  if (Controls(axis)) {
    sizes.Min = LayoutUtility::GetMinSize(child, a);
    sizes.Preferred = LayoutUtility::GetPreferredSize(child, a);
    sizes.Flexible = LayoutUtility::GetFlexibleSize(child, a);
  } else {
    // Equal minimum and preferred sizes keep the slot of an uncontrolled child from shrinking;
    // only force-expand can enlarge it.
    sizes.Min = child.Size()[axis];
    sizes.Preferred = sizes.Min;
    sizes.Flexible = 0;
  }
  // Force-expand sets a floor of 1, so a child with flexible size 3 still gets three times the
  // share of a child with none.
  if (Expands(axis)) sizes.Flexible = std::max(sizes.Flexible, 1.0f);
  return sizes;
}

LayoutGroup::Totals HorizontalOrVerticalLayoutGroup::CalculateAlongAxis(int axis) const {
  const float combinedPadding = Padding().Along(axis);
  Totals totals{combinedPadding, combinedPadding, 0};
  // True for a row's y and a column's x, the axis on which children do not stack.
  const bool alongOtherAxis = isVertical != (axis == 1);
  for (const RectTransform* child : rectChildren) {
    const ChildSizes sizes = GetChildSizes(*child, axis);
    if (alongOtherAxis) {
      totals.Min = std::max(sizes.Min + combinedPadding, totals.Min);
      totals.Preferred = std::max(sizes.Preferred + combinedPadding, totals.Preferred);
      totals.Flexible = std::max(sizes.Flexible, totals.Flexible);
    } else {
      totals.Min += sizes.Min + spacing;
      totals.Preferred += sizes.Preferred + spacing;
      totals.Flexible += sizes.Flexible;
    }
  }
  if (!alongOtherAxis && !rectChildren.empty()) {
    // The loop added one spacing per child, but n children have n - 1 gaps.
    totals.Min -= spacing;
    totals.Preferred -= spacing;
  }
  totals.Preferred = std::max(totals.Min, totals.Preferred);
  return totals;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  CollectChildren();
  SetChildrenAlongAxis(0);
  SetChildrenAlongAxis(1);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
  const float size = OwnRect().Size()[axis];
  const bool control = Controls(axis);
  const float alignment = AlignmentOnAxis(axis);
  const bool alongOtherAxis = isVertical != (axis == 1);
  if (alongOtherAxis) {
    const float innerSize = size - Padding().Along(axis);
    for (RectTransform* child : rectChildren) {
      const ChildSizes sizes = GetChildSizes(*child, axis);
      // A flexible child fills the inner size, others stop at their preferred size, and none goes
      // below its minimum. With 80 inside, minimum 20 and preferred 50, the result is 80 or 50.
      // The inner max keeps the upper bound from falling below the lower, which std::clamp
      // requires.
      const float required = std::clamp(innerSize, sizes.Min, sizes.Flexible > 0 ? std::max(size, sizes.Min) : sizes.Preferred);
      const float start = StartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        const float inCell = (required - child->Size()[axis]) * alignment;
        SetChildAlongAxis(*child, axis, start + inCell);
      }
    }
    return;
  }

  const Totals totals = CalculateAlongAxis(axis);
  float position = Padding().Start(axis);
  float flexibleMultiplier = 0;
  const float surplus = size - totals.Preferred;
  if (surplus > 0) {
    if (totals.Flexible <= 0) {
      // Nobody can take the surplus, so the whole run of children is moved by the alignment
      // instead.
      position = StartOffset(axis, totals.Preferred - Padding().Along(axis));
    } else {
      // A surplus of 60 shared by flexible sizes 1 and 2 gives 20 and 40.
      flexibleMultiplier = surplus / totals.Flexible;
    }
  }
  float minMaxLerp = 0;
  if (totals.Min != totals.Preferred) {
    // Size 70 between minimum 40 and preferred 100 gives 0.5, so each child lands halfway between
    // its own two sizes. Below the total minimum the children stay at their minimum and overflow
    // the group.
    minMaxLerp = std::clamp((size - totals.Min) / (totals.Preferred - totals.Min), 0.0f, 1.0f);
  }
  for (RectTransform* child : rectChildren) {
    const ChildSizes sizes = GetChildSizes(*child, axis);
    float childSize = sizes.Min + (sizes.Preferred - sizes.Min) * minMaxLerp;
    childSize += sizes.Flexible * flexibleMultiplier;
    if (control) {
      SetChildAlongAxis(*child, axis, position, childSize);
    } else {
      const float inCell = (childSize - child->Size()[axis]) * alignment;
      SetChildAlongAxis(*child, axis, position + inCell);
    }
    // Advances by the slot, not by the child's own size, which may differ when the group does not
    // control it.
    position += childSize + spacing;
  }
}

}  // namespace Engine::UI
