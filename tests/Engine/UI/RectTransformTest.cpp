/*
 * Checks the arithmetic that turns anchors, pivot, anchored position and size delta into a
 * rectangle, and the canvas scale that turns units into pixels. Most tests hang children under a
 * 400 x 300 parent centred at the origin and compare world corners with numbers that can be worked
 * out by hand. Rectangles are read straight after a change, with no frame between, because sizes
 * follow their parents on demand. A canvas is different: it takes up a new screen size or scaler
 * setting in a layout pass, so those tests step a frame first.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/UIFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace RectTransformTests {

using Engine::UI::RectTransform;
using UITesting::Near;

class RectTransformTest : public UITesting::UIFixture {
 protected:
  // A 400 x 300 parent centred at the origin, pivot in the middle: x -200..200, y -150..150.
  RectTransform& MakeParent() {
    auto& parent = RectTransform::Of(Make("Parent"));
    parent.SetSizeDelta({400, 300});
    return parent;
  }
  // The order is bottom-left, top-left, top-right, bottom-right; the tests mostly read 0 and 2,
  // the two extremes.
  static std::array<glm::vec3, 4> Corners(const RectTransform& rect) {
    std::array<glm::vec3, 4> corners{};
    rect.GetWorldCorners(corners);
    return corners;
  }
};

// Inputs are in the parent's units and the expected corners in world units. The two agree because
// the parent is unscaled and centred at the origin.
struct PlacementCase {
  std::string Name;
  glm::vec2 AnchorMin;
  glm::vec2 AnchorMax;
  glm::vec2 Pivot;
  glm::vec2 AnchoredPosition;
  glm::vec2 SizeDelta;
  glm::vec2 WorldMin;  // bottom-left corner
  glm::vec2 WorldMax;  // top-right corner
};

class RectPlacement : public RectTransformTest, public testing::WithParamInterface<PlacementCase> {};

TEST_P(RectPlacement, CornersFollowAnchorsPivotAndPosition) {
  const PlacementCase& c = GetParam();
  RectTransform& parent = MakeParent();
  auto& child = RectTransform::Of(parent.GetGameObject().CreateChild("Child"));
  child.SetAnchorMin(c.AnchorMin);
  child.SetAnchorMax(c.AnchorMax);
  child.SetPivot(c.Pivot);
  child.SetSizeDelta(c.SizeDelta);
  child.SetAnchoredPosition(c.AnchoredPosition);
  const auto corners = Corners(child);
  EXPECT_TRUE(Near(glm::vec2(corners[0]), c.WorldMin));
  EXPECT_TRUE(Near(glm::vec2(corners[2]), c.WorldMax));
  // The other two corners are put together from the expected extremes, which also shows that the
  // rectangle is upright and its corners come in the right order.
  EXPECT_TRUE(Near(glm::vec2(corners[1]), {c.WorldMin.x, c.WorldMax.y}));
  EXPECT_TRUE(Near(glm::vec2(corners[3]), {c.WorldMax.x, c.WorldMin.y}));
}

// The anchors mark a box in the parent, the size delta is added to that box's size, and the pivot
// lands at the anchored position. TopRightCorner anchors at (200, 150), puts its pivot at (195,
// 145) and reaches 50 back to (145, 95). StretchWithInsets is 400 - 20 = 380 wide, so -190 to 190.
// StretchedColumnShifted spans a quarter to three quarters of the width, -100 to 100, moved by 30
// to -70 and 130.
INSTANTIATE_TEST_SUITE_P(
    Table, RectPlacement,
    testing::Values(
        PlacementCase{"CentredPoint", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-40, -5}, {60, 45}},
        PlacementCase{"LowerLeftPivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, {0, 0}, {100, 50}},
        PlacementCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}, {145, 95}, {195, 145}},
        PlacementCase{"StretchWithInsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {-190, -140}, {190, 140}},
        PlacementCase{"StretchedRowAtTheBottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 40}, {-200, -140},
                      {200, -100}},
        PlacementCase{"StretchedColumnShifted", {0.25f, 0}, {0.75f, 1}, {0.5f, 0.5f}, {30, 0}, {0, 0}, {-70, -150},
                      {130, 150}}),
    [](const testing::TestParamInfo<PlacementCase>& p) { return p.param.Name; });

TEST_F(RectTransformTest, OffsetsAreAnotherFaceOfPositionAndSize) {
  RectTransform& parent = MakeParent();
  auto& child = RectTransform::Of(parent.GetGameObject().CreateChild("Child"));
  child.SetAnchorMin({0, 0});
  child.SetAnchorMax({1, 1});
  // Offsets are the distances of the lower-left and upper-right corners from their anchors, so
  // insets are positive at the minimum and negative at the maximum. The width is 400 - 10 - 30 =
  // 360 and the height 300 - 20 - 40 = 240.
  child.SetOffsetMin({10, 20});
  child.SetOffsetMax({-30, -40});
  EXPECT_TRUE(Near(child.Size(), {360, 240}));
  EXPECT_TRUE(Near(child.OffsetMin(), {10, 20}));
  EXPECT_TRUE(Near(child.OffsetMax(), {-30, -40}));
  const auto corners = Corners(child);
  EXPECT_TRUE(Near(glm::vec2(corners[0]), {-190, -130}));
  EXPECT_TRUE(Near(glm::vec2(corners[2]), {170, 110}));
}

TEST_F(RectTransformTest, AResizedParentCarriesItsChildrenAlong) {
  RectTransform& parent = MakeParent();
  auto& stretched = RectTransform::Of(parent.GetGameObject().CreateChild("Stretched"));
  stretched.SetAnchorMin({0, 0});
  stretched.SetAnchorMax({1, 1});
  stretched.SetSizeDelta({-20, -20});
  auto& corner = RectTransform::Of(parent.GetGameObject().CreateChild("Corner"));
  corner.SetAnchorMin({1, 1});
  corner.SetAnchorMax({1, 1});
  corner.SetAnchoredPosition({-10, -10});

  // No frame is stepped after this, so the children must follow at once. The corner child's anchor
  // moves to (400, 300), and its unchanged offset of -10 puts it at (390, 290).
  parent.SetSizeDelta({800, 600});
  EXPECT_TRUE(Near(stretched.Size(), {780, 580}));
  EXPECT_TRUE(Near(glm::vec2(corner.GetTransform().Position()), {390, 290}));
  EXPECT_TRUE(Near(corner.AnchoredPosition(), {-10, -10}));
}

// Sizes are kept between reads; every change above that moves one must show below it.
TEST_F(RectTransformTest, KeptSizesFollowEveryChangeAbove) {
  RectTransform& parent = MakeParent();
  auto& middle = RectTransform::Of(parent.GetGameObject().CreateChild("Middle"));
  middle.SetAnchorMin({0, 0});
  middle.SetAnchorMax({0.5f, 1});
  middle.SetSizeDelta({0, 0});
  auto& leaf = RectTransform::Of(middle.GetGameObject().CreateChild("Leaf"));
  leaf.SetAnchorMin({0, 0});
  leaf.SetAnchorMax({1, 0.5f});
  leaf.SetSizeDelta({-10, 0});
  auto& other = RectTransform::Of(Make("Other"));
  other.SetSizeDelta({80, 60});
  struct Case {
    const char* Name;
    std::function<void()> Change;
    glm::vec2 LeafSize;
  };
  // The changes add up, each starting from what the last one left. As built, the middle is half of
  // 400 wide, and the leaf is 200 - 10 = 190 by half of 300. Sizing the middle to 20 high in a
  // parent 100 high leaves it a size delta of -80. Under the 60 high parent that makes it 60 - 80
  // = -20, and the leaf -10: negative sizes are kept and not clamped. As a root the middle has
  // just its size delta, (20, -80), so the leaf is 10 x -40.
  const std::vector<Case> cases = {
      {"as built", [] {}, {190, 150}},
      {"parent resized", [&] { parent.SetSizeDelta({600, 100}); }, {290, 50}},
      {"parent inset from an edge", [&] { parent.SetInsetAndSizeFromParentEdge(Engine::UI::Edge::Left, 0, 200); },
       {90, 50}},
      {"middle's anchors", [&] { middle.SetAnchorMax({1, 1}); }, {190, 50}},
      {"middle's offsets", [&] { middle.SetOffsetMax(middle.OffsetMax() + glm::vec2(20, 40)); }, {210, 70}},
      {"middle sized along its anchors", [&] { middle.SetSizeWithCurrentAnchors(Engine::UI::Axis::Vertical, 20); },
       {210, 10}},
      {"middle moved under another parent", [&] { middle.GetTransform().SetParent(&other.GetTransform(), false); },
       {90, -10}},
      {"other resized", [&] { other.SetSizeDelta({100, 100}); }, {110, 10}},
      {"middle made a root", [&] { middle.GetTransform().SetParent(nullptr, false); }, {10, -40}},
  };
  // Reading the size before each change matters: it fills the kept value, so a change that fails
  // to drop it shows up as an old number.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    (void)leaf.Size();  // kept before the change
    c.Change();
    EXPECT_TRUE(Near(leaf.Size(), c.LeafSize));
    // The rectangle must agree with the size, so that neither way of reading can lag behind the
    // other.
    EXPECT_TRUE(Near(leaf.GetRect().Size(), c.LeafSize));
  }
}

TEST_F(RectTransformTest, AMoveOfTheTransformBecomesTheAnchoredPosition) {
  RectTransform& parent = MakeParent();
  auto& child = RectTransform::Of(parent.GetGameObject().CreateChild("Child"));
  child.SetAnchorMin({1, 1});
  child.SetAnchorMax({1, 1});
  child.SetAnchoredPosition({-50, -50});
  Engine::Transform& transform = child.GetTransform();
  // The x and y of the move are added to the anchored position: (-50 + 5, -50 - 7) is (-45, -57).
  // When the parent grows to 500 wide, the anchor goes from x 200 to 250 and the child follows to
  // 250 - 45 = 205.
  transform.SetLocalPosition(transform.LocalPosition() + glm::vec3(5, -7, 3));
  EXPECT_TRUE(Near(child.AnchoredPosition(), {-45, -57}));
  parent.SetSizeDelta({500, 300});
  EXPECT_TRUE(Near(glm::vec2(transform.LocalPosition()), {205, 93})) << "the moved place is kept, re-anchored";
  EXPECT_FLOAT_EQ(transform.LocalPosition().z, 3.0f) << "z stays the Transform's";
}

// The anchored position says where the pivot lies, so a new pivot moves the rectangle and not the
// position. With the pivot at the lower left the corner sits on the parent's centre; with the
// pivot at the upper right the whole 100 x 100 lies below and to the left of it.
TEST_F(RectTransformTest, ChangingThePivotKeepsTheAnchoredPosition) {
  RectTransform& parent = MakeParent();
  auto& child = RectTransform::Of(parent.GetGameObject().CreateChild("Child"));
  child.SetSizeDelta({100, 100});
  child.SetPivot({0, 0});
  EXPECT_TRUE(Near(glm::vec2(Corners(child)[0]), {0, 0}));
  child.SetPivot({1, 1});
  EXPECT_TRUE(Near(glm::vec2(Corners(child)[0]), {-100, -100}));
}

TEST_F(RectTransformTest, InsetAndSizeFromAnEdge) {
  RectTransform& parent = MakeParent();
  auto& child = RectTransform::Of(parent.GetGameObject().CreateChild("Child"));
  // Each call settles one axis, so a pair of calls fixes the whole rectangle. Top 10 and height 50
  // give y from 140 down to 90; left 20 and width 80 give x from -180 to -100.
  child.SetInsetAndSizeFromParentEdge(Engine::UI::Edge::Top, 10, 50);
  child.SetInsetAndSizeFromParentEdge(Engine::UI::Edge::Left, 20, 80);
  auto corners = Corners(child);
  EXPECT_TRUE(Near(glm::vec2(corners[0]), {-180, 90}));
  EXPECT_TRUE(Near(glm::vec2(corners[2]), {-100, 140}));
  // The opposite edges replace the earlier placement on both axes, and nothing of the old inset or
  // size may remain: x runs from 160 to 200 and y from -145 to -135.
  child.SetInsetAndSizeFromParentEdge(Engine::UI::Edge::Right, 0, 40);
  child.SetInsetAndSizeFromParentEdge(Engine::UI::Edge::Bottom, 5, 10);
  corners = Corners(child);
  EXPECT_TRUE(Near(glm::vec2(corners[0]), {160, -145}));
  EXPECT_TRUE(Near(glm::vec2(corners[2]), {200, -135}));
}

// The screen is 540 x 960 pixels, so at scale 2 the root canvas measures 270 x 480 units, while
// world corners come out in pixels.
TEST_F(RectTransformTest, AnOverlayCanvasMakesCanvasUnitsScreenPixelsTimesItsScale) {
  Engine::UI::Canvas& canvas = MakeCanvas("Canvas", 0, 2);
  auto& root = RectTransform::Of(canvas.GetGameObject());
  EXPECT_TRUE(Near(root.Size(), {270, 480}));
  auto& full = RectTransform::Of(canvas.GetGameObject().CreateChild("Full"));
  full.SetAnchorMin({0, 0});
  full.SetAnchorMax({1, 1});
  full.SetSizeDelta({0, 0});
  const auto corners = Corners(full);
  EXPECT_TRUE(Near(glm::vec2(corners[0]), {0, 0}));
  EXPECT_TRUE(Near(glm::vec2(corners[2]), {540, 960}));

  // A nested canvas draws with the root's scale: 50 units are 100 pixels.
  Engine::GameObject& nested = full.GetGameObject().CreateChild("Nested");
  auto& nestedRect = RectTransform::Of(nested);
  // The nested canvas keeps this size instead of taking the screen's. Its 100 units are 200 pixels
  // around the screen's centre (270, 480), so its upper right corner is at (370, 580). The badge
  // is centred on that corner and reaches 50 pixels each way.
  nestedRect.SetSizeDelta({100, 100});
  auto& nestedCanvas = nested.AddComponent<Engine::UI::Canvas>();
  EXPECT_FALSE(nestedCanvas.IsRootCanvas());
  EXPECT_FLOAT_EQ(nestedCanvas.ScaleFactor(), 2.0f);
  auto& badge = RectTransform::Of(nested.CreateChild("Badge"));
  badge.SetAnchorMin({1, 1});
  badge.SetAnchorMax({1, 1});
  badge.SetSizeDelta({50, 50});
  const auto badgeCorners = Corners(badge);
  EXPECT_TRUE(Near(glm::vec2(badgeCorners[0]), {320, 530}));
  EXPECT_TRUE(Near(glm::vec2(badgeCorners[2]), {420, 630}));

  // The screen changes; the next layout pass follows it.
  app.GetScreen().SetSize(1080, 1920);
  Step();
  EXPECT_TRUE(Near(glm::vec2(Corners(full)[2]), {1080, 1920}));
  EXPECT_TRUE(Near(root.Size(), {540, 960}));
}

// One scaler setup for a given screen, with the canvas scale expected from it.
struct ScalerCase {
  std::string Name;
  glm::ivec2 Screen;
  Engine::UI::ScaleMode Mode;
  Engine::UI::ScreenMatchMode Match;
  float MatchWidthOrHeight;
  float Expected;
};

class CanvasScalerCases : public RectTransformTest, public testing::WithParamInterface<ScalerCase> {};

// Reference resolution 1080 x 1920 (a portrait phone).
TEST_P(CanvasScalerCases, ScaleTheLayoutToTheScreen) {
  const ScalerCase& c = GetParam();
  app.GetScreen().SetSize(c.Screen.x, c.Screen.y);
  Engine::UI::Canvas& canvas = MakeCanvas("Canvas");
  auto& scaler = canvas.GetGameObject().AddComponent<Engine::UI::CanvasScaler>();
  scaler.SetUiScaleMode(c.Mode);
  // Set in all cases, but only the constant pixel size mode may use it. In the modes that scale
  // with the screen, 1.5 must not show in the result.
  scaler.SetScaleFactor(1.5f);
  scaler.SetReferenceResolution({1080, 1920});
  scaler.SetScreenMatchMode(c.Match);
  scaler.SetMatchWidthOrHeight(c.MatchWidthOrHeight);
  // The scale is read only after a frame, once a layout pass has applied the scaler's settings.
  Step();
  EXPECT_NEAR(canvas.ScaleFactor(), c.Expected, 1e-4f);
  const glm::vec2 size = RectTransform::Of(canvas.GetGameObject()).Size();
  // Units times scale must give back the screen's pixels, whichever mode chose the scale.
  EXPECT_TRUE(Near(size * c.Expected, glm::vec2(c.Screen))) << "the canvas covers the screen";
}

using Engine::UI::ScaleMode;
using Engine::UI::ScreenMatchMode;
// Half the reference width gives 540 / 1080 = 0.5. On the 1080 x 1080 screen Expand takes the
// smaller ratio, so the whole reference area fits, and Shrink the larger. Matching halfway blends
// the ratios by their logarithms, which is the geometric mean: the square root of 1 x 0.5625 is
// 0.75, where a plain average would give 0.78125.
INSTANTIATE_TEST_SUITE_P(
    Table, CanvasScalerCases,
    testing::Values(
        ScalerCase{"ConstantPixelSize", {540, 960}, ScaleMode::ConstantPixelSize, ScreenMatchMode::Expand, 0, 1.5f},
        ScalerCase{"HalfSizeMatchWidth", {540, 960}, ScaleMode::ScaleWithScreenSize,
                   ScreenMatchMode::MatchWidthOrHeight, 0, 0.5f},
        ScalerCase{"FullSize", {1080, 1920}, ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0.5f,
                   1.0f},
        // A wider phone: width ratio 1, height ratio 0.5625 (1080 / 1920 of 1920).
        ScalerCase{"LandscapeMatchWidth", {1080, 1080}, ScaleMode::ScaleWithScreenSize,
                   ScreenMatchMode::MatchWidthOrHeight, 0, 1.0f},
        ScalerCase{"LandscapeMatchHeight", {1080, 1080}, ScaleMode::ScaleWithScreenSize,
                   ScreenMatchMode::MatchWidthOrHeight, 1, 0.5625f},
        ScalerCase{"LandscapeMatchHalfway", {1080, 1080}, ScaleMode::ScaleWithScreenSize,
                   ScreenMatchMode::MatchWidthOrHeight, 0.5f, 0.75f},
        ScalerCase{"LandscapeExpand", {1080, 1080}, ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0,
                   0.5625f},
        ScalerCase{"LandscapeShrink", {1080, 1080}, ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0, 1.0f}),
    [](const testing::TestParamInfo<ScalerCase>& p) { return p.param.Name; });

}  // namespace
