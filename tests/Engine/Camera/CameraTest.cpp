/*
 * Checks the camera's mappings between world, screen, viewport and clip space against hand-worked
 * points and against each other. Screen points are pixels from the lower left corner with the
 * distance along the camera's view as z, and that depth is what makes the way back to the world
 * possible. Perspective and orthographic cameras go through the same checks where the rule holds
 * for both. The fixture builds cameras on the application's default portrait screen, and the last
 * tests change the screen size and the set of cameras.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "Engine/Camera/Camera.h"
#include "Engine/Camera/Screen.h"
#include "Engine/UI/UIFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace CameraTests {

using Engine::Camera;
using UITesting::Near;

class CameraTest : public UITesting::UIFixture {
 protected:
  // Angles are in degrees, and the camera is perspective with a 60 degree vertical field of view
  // unless a test asks otherwise.
  Camera& MakeCamera(glm::vec3 position, glm::vec3 eulerDegrees, float fieldOfView = 60, bool orthographic = false) {
    Engine::GameObject& object = Make("Camera");
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetEulerAngles(eulerDegrees);
    auto& camera = object.AddComponent<Camera>();
    camera.SetFieldOfView(fieldOfView);
    camera.SetOrthographic(orthographic);
    return camera;
  }
};

// Each entry is used in both directions, so World and Screen must determine each other.
struct KnownPoint {
  std::string Name;
  glm::vec3 CameraPosition;
  glm::vec3 CameraEuler;
  bool Orthographic;
  glm::vec3 World;
  glm::vec3 Screen;  // pixels and depth
};

class CameraKnownPoints : public CameraTest, public testing::WithParamInterface<KnownPoint> {};

// 540 x 960 portrait, vertical field of view 90 degrees (tan 45 = 1), aspect 0.5625.
// Orthographic: half height 5, half width 2.8125.
TEST_P(CameraKnownPoints, ProjectToTheExpectedPixel) {
  const KnownPoint& c = GetParam();
  Camera& camera = MakeCamera(c.CameraPosition, c.CameraEuler, 90, c.Orthographic);
  // The pixel tolerance is looser than the world one because one world unit covers many pixels,
  // 240 of them at depth 2.
  EXPECT_TRUE(Near(camera.WorldToScreenPoint(c.World), c.Screen, 1e-2f));
  EXPECT_TRUE(Near(camera.ScreenToWorldPoint(c.Screen), c.World, 1e-3f));
}

// RightOfCentre: at depth 2 the half width is 2 * 0.5625 = 1.125, so x = 1 lies 0.889 of the way
// to the edge, at 270 + 270 * 0.889 = 510. YawedRight: depth 15 - 10 = 5 has half width 2.8125,
// which gives 270 + 96 = 366. In the orthographic rows, 1.40625 is half of the half width at any
// depth, hence 405 for both.
INSTANTIATE_TEST_SUITE_P(
    Table, CameraKnownPoints,
    testing::Values(KnownPoint{"AheadIsTheCentre", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 5}, {270, 480, 5}},
                    // +X is to the right on screen when looking along +Z: the left-handed world.
                    KnownPoint{"RightOfCentre", {0, 0, 0}, {0, 0, 0}, false, {1, 0, 2}, {510, 480, 2}},
                    KnownPoint{"AboveCentre", {0, 0, 0}, {0, 0, 0}, false, {0, 1, 2}, {270, 720, 2}},
                    KnownPoint{"LowerLeft", {0, 0, 0}, {0, 0, 0}, false, {-1, -1, 4}, {150, 360, 4}},
                    // Turned to look along +X, the camera's right is -Z.
                    KnownPoint{"YawedRight", {10, 0, 0}, {0, 90, 0}, false, {15, 0, -1}, {366, 480, 5}},
                    // Pitched down 90 degrees, looking along -Y with +Z up on screen.
                    KnownPoint{"LookingDown", {0, 10, 0}, {90, 0, 0}, false, {0, 0, 5}, {270, 720, 10}},
                    KnownPoint{"BehindHasNegativeDepth", {0, 0, 0}, {0, 0, 0}, false, {0, 0, -3}, {270, 480, -3}},
                    KnownPoint{"Orthographic", {0, 0, 0}, {0, 0, 0}, true, {1.40625f, 2.5f, 7}, {405, 720, 7}},
                    KnownPoint{"OrthographicIgnoresDepth", {0, 0, 0}, {0, 0, 0}, true, {1.40625f, 2.5f, 70},
                               {405, 720, 70}}),
    [](const testing::TestParamInfo<KnownPoint>& p) { return p.param.Name; });

struct Pose {
  glm::vec3 Position;
  glm::vec3 Euler;
  bool Orthographic;
};

// Screen point -> world -> screen, and the world point lies on the pointer's ray.
TEST_F(CameraTest, ScreenPointsRoundTripAndLieOnTheirRay) {
  // The poses combine pitch, yaw and roll, so a wrong rotation order would show up where single
  // turns would not.
  const std::vector<Pose> poses = {{{0, 0, 0}, {0, 0, 0}, false},
                                   {{3, 12, -12}, {45, 0, 0}, false},
                                   {{-4, 2, 7}, {10, -130, 5}, false},
                                   {{1, 8, -3}, {60, 30, 0}, true}};
  // Two of the points are opposite screen corners. The depths start at 1, which keeps the world
  // points beyond the near plane, where the rays begin.
  const std::vector<glm::vec3> screenPoints = {{270, 480, 3}, {0, 0, 1}, {540, 960, 20}, {123.5f, 801, 7.25f}};
  for (const Pose& pose : poses) {
    Camera& camera = MakeCamera(pose.Position, pose.Euler, 60, pose.Orthographic);
    for (const glm::vec3& screen : screenPoints) {
      SCOPED_TRACE(glm::to_string(pose.Position) + " " + glm::to_string(screen));
      const glm::vec3 world = camera.ScreenToWorldPoint(screen);
      EXPECT_TRUE(Near(camera.WorldToScreenPoint(world), screen, 1e-2f));
      const Engine::Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
      const glm::vec3 toPoint = world - ray.Origin;
      // The direction has unit length, so this is the distance along the ray. What remains after
      // taking that part away is the point's distance from the ray.
      const float along = glm::dot(toPoint, ray.Direction);
      EXPECT_GT(along, 0.0f) << "the point is ahead of the ray's origin";
      EXPECT_LT(glm::length(toPoint - ray.Direction * along), 1e-3f) << "the point is on the ray";
    }
    Engine::Object::Destroy(&camera.GetGameObject());
  }
}

// World point -> screen -> world.
TEST_F(CameraTest, WorldPointsInFrontRoundTrip) {
  Camera& camera = MakeCamera({2, 9, -14}, {35, 20, 0});
  for (const glm::vec3& world : {glm::vec3(0, 0, 0), glm::vec3(5, 1, 3), glm::vec3(-7, 0.5f, 20)}) {
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    // The way back is only tried for points ahead of the camera; a failed assertion here means
    // that the chosen world points no longer suit the pose.
    ASSERT_GT(screen.z, 0.0f);
    EXPECT_TRUE(Near(camera.ScreenToWorldPoint(screen), world, 1e-3f));
  }
}

// On the 540 x 960 screen the centre is (270, 480). The ray starts on the near plane and not at
// the camera's position, so distances along it are shorter than depths by the near distance.
TEST_F(CameraTest, ScreenCentreRayIsTheForwardRayFromTheNearPlane) {
  for (bool orthographic : {false, true}) {
    Camera& camera = MakeCamera({1, 5, -2}, {30, 45, 0}, 60, orthographic);
    const glm::vec3 forward = camera.GetTransform().Forward();
    const Engine::Ray ray = camera.ScreenPointToRay({270, 480});
    EXPECT_TRUE(Near(ray.Direction, forward, 1e-5f));
    EXPECT_TRUE(Near(ray.Origin, camera.GetTransform().Position() + forward * camera.NearClipPlane(), 1e-4f));
    Engine::Object::Destroy(&camera.GetGameObject());
  }
}

// The matrices and the point functions are two routes to one result. This compares them, so a
// change to one alone is caught.
TEST_F(CameraTest, ProjectionMatrixAgreesWithTheScreenMapping) {
  for (bool orthographic : {false, true}) {
    Camera& camera = MakeCamera({0, 3, -6}, {20, 10, 0}, 50, orthographic);
    const glm::vec3 world(1.5f, 0.5f, 4);
    const glm::vec4 clip = camera.ProjectionMatrix() * camera.WorldToCameraMatrix() * glm::vec4(world, 1.0f);
    // Dividing by w brings in the perspective; for an orthographic camera w is 1 and the division
    // changes nothing. The next lines map x and y from -1..1 to the viewport's 0..1.
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    const glm::vec3 viewport = camera.WorldToViewportPoint(world);
    EXPECT_NEAR((ndc.x + 1) * 0.5f, viewport.x, 1e-4f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f, viewport.y, 1e-4f);
    EXPECT_GT(ndc.z, -1.0f) << "in front of the near plane";
    EXPECT_LT(ndc.z, 1.0f) << "before the far plane";
    Engine::Object::Destroy(&camera.GetGameObject());
  }
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
  Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0}, 90);
  EXPECT_EQ(app.GetScreen().Width(), Engine::Screen::DefaultWidth);
  // The size changes after the camera was made, so the aspect has to come from the current screen.
  // The same point was at x = 510 in portrait; here it is 480 + 480 * 0.28125 = 615.
  app.GetScreen().SetSize(960, 540);
  // ndc x = 1 / (2 * 16/9) = 0.28125
  EXPECT_TRUE(Near(camera.WorldToScreenPoint({1, 0, 2}), {615, 270, 2}, 1e-2f));
}

// The tag outranks age, but only among cameras that are enabled on an active object. At the end
// one camera is disabled and the other's object is inactive, so there is no main camera left.
TEST_F(CameraTest, MainIsTheFirstTaggedEnabledCameraOrElseTheFirst) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& first = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera& second = MakeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Camera::Main(), &first);
  second.GetGameObject().SetTag(std::string(Camera::MainCameraTag));
  EXPECT_EQ(Camera::Main(), &second);
  second.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &first);
  first.GetGameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
