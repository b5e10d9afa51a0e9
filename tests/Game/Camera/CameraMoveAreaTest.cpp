/*
 * Checks the geometry of a camera area by calling it directly, with no camera and no frames
 * stepped. The fixture makes two areas in the active scene: one under test, and another that
 * serves only as a neighbour to point at. The tests cover clamping a look point, turning that
 * clamp into a camera position, choosing the neighbour to move to, and locking axes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtx/string_cast.hpp>

#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Camera/ViewController/CameraMoveArea.h"
#include "Support/SceneFixture.h"

namespace CameraMoveAreaTests {

using Game::Camera::ViewController::CameraMoveArea;

// Powers of two, so sides combine with |: Up | Left is 5, and SetNeighbours tests each bit
// separately.
enum Side : unsigned { None = 0, Up = 1, Down = 2, Left = 4, Right = 8 };

// Allows a distance of 1e-4, because the clamped positions come from float arithmetic and rarely
// match to the last bit.
testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected) {
  if (glm::length(actual - expected) <= 1e-4f) return testing::AssertionSuccess();
  return testing::AssertionFailure() << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

// One area with bounds x -4..4, z -2..2 and a neighbour (another area) on the chosen sides.
class AreaTest : public testing::Test {
 protected:
  AreaTest() : app(TestSupport::SettingsFor(dir.Path())) {
    area = &Make("Area");
    other = &Make("Other");
    area->SetBounds({-4, -2}, {4, 2});
  }

  CameraMoveArea& Make(const std::string& name) {
    return app.Scenes().GetActiveScene().CreateGameObject(name).AddComponent<CameraMoveArea>();
  }
  // Writes all four sides, so a side missing from the mask loses the neighbour it had.
  void SetNeighbours(unsigned sides) {
    area->UpNeighbour().area = (sides & Up) != 0 ? other : nullptr;
    area->DownNeighbour().area = (sides & Down) != 0 ? other : nullptr;
    area->LeftNeighbour().area = (sides & Left) != 0 ? other : nullptr;
    area->RightNeighbour().area = (sides & Right) != 0 ? other : nullptr;
  }

  // Declared before the application, whose settings are built from its path.
  TestSupport::TempDir dir;
  Engine::Application app;
  CameraMoveArea* area = nullptr;
  CameraMoveArea* other = nullptr;
};

struct ClampCase {
  std::string Name;
  unsigned Neighbours;
  glm::vec3 Point;
  glm::vec3 Clamped;

  // GoogleTest finds this by argument type and prints the name when a case fails.
  friend void PrintTo(const ClampCase& c, std::ostream* out) { *out << c.Name; }
};

class LookPointClamping : public AreaTest, public testing::WithParamInterface<ClampCase> {};

// Sides without a neighbour hold the look point; sides with one let it out, so the
// transition check can see it crossed.
TEST_P(LookPointClamping, HoldsOnlyTheSidesWithoutANeighbour) {
  const ClampCase& c = GetParam();
  SetNeighbours(c.Neighbours);
  EXPECT_TRUE(Near(area->GetClampLookPoint(c.Point), c.Clamped));
}

// Up is the high z side and Down the low one. With only Up open, (10, 0, 10) keeps z 10 while x is
// held at 4. The last argument puts each name into the test's name, so names must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, LookPointClamping,
    testing::Values(ClampCase{"InsideStays", None, {1, 0, -1}, {1, 0, -1}},
                    ClampCase{"FarCornerIsHeld", None, {10, 0, 10}, {4, 0, 2}},
                    ClampCase{"NearCornerIsHeld", None, {-10, 0, -10}, {-4, 0, -2}},
                    ClampCase{"HeightIsKept", None, {9, 3, 0}, {4, 3, 0}},
                    ClampCase{"UpNeighbourLetsZOut", Up, {10, 0, 10}, {4, 0, 10}},
                    ClampCase{"UpNeighbourStillHoldsTheNearSide", Up, {0, 0, -10}, {0, 0, -2}},
                    ClampCase{"DownNeighbourLetsZOut", Down, {0, 0, -10}, {0, 0, -10}},
                    ClampCase{"LeftNeighbourLetsXOut", Left, {-10, 0, 10}, {-10, 0, 2}},
                    ClampCase{"RightNeighbourLetsXOut", Right, {10, 0, -10}, {10, 0, -2}},
                    ClampCase{"RightNeighbourStillHoldsTheLeftSide", Right, {-10, 0, 0}, {-4, 0, 0}}),
    [](const testing::TestParamInfo<ClampCase>& p) { return p.param.Name; });

// The camera (60 degrees down, so its look point is 10 / tan 60 ahead of it at height 10)
// moves parallel to the ground until its look point is back at the bound.
TEST_F(AreaTest, ClampedPositionMovesTheCameraParallelToTheGround) {
  const glm::vec3 forward(0, -std::sqrt(3.0f) / 2.0f, 0.5f);
  const float ahead = 10.0f / std::tan(glm::radians(60.0f));
  // The look point is (10, 0, 5.77) and is held at (4, 0, 2). The camera shifts by the same (-6,
  // 0, -3.77), ending at z -3.77, which is 2 - ahead.
  EXPECT_TRUE(Near(area->GetClampPosition({10, 10, 0}, forward), {4, 10, 2 - ahead}));
  // Here the look point is (1, 0, -1), inside the bounds, so the position comes back unchanged.
  EXPECT_TRUE(Near(area->GetClampPosition({1, 10, -1 - ahead}, forward), {1, 10, -1 - ahead}));
  // Looking level there is no look point: nothing to clamp.
  EXPECT_TRUE(Near(area->GetClampPosition({50, 10, 50}, {0, 0, 1}), {50, 10, 50}));
}

// The first side crossed counts, in the order down, up, left, right.
TEST_F(AreaTest, TransitionNeighbourIsTheFirstSideCrossed) {
  SetNeighbours(Up | Down | Left | Right);
  // This point is past both down and right, and down wins. The result is compared by address, so
  // it must be the area's own neighbour entry and not a copy.
  EXPECT_EQ(area->TryGetAreaNeighbourForTransition({10, 0, -10}), &area->DownNeighbour());
  EXPECT_EQ(area->TryGetAreaNeighbourForTransition({-10, 0, 10}), &area->UpNeighbour());
  EXPECT_EQ(area->TryGetAreaNeighbourForTransition({-10, 0, 0}), &area->LeftNeighbour());
  EXPECT_EQ(area->TryGetAreaNeighbourForTransition({10, 0, 2}), &area->RightNeighbour());
  // A point exactly on two bounds has crossed neither, though every side has a neighbour.
  EXPECT_EQ(area->TryGetAreaNeighbourForTransition({4, 0, -2}), nullptr);
}

TEST_F(AreaTest, LockedAxesKeepTheirValueAndTheHeightAlwaysStays) {
  const glm::vec3 position(1, 2, 3);
  const glm::vec3 wanted(7, 8, 9);
  // The first flag locks x and the second z. A locked axis keeps the old value, as x stays 1
  // instead of 7, and y stays 2 in every combination.
  area->SetLocks(false, false);
  EXPECT_EQ(area->GetUpdatedPosition(position, wanted), glm::vec3(7, 2, 9));
  area->SetLocks(true, false);
  EXPECT_EQ(area->GetUpdatedPosition(position, wanted), glm::vec3(1, 2, 9));
  area->SetLocks(false, true);
  EXPECT_EQ(area->GetUpdatedPosition(position, wanted), glm::vec3(7, 2, 3));
  area->SetLocks(true, true);
  EXPECT_EQ(area->GetUpdatedPosition(position, wanted), position);
}

}  // namespace CameraMoveAreaTests
