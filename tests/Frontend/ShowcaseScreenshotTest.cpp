/*
 * Draws the showcase scene once per test and checks single pixels of that picture against the
 * colours and rectangles its own components report. The fixture's SetUp takes the picture; the
 * tests look objects up by path, turn their rectangles into image pixels and compare with a small
 * tolerance. Expected colours come mostly from the live components, so recolouring the scene
 * seldom needs a change here, while paths, sample offsets and expected states are fixed in the
 * tests. The last test leaves the canvas and ties the drawn world to the physics ray through the
 * same point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/UI/RoundedRectGraphic.h"
#include "Engine/Camera/Camera.h"
#include "Engine/Physics/RaycastHit.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "FrontendFixture.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Frontend::PixelImage;
using FrontendTest::Describe;
using FrontendTest::Near;
using FrontendTest::PixelRect;
using FrontendTest::RectOnImage;
using FrontendTest::Showcase;
using FrontendTest::ToPixel;

// Multiplies alpha as well, so a tint can make a button translucent: alpha 1 times a tint alpha of
// 0.5 gives 0.5, which Over then takes as its blend weight.
Color Times(const Color& a, const Color& b) { return {a.R * b.R, a.G * b.G, a.B * b.B, a.A * b.A}; }

// colour drawn with its alpha over what is beneath.
Color Over(const Color& colour, const Color& beneath) {
  // What lies beneath counts as opaque, hence the result's alpha of 1. At alpha 0.5 a channel of
  // 0.8 over 0.2 gives 0.4 + 0.1 = 0.5.
  const float a = colour.A;
  return {colour.R * a + beneath.R * (1 - a), colour.G * a + beneath.G * (1 - a), colour.B * a + beneath.B * (1 - a), 1};
}

class ShowcaseScreenshot : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test reads pixels of a
    // picture that was never drawn.
    ASSERT_TRUE(showcase.Ok());
    image = showcase.Draw();
    // The tests sample at fixed pixel offsets from edges, which only mean the same thing while the
    // picture keeps this size.
    ASSERT_EQ(image.Width, 540);
    ASSERT_EQ(image.Height, 960);
  }

  // Needs the height of the finished picture, so it is of use only after SetUp has drawn. Left and
  // Top are inside the rectangle, Right and Bottom one past it.
  PixelRect Rect(const std::string& path) { return RectOnImage(showcase.Find(path), image.Height); }
  Color PanelColor() { return showcase.Find("Canvas/Panel").GetComponent<Core::UI::RoundedRectGraphic>()->GetColor(); }

  // Stays alive for the whole test: expected colours and rectangles are read from its objects
  // after the picture is taken.
  Showcase showcase;
  PixelImage image;
};

TEST_F(ShowcaseScreenshot, EachButtonShowsItsStateColourWhereItsRectangleIs) {
  struct Case {
    std::string Path;
    Engine::UI::SelectionState State;
  };
  // The pressed button is at rest in the Normal state too. Its darker look therefore has to come
  // from its own image colour or its own Normal tint, not from the Pressed state.
  const std::vector<Case> cases = {{"Canvas/Panel/Normal Button", Engine::UI::SelectionState::Normal},
                                   {"Canvas/Panel/Pressed Button", Engine::UI::SelectionState::Normal},
                                   {"Canvas/Panel/Disabled Button", Engine::UI::SelectionState::Disabled}};
  std::vector<PixelImage::Pixel> seen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    GameObject& object = showcase.Find(c.Path);
    const auto* button = object.GetComponent<Engine::UI::Button>();
    // The state is settled before the tint is looked up by it; otherwise a wrong state would show
    // up only as a puzzling colour difference.
    ASSERT_EQ(button->CurrentSelectionState(), c.State);
    const Color tint = button->Colors().For(c.State);
    // The tint multiplies the image's colour first, and the alpha that results decides how much of
    // the panel shines through.
    const Color expected = Over(Times(object.GetComponent<Engine::UI::Image>()->GetColor(), tint), PanelColor());
    const PixelRect rect = Rect(c.Path);
    // Beside the label, near both ends and just inside the top and bottom edges.
    const std::vector<std::pair<int, int>> points = {{rect.Left + 6, rect.CenterY()},
                                                     {rect.Right - 7, rect.CenterY()},
                                                     {rect.CenterX(), rect.Top + 3},
                                                     {rect.CenterX(), rect.Bottom - 4}};
    for (const auto& [x, y] : points) {
      EXPECT_TRUE(Near(image.At(x, y), ToPixel(expected), 3))
          << "at " << x << "," << y << ": " << Describe(image.At(x, y)) << " instead of " << Describe(ToPixel(expected));
    }
    // Just outside the button the panel shows.
    EXPECT_TRUE(Near(image.At(rect.Left - 3, rect.CenterY()), ToPixel(PanelColor()), 3));
    // Kept in the order of cases: 0 is normal, 1 pressed, 2 disabled. A failed ASSERT in the loop
    // leaves the test, so all three entries exist below.
    seen.push_back(image.At(rect.Left + 6, rect.CenterY()));
  }
  // Three states, three colours: pressed is darker than normal.
  EXPECT_LT(seen[1].G + 20, seen[0].G);
  // The colours must differ by more than the tolerance of 10, well above the 3 allowed for
  // rounding in the checks above.
  EXPECT_FALSE(Near(seen[0], seen[2], 10));
}

TEST_F(ShowcaseScreenshot, LabelsDrawTheirTextInsideTheirRectangles) {
  std::vector<Engine::UI::Text*> labels;
  showcase.Find("Canvas").GetComponentsInChildren(labels);
  // Without a minimum count the loop below would pass with no labels at all.
  ASSERT_GE(labels.size(), 10u);
  for (const Engine::UI::Text* label : labels) {
    SCOPED_TRACE(label->GetGameObject().GetName() + " \"" + label->GetText() + "\"");
    const PixelRect rect = RectOnImage(label->GetGameObject(), image.Height);
    const PixelImage::Pixel ink = ToPixel(label->GetColor());
    // Glyph cores are drawn in exactly the label's colour.
    int inside = 0;
    for (int y = rect.Top; y < rect.Bottom; ++y) {
      // Smoothed glyph edges are blends of ink and background and mostly miss the tolerance of 12,
      // so this counts roughly the solid parts of the strokes.
      for (int x = rect.Left; x < rect.Right; ++x) inside += Near(image.At(x, y), ink, 12) ? 1 : 0;
    }
    EXPECT_GE(inside, 20) << "hardly any text pixels in " << rect.Left << "," << rect.Top << " " << rect.Width() << "x"
                          << rect.Height();
    // And none in a band just outside the rectangle.
    int outside = 0;
    for (int y = rect.Top - 8; y < rect.Bottom + 8; ++y) {
      for (int x = rect.Left - 8; x < rect.Right + 8; ++x) {
        // The loops cover the rectangle grown by 8 pixels, and this drops the rectangle and 2
        // pixels around it, leaving a ring 6 wide. With Left at 100, columns 92 to 97 count on
        // that side; with Right at 200, columns 202 to 207.
        const bool band = x < rect.Left - 2 || x >= rect.Right + 2 || y < rect.Top - 2 || y >= rect.Bottom + 2;
        if (band && Near(image.At(x, y), ink, 12)) ++outside;
      }
    }
    EXPECT_EQ(outside, 0);
  }
}

TEST_F(ShowcaseScreenshot, RoundedCornersLeaveTheCornerPixelToTheBackground) {
  const Color panel = PanelColor();
  struct Case {
    std::string Path;
    // Right-top, left-top, left-bottom, right-bottom: is that corner round?
    std::array<bool, 4> Round;
  };
  const std::vector<Case> cases = {{"Canvas/Panel/One Radius", {true, true, true, true}},
                                   {"Canvas/Panel/Four Radii", {false, true, true, true}},
                                   {"Canvas/Panel/Tooltip/Body", {true, true, true, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    const PixelRect rect = Rect(c.Path);
    const PixelImage::Pixel fill = ToPixel(showcase.Find(c.Path).GetComponent<Core::UI::RoundedRectGraphic>()->GetColor());
    // Same order as Round, since k indexes both. Right and Bottom are one past the last pixel,
    // hence the - 1.
    const std::array<std::pair<int, int>, 4> corners{{{rect.Right - 1, rect.Top},
                                                      {rect.Left, rect.Top},
                                                      {rect.Left, rect.Bottom - 1},
                                                      {rect.Right - 1, rect.Bottom - 1}}};
    for (std::size_t k = 0; k < 4; ++k) {
      const auto [x, y] = corners[k];
      // A round corner's arc passes inside the outermost pixel, so the panel shows there; a square
      // corner is filled to the last pixel. Four Radii expects the fill at its right-top corner
      // only.
      const PixelImage::Pixel expected = c.Round[k] ? ToPixel(panel) : fill;
      EXPECT_TRUE(Near(image.At(x, y), expected, 3))
          << "corner " << k << " at " << x << "," << y << ": " << Describe(image.At(x, y));
    }
    // The straight edges are the rectangle's own.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{rect.CenterX(), rect.Top},
                                                                {rect.Left, rect.CenterY()},
                                                                {rect.Right - 1, rect.Top + rect.Height() / 3}}) {
      EXPECT_TRUE(Near(image.At(x, y), fill, 3)) << "edge at " << x << "," << y << ": " << Describe(image.At(x, y));
    }
  }
}

TEST_F(ShowcaseScreenshot, TheFillBarShowsSixTenthsFilled) {
  const PixelRect bar = Rect("Canvas/Panel/Fill Bar");
  const PixelImage::Pixel fill = ToPixel(showcase.Find("Canvas/Panel/Fill Bar/Fill").GetComponent<Engine::UI::Image>()->GetColor());
  const PixelImage::Pixel back = ToPixel(showcase.Find("Canvas/Panel/Fill Bar").GetComponent<Engine::UI::Image>()->GetColor());
  // Samples 3 pixels below the bar's top edge, at the given share of its width.
  const auto at = [&](float fraction) { return image.At(bar.Left + static_cast<int>(fraction * bar.Width()), bar.Top + 3); };
  EXPECT_TRUE(Near(at(0.05f), fill, 3)) << Describe(at(0.05f));
  // This sample and the next close in on 0.6 from both sides. On a bar 200 pixels wide the fill
  // must end at column 120, give or take about 4.
  EXPECT_TRUE(Near(at(0.58f), fill, 3)) << Describe(at(0.58f));
  EXPECT_TRUE(Near(at(0.62f), back, 3)) << Describe(at(0.62f));
  EXPECT_TRUE(Near(at(0.95f), back, 3)) << Describe(at(0.95f));
}

// Six tenths of a turn clockwise from the bottom: through the left and the top, leaving the
// lower right quarter to the dimmed coin beneath.
TEST_F(ShowcaseScreenshot, TheRadialFillRevealsTheCoinFromTheBottomClockwise) {
  const PixelRect coin = Rect("Canvas/Panel/Coin Timer");
  const PixelImage::Pixel panel = ToPixel(PanelColor());
  // The coin is a picture with no single expected colour, so the test asks how far a pixel is from
  // the panel, summed over the three channels. A dimmed coin is nearer to the panel than a
  // revealed one.
  const auto distance = [&panel](PixelImage::Pixel p) {
    return std::abs(p.R - panel.R) + std::abs(p.G - panel.G) + std::abs(p.B - panel.B);
  };
  const auto at = [&](float fx, float fy) {
    return image.At(coin.Left + static_cast<int>(fx * coin.Width()), coin.Top + static_cast<int>(fy * coin.Height()));
  };
  // Measured clockwise from the bottom, left is at 0.25 of a turn, the second point just past the
  // top at about 0.54, and the lower right at 0.875. With 0.6 filled, the first two are revealed
  // and the third is not.
  const PixelImage::Pixel left = at(0.3f, 0.5f);
  const PixelImage::Pixel top = at(0.55f, 0.3f);
  const PixelImage::Pixel lowerRight = at(0.7f, 0.7f);
  EXPECT_GT(distance(left), distance(lowerRight) + 60) << Describe(left) << " vs " << Describe(lowerRight);
  EXPECT_GT(distance(top), distance(lowerRight) + 60) << Describe(top) << " vs " << Describe(lowerRight);
}

TEST_F(ShowcaseScreenshot, EveryIconIsPaintedInItsPlace) {
  const PixelImage::Pixel panel = ToPixel(PanelColor());
  for (const std::string icon : {"coin", "wood", "potion", "book", "gem", "sword", "heart", "ArrowRight", "Banner"}) {
    SCOPED_TRACE(icon);
    const PixelRect rect = Rect("Canvas/Panel/Icons/" + icon);
    int painted = 0;
    for (int y = rect.Top; y < rect.Bottom; ++y) {
      for (int x = rect.Left; x < rect.Right; ++x) painted += Near(image.At(x, y), panel, 6) ? 0 : 1;
    }
    // More than a fifth of the rectangle must differ from the panel: for 40 by 40 pixels, at least
    // 321 of 1600.
    EXPECT_GT(painted, rect.Width() * rect.Height() / 5);
    // Nothing spills past the icon's square.
    EXPECT_TRUE(Near(image.At(rect.Left - 2, rect.CenterY()), panel, 3));
    EXPECT_TRUE(Near(image.At(rect.Right + 1, rect.CenterY()), panel, 3));
  }
}

// What is drawn is what is hit: the pixel where the camera projects the sawmill shows the
// sawmill, and the camera's ray through that pixel hits the sawmill's collider.
TEST_F(ShowcaseScreenshot, TheWorldIsDrawnWhereThePickingRaysGo) {
  Engine::Camera* camera = showcase.App().Cameras().Main();
  ASSERT_NE(camera, nullptr);
  GameObject& sawmill = showcase.Find("World/Sawmill");
  // The middle of the front wall (the face towards the camera, below the roof).
  const glm::vec3 front = sawmill.GetTransform().Position() + glm::vec3(0.0f, -0.2f, -1.0f);
  const glm::vec3 screen = camera->WorldToScreenPoint(front);
  const int x = static_cast<int>(screen.x);
  // Screen y grows upwards and image rows grow downwards: with 960 rows, y 100 is row 859.
  const int y = image.Height - 1 - static_cast<int>(screen.y);
  const PixelImage::Pixel drawn = image.At(x, y);
  // A shade of the wall's colour: the same hue, darker or brighter.
  const PixelImage::Pixel wall = ToPixel(Color(0xC8 / 255.0f, 0x79 / 255.0f, 0x4B / 255.0f));
  EXPECT_GT(drawn.R, drawn.G) << Describe(drawn);
  EXPECT_GT(drawn.G, drawn.B) << Describe(drawn);
  // Shading that scales all channels alike keeps the ratio of red to green. The wall's 200 to 121
  // is about 1.65, and at 0.8 brightness 160 to 97 still is.
  EXPECT_NEAR(static_cast<float>(drawn.R) / drawn.G, static_cast<float>(wall.R) / wall.G, 0.08f) << Describe(drawn);

  Engine::RaycastHit hit;
  // Fatal on a miss, because hit holds nothing to compare then. The ray takes the unrounded screen
  // point, which lies within the sampled pixel.
  ASSERT_TRUE(showcase.App().GetPhysics().Raycast(camera->ScreenPointToRay(glm::vec2(screen)), hit));
  EXPECT_EQ(hit.GetGameObject(), &sawmill);
}

}  // namespace
