#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "Game/Camera/Utils/CameraUtils.h"

namespace CameraUtilsTests {

using Game::Camera::Utils::CameraUtils;

struct LookCase {
  std::string Name;
  glm::vec3 Position;
  glm::vec3 Direction;
  bool Found;
  glm::vec3 LookPoint;
  float Distance;

  friend void PrintTo(const LookCase& c, std::ostream* out) { *out << c.Name; }
};

class LookPoints : public testing::TestWithParam<LookCase> {};

TEST_P(LookPoints, MeetTheGroundWhereTheViewRayDoes) {
  const LookCase& c = GetParam();
  glm::vec3 point(7.0f);
  float distance = 7;
  EXPECT_EQ(CameraUtils::TryGetLookPoint(c.Position, c.Direction, point, distance), c.Found);
  EXPECT_NEAR(distance, c.Distance, 1e-4f);
  EXPECT_NEAR(point.x, c.LookPoint.x, 1e-4f);
  EXPECT_NEAR(point.y, c.LookPoint.y, 1e-4f);
  EXPECT_NEAR(point.z, c.LookPoint.z, 1e-4f);
}

const float Sin60 = std::sqrt(3.0f) / 2.0f;

INSTANTIATE_TEST_SUITE_P(
    Table, LookPoints,
    testing::Values(
        // Straight down: angle 0, so the distance is the camera's height.
        LookCase{"StraightDown", {2, 15, -3}, {0, -1, 0}, true, {2, 0, -3}, 15},
        // 60 degrees below level (30 from straight down): 10 / cos 30 along the ray.
        LookCase{"TiltedForward", {0, 10, 0}, {0, -Sin60, 0.5f}, true, {0, 0, 10.0f / std::tan(glm::radians(60.0f))},
                 10.0f / Sin60},
        LookCase{"TiltedSideways", {1, 4, 1}, {-0.6f, -0.8f, 0}, true, {-2, 0, 1}, 5},
        // Level or upwards: no look point, and the outputs are cleared.
        LookCase{"Level", {0, 10, 0}, {0, 0, 1}, false, {0, 0, 0}, 0},
        LookCase{"Upwards", {0, 10, 0}, {0, 0.5f, Sin60}, false, {0, 0, 0}, 0},
        // No direction at all counts as straight down.
        LookCase{"NoDirection", {3, 6, 9}, {0, 0, 0}, true, {3, 6, 9}, 6}),
    [](const testing::TestParamInfo<LookCase>& p) { return p.param.Name; });

}  // namespace CameraUtilsTests
