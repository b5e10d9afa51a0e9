/*
 * Checks that the merge grid of the booted location can be seen, hit and used through its real
 * camera. The fixture boots the location, takes the unit and camera controllers from its scope and
 * switches to the merge area before a test body runs. The tests then project cell centres to
 * screen points and give them to the event system, either as a direct raycast or as mouse input
 * that is followed by an application step. Cells, ground and camera therefore have to agree with
 * one another.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "Engine/Camera/Camera.h"
#include "Engine/Camera/Screen.h"
#include "Engine/Input/EventSystem.h"
#include "Engine/Input/InputState.h"
#include "Engine/Rendering/Visual.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/UnitStateMachine.h"
#include "Game/Camera/Controller/CameraMoveController.h"
#include "Game/Merge/Controller/MergeGridUnitsController.h"
#include "Game/Merge/ViewController/MergeCell.h"
#include "Game/Merge/ViewController/MergeDragViewController.h"
#include "Game/Merge/ViewController/MergeGridViewController.h"
#include "Game/Economy/BootedLocation.h"

namespace LocationMergeAreaTests {

using Game::Battle::ViewController::BattleEntity;
using Game::Merge::Controller::MergeGridUnitsController;
using Game::Merge::ViewController::MergeCell;

// The shipped Location_1 seen from the merge area: its grid, its ground and the real camera.
class LocationMergeArea : public EconomyTesting::BootedLocation {
 protected:
  void SetUp() override {
    BootedLocation::SetUp();
    // A fatal assertion in the base SetUp leaves only that function, so without this check the
    // next line could use a location that never booted.
    if (HasFatalFailure()) return;
    units = location->GetScope()->TryResolve<MergeGridUnitsController>();
    cameraMoves = location->GetScope()->TryResolve<Game::Camera::Controller::CameraMoveController>();
    ASSERT_NE(units, nullptr);
    ASSERT_NE(cameraMoves, nullptr);
    ASSERT_NE(units->MergeGrid(), nullptr);
    cameraMoves->TryDirectTransitionToArea(Game::Camera::Data::CameraMoveAreaType::Merge);
    // Time has to pass before the camera is used: the tests project points through it, and one of
    // them compares its position exactly.
    Run(1.5f);
    camera = location->LocationCamera();
    ASSERT_NE(camera, nullptr);
  }

  glm::vec2 ScreenPoint(const glm::vec3& world) const {
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }

  // A bare unit (no template ships yet): its kind, level and state machine are all the grid reads.
  BattleEntity& MakeUnit() {
    Engine::GameObject& object = app.Scenes().CreateGameObject("Spider_1");
    object.AddComponent<Engine::Rendering::Visual>();
    auto& unit = object.AddComponent<BattleEntity>();
    object.AddComponent<Game::Battle::ViewController::UnitStateMachine>();
    unit.Init(Game::Battle::ViewController::EntityType::Spider, 1);
    return unit;
  }

  MergeGridUnitsController* units = nullptr;
  Game::Camera::Controller::CameraMoveController* cameraMoves = nullptr;
  Engine::Camera* camera = nullptr;
};

TEST_F(LocationMergeArea, EveryCellIsOnScreenAboveTheDragGround) {
  const auto& cells = units->MergeGrid()->Cells();
  ASSERT_EQ(cells.size(), 15u);
  Engine::EventSystem& events = app.GetEventSystem();
  std::vector<Engine::RaycastResult> hits;
  for (const MergeCell* cell : cells) {
    const glm::vec2 point = ScreenPoint(cell->CellWorldPosition);
    EXPECT_GT(point.x, 0) << cell->X << "," << cell->Z;
    EXPECT_LT(point.x, Engine::Screen::DefaultWidth) << cell->X << "," << cell->Z;
    EXPECT_GT(point.y, 0) << cell->X << "," << cell->Z;
    EXPECT_LT(point.y, Engine::Screen::DefaultHeight) << cell->X << "," << cell->Z;
    Engine::PointerEventData pointer;
    pointer.Position = point;
    events.RaycastAll(pointer, hits);
    ASSERT_FALSE(hits.empty()) << cell->X << "," << cell->Z;
    // Nothing above the ground there (no panel of the UI): the drag controller is what is hit.
    ASSERT_NE(hits.front().Object.Get(), nullptr);
    EXPECT_NE(hits.front().Object->GetComponent<Game::Merge::ViewController::MergeDragViewController>(), nullptr)
        << cell->X << "," << cell->Z;
    // The ray through the projected centre must land back on that centre within 0.01 units, so the
    // ground has to lie at the height of the cells as well as under them.
    EXPECT_NEAR(glm::distance(hits.front().WorldPosition, cell->CellWorldPosition), 0.0f, 0.01f);
  }
}

// One whole drag by mouse. Each change of the input is followed by a step, so press, movement and
// release are seen in separate frames, and the camera lock is checked while the button is still
// down.
TEST_F(LocationMergeArea, DraggingAUnitMovesItAndLeavesTheCameraWhereItIs) {
  Game::Merge::ViewController::MergeGridViewController& grid = *units->MergeGrid();
  BattleEntity& unit = MakeUnit();
  ASSERT_TRUE(units->TryPutNewUnitIntoCell(*grid.GetCell(2, 2), unit));
  const glm::vec3 cameraAt = camera->GetTransform().Position();
  Engine::InputState& input = app.GetInput();
  input.SetMousePosition(ScreenPoint(grid.GetCell(2, 2)->CellWorldPosition));
  input.PressMouseButton(0);
  app.Step(Frame);
  EXPECT_TRUE(cameraMoves->IsCameraLocked());
  const glm::vec3 from = grid.GetCell(2, 2)->CellWorldPosition;
  const glm::vec3 to = grid.GetCell(0, 0)->CellWorldPosition;
  for (int step = 1; step <= 10; ++step) {
    // Step 5 lies halfway between the two cells and step 10 exactly on the target centre, so the
    // release happens over (0, 0).
    input.SetMousePosition(ScreenPoint(from + (to - from) * (static_cast<float>(step) / 10.0f)));
    app.Step(Frame);
  }
  input.ReleaseMouseButton(0);
  app.Step(Frame);
  EXPECT_EQ(grid.GetCell(0, 0)->CellObject(), &unit);
  EXPECT_TRUE(grid.GetCell(2, 2)->IsFree());
  EXPECT_FALSE(cameraMoves->IsCameraLocked());
  // The comparison is exact on purpose: the pointer crosses the grid, and even a small camera pan
  // would show here.
  EXPECT_EQ(camera->GetTransform().Position(), cameraAt);
  EXPECT_EQ(units->UnitsCount().Value(), 1);
  EXPECT_TRUE(log->Errors().empty());
}

}  // namespace LocationMergeAreaTests
