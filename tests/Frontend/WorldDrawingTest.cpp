#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Camera/Camera.h"
#include "FrontendFixture.h"

namespace {

using Frontend::PixelImage;
using FrontendTest::Describe;
using FrontendTest::Near;

// A camera 5 up and 5 back looking down at the origin at 45 degrees, over black.
constexpr const char* CameraObject = R"({"name": "Camera", "tag": "MainCamera",
  "transform": {"position": [0, 5, -5], "rotation": [45, 0, 0]},
  "components": [{"type": "Camera", "fieldOfView": 60, "backgroundColor": "#000000"}]})";

std::string Visual(const std::string& name, const std::string& position, const std::string& fields,
                   int layer = 0) {
  return R"({"name": ")" + name + R"(", "layer": )" + std::to_string(layer) + R"(, "transform": {"position": )" +
         position + R"(}, "components": [{"type": "Visual", )" + fields + "}]}";
}

class WorldDrawing : public testing::Test {
 protected:
  void SetUp() override { FrontendTest::UseDummyDrivers(); }

  // Loads the objects next to the camera and draws them on a 200 x 200 screen (or another).
  PixelImage Draw(const std::vector<std::string>& objects, const std::string& camera = CameraObject,
                  glm::ivec2 screen = {200, 200}) {
    std::string scene = std::string(R"({"objects": [)") + camera;
    for (const std::string& object : objects) scene += ", " + object;
    scene += "]}";
    app.GetScreen().SetSize(screen.x, screen.y);
    const auto loaded = app.Scenes().LoadSceneFromText("World", scene, "World.json");
    EXPECT_TRUE(loaded.Loaded && loaded.Problems.empty()) << loaded.Error << testing::PrintToString(loaded.Problems);
    std::string error;
    display = Frontend::Display::OpenOffscreen(app, error);
    EXPECT_NE(display, nullptr) << error;
    if (display == nullptr) return {};
    app.Step(1.0f / 60.0f);
    display->Draw();
    return display->ReadPixels();
  }

  // Where the camera shows a world point, as image pixel coordinates.
  std::pair<int, int> PixelOf(glm::vec3 world) {
    const glm::vec3 screen = app.Cameras().Main()->WorldToScreenPoint(world);
    return {static_cast<int>(screen.x), 199 - static_cast<int>(screen.y)};
  }

  TestSupport::TempDir dir;
  Engine::Application app{TestSupport::SettingsFor(dir.Path())};
  std::unique_ptr<Frontend::Display> display;
};

TEST_F(WorldDrawing, TheNearerShapeCoversTheFartherWhateverTheOrderInTheFile) {
  const std::string nearBox = Visual("Near", "[0, 0, -1]", R"("shape": "Box", "color": "#FF0000")");
  const std::string farBox = Visual("Far", "[0, 0.6, 1]", R"("shape": "Box", "size": [3, 3, 1], "color": "#0000FF")");
  for (const auto& objects : {std::vector{nearBox, farBox}, std::vector{farBox, nearBox}}) {
    display.reset();
    app.Scenes().UnloadAll();
    const PixelImage image = Draw(objects);
    const auto [x, y] = PixelOf(glm::vec3(0, 0, -1.5f));
    const PixelImage::Pixel front = image.At(x, y);
    EXPECT_GT(front.R, 100) << Describe(front);
    EXPECT_EQ(front.B, 0) << Describe(front);
  }
}

TEST_F(WorldDrawing, FacesTowardsTheLightAreBrighter) {
  const PixelImage image = Draw({Visual("Box", "[0, 0, 0]", R"("shape": "Box", "size": [2, 2, 2], "color": "#C0C0C0")")});
  const auto [tx, ty] = PixelOf(glm::vec3(0, 1, 0));
  const auto [fx, fy] = PixelOf(glm::vec3(0, 0, -1));
  const PixelImage::Pixel top = image.At(tx, ty);
  const PixelImage::Pixel front = image.At(fx, fy);
  EXPECT_GT(top.R, front.R + 20) << Describe(top) << " vs " << Describe(front);
  // The box is drawn only where it is.
  EXPECT_EQ(image.At(2, 2), (PixelImage::Pixel{0, 0, 0, 255}));
}

TEST_F(WorldDrawing, GroundReachingBehindTheCameraIsClippedNotDropped) {
  const PixelImage image = Draw({Visual("Ground", "[0, 0, 0]", R"("shape": "Marker", "size": [100, 1, 100], "color": "#40A040")"),
                                 Visual("Behind", "[0, 5, -8]", R"("shape": "Box", "color": "#FF0000")")});
  // The bottom rows show ground just in front of the camera.
  EXPECT_TRUE(Near(image.At(100, 198), PixelImage::Pixel{0x40, 0xA0, 0x40, 255}, 1)) << Describe(image.At(100, 198));
  EXPECT_TRUE(Near(image.At(5, 150), PixelImage::Pixel{0x40, 0xA0, 0x40, 255}, 1)) << Describe(image.At(5, 150));
  // Nothing of the box behind the camera reaches the screen.
  int red = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) red += image.At(x, y).R > 200 && image.At(x, y).G < 50 ? 1 : 0;
  }
  EXPECT_EQ(red, 0);
}

// A ground far wider than the view, reaching well beside and behind the camera (a location's
// seen from its merge grid), covers the whole screen. Cut only at the near plane, its corners
// project hundreds of thousands of pixels away, and the rasteriser drew a wedge of background
// across the view.
TEST_F(WorldDrawing, GroundFarBesideAndBehindTheCameraCoversTheScreen) {
  const std::string camera = R"({"name": "Camera", "tag": "MainCamera",
    "transform": {"position": [0, 21, 7.88], "rotation": [60, 0, 0]},
    "components": [{"type": "Camera", "fieldOfView": 40, "backgroundColor": "#000000"}]})";
  const PixelImage image = Draw(
      {Visual("Ground", "[0, 0, 20]", R"("shape": "Marker", "size": [60, 1, 100], "color": "#40A040")")}, camera,
      {540, 960});
  int background = 0;
  for (int y = 0; y < 960; y += 4) {
    for (int x = 0; x < 540; x += 4) background += Near(image.At(x, y), {0x40, 0xA0, 0x40, 255}, 1) ? 0 : 1;
  }
  EXPECT_EQ(background, 0);
}

TEST_F(WorldDrawing, SpheresAreRoundDiscsOfTheirSize) {
  const PixelImage image = Draw({Visual("Ball", "[0, 0, 0]", R"("shape": "Sphere", "size": [2, 2, 2], "color": "#E0C040")")});
  const auto [cx, cy] = PixelOf(glm::vec3(0));
  const auto [ux, uy] = PixelOf(glm::vec3(0) + glm::vec3(0, 0.7071f, 0.7071f));  // the camera's up, radius 1
  const int radius = cy - uy;
  ASSERT_GT(radius, 10);
  EXPECT_GT(image.At(cx, cy).R, 100);
  EXPECT_GT(image.At(cx + radius - 3, cy).R, 60);
  EXPECT_EQ(image.At(cx + radius + 3, cy).R, 0);
  EXPECT_EQ(image.At(cx, cy - radius - 3).R, 0);
  EXPECT_GT(image.At(cx, cy - radius + 3).R, 60);
}

TEST_F(WorldDrawing, OnlyLayersTheCameraSeesAreDrawnAndLabelsFloatAboveTheirShapes) {
  const PixelImage image =
      Draw({Visual("Hidden", "[0, 0, 0]", R"("shape": "Box", "color": "#FF0000")", 3),
            Visual("Hut", "[0, 0, 0]", R"("shape": "Box", "size": [0.5, 0.5, 0.5], "color": "#0000FF", "label": "Hut", "labelColor": "#FFFFFF", "labelSize": 72)")});
  app.Cameras().Main()->SetCullingMask(~(1u << 3));
  display->Draw();
  const PixelImage masked = display->ReadPixels();
  const auto [x, y] = PixelOf(glm::vec3(0.4f, 0, -0.4f));
  EXPECT_GT(image.At(x, y).R, 100) << "drawn while the camera sees layer 3";
  EXPECT_EQ(masked.At(x, y).R, 0) << Describe(masked.At(x, y));

  const auto [lx, ly] = PixelOf(glm::vec3(0, 0.5f, 0));
  int white = 0;
  for (int row = ly - 25; row < ly; ++row) {
    for (int col = lx - 30; col < lx + 30; ++col) white += Near(masked.At(col, row), {255, 255, 255, 255}, 10) ? 1 : 0;
  }
  EXPECT_GT(white, 10);
}

}  // namespace
