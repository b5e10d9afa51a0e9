/*
 * Checks where row, column and grid groups place their children, and how groups, fitters and texts
 * agree on sizes. Most tests build a group under the fixture, add children, force a rebuild and
 * compare rectangles measured from the group's top-left corner, so that expected numbers read like
 * a page layout. The row and grid tests are tables: one body sets the group up from a case, and
 * the case holds the expected places in the order the children were added. The last test leaves
 * the rebuild to the frame step instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/UI/ContentSizeFitter.h"
#include "Engine/UI/GridLayoutGroup.h"
#include "Engine/UI/LayoutElement.h"
#include "Engine/UI/LayoutGroup.h"
#include "Engine/UI/LayoutRebuilder.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace LayoutGroupTests {

using Engine::UI::LayoutRebuilder;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;
using UITesting::Near;

// Each child's rectangle in the group's space, measured from the group's top-left corner
// with y growing downwards: {left, top, width, height}.
struct Placed {
  float Left;
  float Top;
  float Width;
  float Height;
};

class LayoutTest : public UITesting::UIFixture {
 protected:
  // A 300 x 200 group, lower-left pivot, so its top-left corner is (0, 200).
  RectTransform& MakeGroupObject() {
    auto& rect = RectTransform::Of(Make("Group"));
    rect.SetPivot({0, 0});
    rect.SetSizeDelta({300, 200});
    return rect;
  }
  RectTransform& AddChild(RectTransform& group, glm::vec2 size) {
    // The counter is raised before use and gives the children of one test distinct names: Child1,
    // Child2 and so on.
    auto& child = RectTransform::Of(group.GetGameObject().CreateChild("Child" + std::to_string(++children)));
    child.SetSizeDelta(size);
    return child;
  }
  // World corners run bottom-left, top-left, top-right, bottom-right, so 1 and 3 are enough for a
  // whole rectangle. Both are taken into the group's local space, then shifted by the rectangle's
  // left edge and flipped at its top edge. In the 300 x 200 group with its pivot at the lower
  // left, a corner at local (10, 195) becomes left 10, top 200 - 195 = 5.
  static Placed PlacedIn(const RectTransform& group, const RectTransform& child) {
    std::array<glm::vec3, 4> corners{};
    child.GetWorldCorners(corners);
    const glm::vec3 topLeft = group.GetTransform().InverseTransformPoint(corners[1]);
    const glm::vec3 bottomRight = group.GetTransform().InverseTransformPoint(corners[3]);
    const Engine::UI::Rect rect = group.GetRect();
    return {topLeft.x - rect.X, rect.Y + rect.Height - topLeft.y, bottomRight.x - topLeft.x, topLeft.y - bottomRight.y};
  }
  static void ExpectPlaced(const RectTransform& group, const std::vector<RectTransform*>& items,
                           const std::vector<Placed>& expected) {
    // The sizes must match before the loop indexes both lists. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Placed got = PlacedIn(group, *items[i]);
      const Placed& want = expected[i];
      EXPECT_NEAR(got.Left, want.Left, 1e-3f) << "child " << i;
      EXPECT_NEAR(got.Top, want.Top, 1e-3f) << "child " << i;
      EXPECT_NEAR(got.Width, want.Width, 1e-3f) << "child " << i;
      EXPECT_NEAR(got.Height, want.Height, 1e-3f) << "child " << i;
    }
  }
  int children = 0;
};

// One row or column setup with the rectangles expected for the two children that take part. Name
// becomes the test's suffix, so it must be unique in the table and made of letters and digits.
struct RowCase {
  std::string Name;
  bool Vertical;
  bool ControlWidth;
  bool ControlHeight;
  bool ExpandWidth;
  bool ExpandHeight;
  TextAnchor Alignment;
  std::vector<Placed> Expected;
};

class RowLayout : public LayoutTest, public testing::WithParamInterface<RowCase> {};

// Padding left 10, right 20, top 5, bottom 15 (inner 270 x 180); spacing 6; children of
// 50 x 40 and 70 x 30, the second preferring 90 x 60 through a layout element.
TEST_P(RowLayout, PlacesTheChildren) {
  const RowCase& c = GetParam();
  RectTransform& group = MakeGroupObject();
  Engine::UI::HorizontalOrVerticalLayoutGroup* layout = nullptr;
  if (c.Vertical) {
    layout = &group.GetGameObject().AddComponent<Engine::UI::VerticalLayoutGroup>();
  } else {
    layout = &group.GetGameObject().AddComponent<Engine::UI::HorizontalLayoutGroup>();
  }
  // The order is left, right, top, bottom.
  layout->SetPadding({10, 20, 5, 15});
  layout->SetSpacing(6);
  layout->SetChildControlWidth(c.ControlWidth);
  layout->SetChildControlHeight(c.ControlHeight);
  layout->SetChildForceExpandWidth(c.ExpandWidth);
  layout->SetChildForceExpandHeight(c.ExpandHeight);
  layout->SetChildAlignment(c.Alignment);
  RectTransform& first = AddChild(group, {50, 40});
  RectTransform& second = AddChild(group, {70, 30});
  // The preferred size counts only on an axis the group controls. In the cases without control the
  // second child keeps its own 70 x 30.
  auto& element = second.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
  element.SetPreferredSize(Engine::UI::Axis::Horizontal, 90);
  element.SetPreferredSize(Engine::UI::Axis::Vertical, 60);
  // Neither this child nor the inactive one after it may take a slot or a gap. If one did, the
  // spare space would shrink and the centred and expanded cases would shift.
  RectTransform& ignored = AddChild(group, {10, 10});
  ignored.GetGameObject().AddComponent<Engine::UI::LayoutElement>().SetIgnoreLayout(true);
  AddChild(group, {10, 10}).GetGameObject().SetActive(false);

  LayoutRebuilder::ForceRebuildLayoutImmediate(group);
  ExpectPlaced(group, {&first, &second}, c.Expected);
  EXPECT_TRUE(Near(ignored.Size(), {10, 10})) << "an ignored child is left alone";
}

// The kept widths and one gap make 50 + 70 + 6 = 126. LowerRight puts all the spare width in
// front, 10 + 144 = 154, and sets each child on the bottom line by itself: 5 + 180 - 40 = 145 and
// 5 + 180 - 30 = 155. In RowExpandedSlots each slot gains 144 / 2 = 72, so they are 122 and 142
// wide. ColumnCentred has 180 - 76 = 104 to spare and starts at 5 + 52 = 57, while each child is
// centred across the 270 on its own.
INSTANTIATE_TEST_SUITE_P(
    Table, RowLayout,
    testing::Values(
        // Sizes kept, packed from the top-left.
        RowCase{"RowKeepsSizes", false, false, false, false, false, TextAnchor::UpperLeft,
                {{10, 5, 50, 40}, {66, 5, 70, 30}}},
        // Spare width 270 - 126 = 144 is split in the middle: start 10 + 72.
        RowCase{"RowCentred", false, false, false, false, false, TextAnchor::MiddleCenter,
                {{82, 75, 50, 40}, {138, 80, 70, 30}}},
        RowCase{"RowLowerRight", false, false, false, false, false, TextAnchor::LowerRight,
                {{154, 145, 50, 40}, {210, 155, 70, 30}}},
        // Controlled: preferred sizes (the first has none: 0), then the spare 270 - 96 = 174
        // shared evenly by expansion; heights fill the inner 180.
        RowCase{"RowControlledAndExpanded", false, true, true, true, true, TextAnchor::UpperLeft,
                {{10, 5, 87, 180}, {103, 5, 177, 180}}},
        // Controlled without expansion: preferred sizes only.
        RowCase{"RowControlledPreferred", false, true, true, false, false, TextAnchor::UpperLeft,
                {{10, 5, 0, 0}, {16, 5, 90, 60}}},
        // Kept sizes in expanded slots of (270 - 6) / 2 + size share, aligned in each slot.
        RowCase{"RowExpandedSlots", false, false, false, true, false, TextAnchor::UpperCenter,
                {{10 + 36, 5, 50, 40}, {10 + 122 + 6 + 36, 5, 70, 30}}},
        RowCase{"ColumnKeepsSizes", true, false, false, false, false, TextAnchor::UpperLeft,
                {{10, 5, 50, 40}, {10, 51, 70, 30}}},
        RowCase{"ColumnCentred", true, false, false, false, false, TextAnchor::MiddleCenter,
                {{120, 57, 50, 40}, {110, 103, 70, 30}}},
        // Heights: preferred 0 and 60, spare 180 - 66 = 114 shared: 57 and 117.
        RowCase{"ColumnControlledAndExpanded", true, true, true, true, true, TextAnchor::UpperLeft,
                {{10, 5, 270, 57}, {10, 68, 270, 117}}}),
    [](const testing::TestParamInfo<RowCase>& p) { return p.param.Name; });

// One grid setup; TopLefts lists the cells' corners in child order, since the size is the same for
// all of them.
struct GridCase {
  std::string Name;
  Engine::UI::Corner Corner;
  Engine::UI::GridAxis Axis;
  Engine::UI::Constraint Constraint;
  int Count;
  TextAnchor Alignment;
  std::vector<glm::vec2> TopLefts;
};

class GridLayout : public LayoutTest, public testing::WithParamInterface<GridCase> {};

// Cells 60 x 40, spacing 10 x 5, padding 10 all round (inner 280 x 180): four columns fit.
TEST_P(GridLayout, PlacesFiveCells) {
  const GridCase& c = GetParam();
  RectTransform& group = MakeGroupObject();
  auto& grid = group.GetGameObject().AddComponent<Engine::UI::GridLayoutGroup>();
  grid.SetPadding({10, 10, 10, 10});
  grid.SetCellSize({60, 40});
  grid.SetSpacing({10, 5});
  grid.SetStartCorner(c.Corner);
  grid.SetStartAxis(c.Axis);
  grid.SetConstraint(c.Constraint);
  grid.SetConstraintCount(c.Count);
  grid.SetChildAlignment(c.Alignment);
  std::vector<RectTransform*> items;
  // The children start at 1 x 1, so a result of 60 x 40 can only come from the grid's cell size.
  for (int i = 0; i < 5; ++i) items.push_back(&AddChild(group, {1, 1}));
  LayoutRebuilder::ForceRebuildLayoutImmediate(group);
  std::vector<Placed> expected;
  for (const glm::vec2& topLeft : c.TopLefts) expected.push_back({topLeft.x, topLeft.y, 60, 40});
  ExpectPlaced(group, items, expected);
}

using Engine::UI::Constraint;
using Engine::UI::Corner;
using Engine::UI::GridAxis;
// Four columns need 4 x 60 + 3 x 10 = 270 of the 280, and a fifth would need 340, so the fifth
// cell wraps to top 10 + 40 + 5 = 55. The start corner changes only the filling order: in
// FromTheLowerRight the block of two columns and three rows still sits at the upper left, and its
// first cell is the block's last place, (80, 100). The start axis decides whether a row or a
// column is filled first.
INSTANTIATE_TEST_SUITE_P(
    Table, GridLayout,
    testing::Values(
        GridCase{"FlexibleRows", Corner::UpperLeft, GridAxis::Horizontal, Constraint::Flexible, 0,
                 TextAnchor::UpperLeft, {{10, 10}, {80, 10}, {150, 10}, {220, 10}, {10, 55}}},
        GridCase{"TwoColumns", Corner::UpperLeft, GridAxis::Horizontal, Constraint::FixedColumnCount, 2,
                 TextAnchor::UpperLeft, {{10, 10}, {80, 10}, {10, 55}, {80, 55}, {10, 100}}},
        GridCase{"TwoRowsFilledDown", Corner::UpperLeft, GridAxis::Vertical, Constraint::FixedRowCount, 2,
                 TextAnchor::UpperLeft, {{10, 10}, {10, 55}, {80, 10}, {80, 55}, {150, 10}}},
        GridCase{"FromTheLowerRight", Corner::LowerRight, GridAxis::Horizontal, Constraint::FixedColumnCount, 2,
                 TextAnchor::UpperLeft, {{80, 100}, {10, 100}, {80, 55}, {10, 55}, {80, 10}}},
        // Two columns of 130 centred in 280: start 10 + 75; three rows of 130 in 180: 10 + 25.
        GridCase{"Centred", Corner::UpperLeft, GridAxis::Horizontal, Constraint::FixedColumnCount, 2,
                 TextAnchor::MiddleCenter, {{85, 35}, {155, 35}, {85, 80}, {155, 80}, {85, 125}}}),
    [](const testing::TestParamInfo<GridCase>& p) { return p.param.Name; });

// The fitter replaces the group's 300 x 200 with what its children need. Width is 4 + 30 + 10 + 40
// + 4 = 88 and height is the tallest child plus padding, 50 + 4 = 54. The third child adds its 12
// and one more gap for 110, and is too low to change the height.
TEST_F(LayoutTest, AContentSizeFitterSizesAGroupToItsChildren) {
  RectTransform& group = MakeGroupObject();
  auto& row = group.GetGameObject().AddComponent<Engine::UI::HorizontalLayoutGroup>();
  row.SetPadding({4, 4, 2, 2});
  row.SetSpacing(10);
  row.SetChildControlWidth(false);
  row.SetChildControlHeight(false);
  auto& fitter = group.GetGameObject().AddComponent<Engine::UI::ContentSizeFitter>();
  fitter.SetHorizontalFit(Engine::UI::FitMode::PreferredSize);
  fitter.SetVerticalFit(Engine::UI::FitMode::PreferredSize);
  AddChild(group, {30, 20});
  AddChild(group, {40, 50});
  LayoutRebuilder::ForceRebuildLayoutImmediate(group);
  EXPECT_TRUE(Near(group.Size(), {88, 54}));
  AddChild(group, {12, 12});
  LayoutRebuilder::ForceRebuildLayoutImmediate(group);
  EXPECT_TRUE(Near(group.Size(), {110, 54}));
}

TEST_F(LayoutTest, AFittedTextWrapsAtItsWidthAndNestedGroupsReportTheirSize) {
  RectTransform& group = MakeGroupObject();
  auto& column = group.GetGameObject().AddComponent<Engine::UI::VerticalLayoutGroup>();
  // Without this the column would share its spare height among the children, and the label and
  // inner row would end up taller than they ask to be.
  column.SetChildForceExpandHeight(false);
  RectTransform& label = AddChild(group, {0, 0});
  auto& text = label.GetGameObject().AddComponent<Engine::UI::Text>();
  text.SetFontSize(10);
  text.SetText("aaaa bbbb cc");  // 60 wide on one line
  RectTransform& inner = AddChild(group, {0, 0});
  auto& row = inner.GetGameObject().AddComponent<Engine::UI::HorizontalLayoutGroup>();
  row.SetChildControlWidth(false);
  row.SetChildControlHeight(false);
  row.SetChildForceExpandWidth(false);
  row.SetChildForceExpandHeight(false);
  // The row leaves this child's size alone, so its 33 has to travel up as the row's preferred
  // height before the column can place the row.
  AddChild(inner, {20, 33});
  LayoutRebuilder::ForceRebuildLayoutImmediate(group);
  EXPECT_TRUE(Near(label.Size(), {300, 12}));
  EXPECT_TRUE(Near(inner.Size(), {300, 33})) << "the row's preferred height is its tallest child";

  // Height depends on width here, so the width has to be settled first. At 5 units a character,
  // "aaaa bbbb" takes 45 of the 50 and "cc" goes to a second line, giving 2 x 12 = 24.
  group.SetSizeDelta({50, 200});
  LayoutRebuilder::ForceRebuildLayoutImmediate(group);
  EXPECT_TRUE(Near(label.Size(), {50, 24})) << "two lines at 50 wide";
}

// Nothing here forces a rebuild: the step alone must lay the canvas out, and again after the group
// is resized. The group keeps its default settings, under which a single child fills it.
TEST_F(LayoutTest, CanvasesLayOutEveryFrame) {
  Engine::UI::Canvas& canvas = MakeCanvas("Canvas");
  auto& group = MakeElement(canvas.GetGameObject(), "Group", {300, 200});
  group.GetGameObject().AddComponent<Engine::UI::HorizontalLayoutGroup>();
  RectTransform& child = AddChild(group, {10, 10});
  Step();
  EXPECT_TRUE(Near(child.Size(), {300, 200})) << "controlled and expanded to the group";
  group.SetSizeDelta({100, 50});
  Step();
  EXPECT_TRUE(Near(child.Size(), {100, 50}));
}

}  // namespace
