#pragma once
// Base of the components that arrange their children: padding, where the content sits when
// there is room to spare, and the list of children that take part (active, with a
// RectTransform, not ignoring layout). A group is also a layout element: its sizes are what
// its children need, so groups nest and content size fitters can size a group to them.
//
// Arranged children are anchored to the group's top-left corner; positions along y run down
// from the top. LayoutRebuilder calls SetLayout, parents before children.

#include <tuple>
#include <vector>

#include "Engine/Object/Component.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/UI/LayoutElement.h"
#include "Engine/UI/LayoutRebuilder.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/TextAnchor.h"

namespace Engine::UI {

struct RectOffset {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;

  float Horizontal() const { return left + right; }
  float Vertical() const { return top + bottom; }
  float Along(int axis) const { return axis == 0 ? Horizontal() : Vertical(); }
  // Where content starts on an axis: the left, or the top.
  float Start(int axis) const { return axis == 0 ? left : top; }
  bool operator==(const RectOffset&) const = default;

  static constexpr auto Fields() {
    return std::tuple{Field("left", &RectOffset::left), Field("right", &RectOffset::right),
                      Field("top", &RectOffset::top), Field("bottom", &RectOffset::bottom)};
  }
};

class LayoutGroup : public Component, public ILayoutElement {
 public:
  const RectOffset& Padding() const { return padding; }
  void SetPadding(const RectOffset& value) {
    if (padding == value) return;
    padding = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  TextAnchor ChildAlignment() const { return childAlignment; }
  void SetChildAlignment(TextAnchor value) {
    if (childAlignment == value) return;
    childAlignment = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }

  // Places (and, where it controls them, sizes) the children.
  virtual void SetLayout() = 0;

  float MinSize(Axis axis) const override;
  float PreferredSize(Axis axis) const override;
  float FlexibleSize(Axis axis) const override;

  static constexpr auto Fields() {
    return std::tuple{Field("padding", &LayoutGroup::padding), Field("childAlignment", &LayoutGroup::childAlignment)};
  }

 protected:
  struct Totals {
    float Min = 0;
    float Preferred = 0;
    float Flexible = -1;
  };
  // The group's own layout sizes on an axis, from rectChildren.
  virtual Totals CalculateAlongAxis(int axis) const = 0;

  RectTransform& OwnRect() const;
  // Fills rectChildren.
  void CollectChildren() const;
  // Content alignment on an axis: 0 left/top, 0.5 centre, 1 right/bottom.
  float AlignmentOnAxis(int axis) const;
  // Where content of this size (padding excluded) starts on the axis.
  float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
  static void SetChildAlongAxis(RectTransform& child, int axis, float position);
  static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);

  mutable std::vector<RectTransform*> rectChildren;

 private:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
};

// A row (horizontal) or a column (vertical) of children with spacing between them. When the
// group controls a child's size it gives the child its preferred size, shrinking towards the
// minimum when space is short and sharing any room left by flexible size; force-expand makes
// every child flexible. When it does not, the child keeps its size and sits in its slot.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return spacing; }
  void SetSpacing(float value) {
    if (spacing == value) return;
    spacing = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  bool ChildForceExpandWidth() const { return childForceExpandWidth; }
  void SetChildForceExpandWidth(bool value) {
    if (childForceExpandWidth == value) return;
    childForceExpandWidth = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  bool ChildForceExpandHeight() const { return childForceExpandHeight; }
  void SetChildForceExpandHeight(bool value) {
    if (childForceExpandHeight == value) return;
    childForceExpandHeight = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  bool ChildControlWidth() const { return childControlWidth; }
  void SetChildControlWidth(bool value) {
    if (childControlWidth == value) return;
    childControlWidth = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  bool ChildControlHeight() const { return childControlHeight; }
  void SetChildControlHeight(bool value) {
    if (childControlHeight == value) return;
    childControlHeight = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }

  void SetLayout() override;

  static constexpr auto Fields() {
    return std::tuple_cat(
        LayoutGroup::Fields(),
        std::tuple{Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing),
                   Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth),
                   Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight),
                   Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth),
                   Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)});
  }

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : isVertical(vertical) {}
  Totals CalculateAlongAxis(int axis) const override;

 private:
  struct ChildSizes {
    float Min;
    float Preferred;
    float Flexible;
  };
  ChildSizes GetChildSizes(const RectTransform& child, int axis) const;
  bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
  bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
  void SetChildrenAlongAxis(int axis);

  bool isVertical;
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
  static constexpr auto Fields() { return HorizontalOrVerticalLayoutGroup::Fields(); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
  static constexpr auto Fields() { return HorizontalOrVerticalLayoutGroup::Fields(); }
};

}  // namespace Engine::UI
