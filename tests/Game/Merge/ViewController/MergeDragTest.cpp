/*
 * Drives the merge drag from mouse input to its effects on cells, units, highlights, counters and
 * the camera lock. The fixture builds a small scene whose ground receives the pointer, and the
 * helpers turn world points into mouse positions and step one frame after each change. The tests
 * place units with Put, drag them, and then read the state back from the grid and the two
 * controllers. A separate test follows the tilt of a creature as the camera area and the battle
 * flag change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/Camera/Camera.h"
#include "Engine/Input/InputState.h"
#include "Engine/Math/Euler.h"
#include "Engine/Physics/PhysicsRaycaster.h"
#include "Engine/Physics/PlaneCollider.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Battle/ViewController/UnitStateMachine.h"
#include "Game/Camera/Controller/CameraMoveController.h"
#include "Game/Camera/ViewController/CameraMoveArea.h"
#include "Game/Merge/Controller/MergeGridUnitsController.h"
#include "Game/Merge/View/CreatureEntityBehaviour.h"
#include "Game/Merge/ViewController/MergeCell.h"
#include "Game/Merge/ViewController/MergeDragViewController.h"
#include "Game/Merge/ViewController/MergeGridViewController.h"
#include "Quillfern/Persistence/SlotBase.h"
#include "Support/BattleHarness.h"

namespace MergeDragTests {

using Game::Battle::ViewController::BattleEntity;
using Game::Battle::ViewController::EntityType;
using Game::Battle::ViewController::UnitStateMachine;
using Game::Camera::Controller::CameraMoveController;
using Game::Merge::Controller::MergeGridUnitsController;
using Game::Merge::ViewController::MergeCell;
using Game::Merge::ViewController::MergeDragViewController;
using Game::Merge::ViewController::MergeGridViewController;

// Reads the whole file into a string. A file that can't be opened raises no error here and gives
// an empty string.
std::string ShippedText(const std::string& relative) {
  std::ifstream in(std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data" / relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A 5 x 3 grid of 2-unit cells at the origin (centres x -4 .. 4, z -2 .. 2) on a ground of
// 14 x 10 that carries the drag controller, seen straight down by a camera 20 up; the player's
// pointer is the mouse, through the application's event system.
class MergeDrag : public testing::Test {
 protected:
  // Builds the scene from the bottom up: templates and unit kinds first, then the camera, the grid
  // with its unit controller, and last the ground with the drag controller, which needs pointers
  // to all of those. The closing step gives the scene one frame before a test touches it.
  MergeDrag() {
    battle.content.Write("templates/Merge/MergeCellHighlight.json",
                         ShippedText("templates/Merge/MergeCellHighlight.json"));
    for (int level = 1; level <= 2; ++level) battle.Define(Spec(EntityType::Spider, level));
    battle.Define(Spec(EntityType::Slime, 1));
    battle.balance.SetTables({&battle.entitiesInfo, &battle.objects});

    Engine::GameObject& cameraObject = battle.app.Scenes().CreateGameObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 20, 0});
    // A turn of 90 degrees about x points the camera down at the ground, so a point on the ground
    // projects to one screen position and a ray through that position leads back to it.
    cameraObject.GetTransform().SetRotation(Engine::EulerToQuat({90, 0, 0}));
    camera = &cameraObject.AddComponent<Engine::Camera>();
    cameraObject.AddComponent<Engine::PhysicsRaycaster>();
    cameraMoves = std::make_unique<CameraMoveController>(camera);

    grid = &battle.app.Scenes().CreateGameObject("Grid").AddComponent<MergeGridViewController>();
    grid->SetSize(5, 3, {2, 2});
    MergeGridUnitsController::Services services;
    services.BattleEntityController = battle.controller;
    services.Balance = &battle.balance;
    services.BattleSlot = slot.get();
    services.MergeGrid = grid;
    units = std::make_unique<MergeGridUnitsController>(std::move(services));
    units->Start();

    Engine::GameObject& groundObject = battle.app.Scenes().CreateGameObject("Ground");
    groundObject.AddComponent<Engine::PlaneCollider>().SetSize({14, 10});
    drag = &groundObject.AddComponent<MergeDragViewController>();
    drag->SetServices(units.get(), grid, cameraMoves.get());
    drag->OnMergedEvent().Add([this] { ++merges; });
    battle.Step();
  }

  static TestSupport::BattleHarness::EntityKind Spec(EntityType type, int level) {
    return TestSupport::BattleHarness::EntityKind(type, level);
  }

  // Spawns a unit and enters it through the unit controller, so both counters include it. The
  // checks are EXPECT because the fatal ASSERT macros work only in functions that return void. The
  // target cell must be free.
  BattleEntity& Put(int x, int z, EntityType type = EntityType::Spider, int level = 1) {
    BattleEntity* unit = battle.Spawn(type, level, {});
    EXPECT_NE(unit, nullptr);
    EXPECT_TRUE(units->TryPutNewUnitIntoCell(*grid->GetCell(x, z), *unit));
    return *unit;
  }
  BattleEntity* At(int x, int z) const { return grid->GetCell(x, z)->CellObject(); }
  glm::vec3 Centre(int x, int z) const { return grid->GetCell(x, z)->CellWorldPosition; }

  // Moves the mouse only; the scene reacts when the next frame is stepped.
  void PointAt(const glm::vec3& world) {
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    battle.app.GetInput().SetMousePosition({screen.x, screen.y});
  }
  // Leaves lastPoint alone, so a test that calls MoveTo after Press must set lastPoint itself, as
  // DragFromTo does.
  void Press(const glm::vec3& world) {
    PointAt(world);
    battle.app.GetInput().PressMouseButton(0);
    battle.Step();
  }
  // Through a few points on the way, one frame each.
  void MoveTo(const glm::vec3& world) {
    const glm::vec3 from = lastPoint;
    for (int step = 1; step <= 4; ++step) {
      // Quarter steps from the last point, ending exactly on the target. The drag is thus seen
      // over the cells in between and doesn't jump to its end.
      PointAt(from + (world - from) * (static_cast<float>(step) / 4.0f));
      battle.Step();
    }
    lastPoint = world;
  }
  void Release() {
    battle.app.GetInput().ReleaseMouseButton(0);
    battle.Step();
  }
  void DragFromTo(const glm::vec3& from, const glm::vec3& to) {
    Press(from);
    lastPoint = from;
    MoveTo(to);
    Release();
  }
  // One flag per cell in the order of Cells(), which runs through z before x: in this grid cell
  // (x, z) has index 3x + z, so (4, 0) is entry 12.
  std::vector<bool> Highlights() const {
    std::vector<bool> shown;
    for (const MergeCell* cell : grid->Cells()) shown.push_back(cell->CellHighlightObject.Get()->ActiveSelf());
    return shown;
  }
  bool AnyHighlight() const {
    for (bool shown : Highlights()) {
      if (shown) return true;
    }
    return false;
  }
  // Units now on the grid first, units spawned so far second. They part at a merge, which lowers
  // the first and keeps the second.
  std::pair<int, int> Counters() const {
    return {units->UnitsCount().Value(), units->SpawnedUnitsCount().Value()};
  }

  // Members are destroyed in reverse order, so the two controllers end while the slot, the camera
  // and the grid they were given still exist. That makes battle, which holds the application, the
  // one to declare first.
  TestSupport::BattleHarness battle;
  std::unique_ptr<Game::Battle::Data::BattleSlot> slot = Quillfern::Persistence::MakeSlot<Game::Battle::Data::BattleSlot>();
  Engine::Camera* camera = nullptr;
  std::unique_ptr<CameraMoveController> cameraMoves;
  MergeGridViewController* grid = nullptr;
  std::unique_ptr<MergeGridUnitsController> units;
  MergeDragViewController* drag = nullptr;
  glm::vec3 lastPoint{0.0f};
  int merges = 0;
};

TEST_F(MergeDrag, APressCarriesTheUnitAndAReleaseOnTheSameSpotPutsItBack) {
  BattleEntity& unit = Put(2, 1);
  Put(0, 0);                        // same kind and level: lit up while carrying
  Put(4, 0, EntityType::Spider, 2);  // another level: not lit
  // The cell reaches 1 unit from its centre to each side, so this spot is inside it but clearly
  // off centre. That tells a unit that follows the pointer from one that stays at the centre.
  const glm::vec3 spot = Centre(2, 1) + glm::vec3(0.4f, 0, 0.3f);
  Press(spot);
  EXPECT_EQ(drag->DraggedUnit(), &unit);
  EXPECT_TRUE(grid->GetCell(2, 1)->IsFree());
  EXPECT_TRUE(unit.GetComponent<UnitStateMachine>()->EntityDragged);
  EXPECT_TRUE(cameraMoves->IsCameraLocked());
  // The centre of (2, 1) is the origin, so the carried unit should hang at about (0.4, 0.7, 0.3):
  // under the pointer and 0.7 above the ground.
  EXPECT_NEAR(glm::distance(unit.GetTransform().Position(), spot + glm::vec3(0, 0.7f, 0)), 0.0f, 0.05f);
  std::vector<bool> lit(grid->Cells().size(), false);
  lit[0] = true;  // cell (0, 0)
  // Comparing the whole list also proves that the unit of level 2 and the cell just vacated stay
  // dark.
  EXPECT_EQ(Highlights(), lit);

  Release();
  EXPECT_EQ(drag->DraggedUnit(), nullptr);
  EXPECT_EQ(At(2, 1), &unit);
  EXPECT_EQ(unit.GetTransform().Position(), Centre(2, 1));
  EXPECT_FALSE(unit.GetComponent<UnitStateMachine>()->EntityDragged);
  EXPECT_FALSE(cameraMoves->IsCameraLocked());
  EXPECT_FALSE(AnyHighlight());
  // Picking a unit up and putting it back is neither a removal nor a spawn, so the three units
  // placed above are still counted once each.
  EXPECT_EQ(Counters(), std::make_pair(3, 3));
}

// Runs one drag from (1, 0) to (3, 2) for each kind of target. A free cell takes the unit, an
// equal unit merges into one of the next level, and a different kind or level sends the carried
// unit home.
TEST_F(MergeDrag, ReleasesOverCellsMoveMergeOrReturnTheUnit) {
  struct Case {
    const char* Name;
    EntityType TargetType;  // the unit in (3, 2); Unknown: the cell is free
    int TargetLevel;
    int EndLevel;  // of the unit in (3, 2) afterwards
    bool BackInOwnCell;
    int Merges;
    std::pair<int, int> Counters;
  };
  for (const Case& c : {Case{"a free cell", EntityType::Unknown, 0, 1, false, 0, {1, 1}},
                        Case{"an equal unit", EntityType::Spider, 1, 2, false, 1, {1, 2}},
                        Case{"another kind", EntityType::Slime, 1, 1, true, 0, {2, 2}},
                        Case{"another level", EntityType::Spider, 2, 2, true, 0, {2, 2}}}) {
    merges = 0;
    BattleEntity& carried = Put(1, 0);
    if (c.TargetType != EntityType::Unknown) Put(3, 2, c.TargetType, c.TargetLevel);
    // The release point is (1.5, 0, 2.5), half a unit off the centre (2, 0, 2) on both axes. It
    // still lies in the cell, which spans 1 to 3 in x and in z, so the drop needs no exact aim.
    DragFromTo(Centre(1, 0), Centre(3, 2) + glm::vec3(-0.5f, 0, 0.5f));
    ASSERT_NE(At(3, 2), nullptr) << c.Name;
    EXPECT_EQ(At(3, 2)->Level(), c.EndLevel) << c.Name;
    // The two checks belong together: the old cell must hold the carried unit itself or nothing,
    // and a different unit there fails in either case.
    EXPECT_EQ(At(1, 0) == &carried, c.BackInOwnCell) << c.Name;
    EXPECT_EQ(At(1, 0) == nullptr, !c.BackInOwnCell) << c.Name;
    EXPECT_EQ(merges, c.Merges) << c.Name;
    // For the equal unit two were spawned and one remains, hence {1, 2}. The refused drops keep
    // both units, hence {2, 2}.
    EXPECT_EQ(Counters(), c.Counters) << c.Name;
    EXPECT_EQ(drag->DraggedUnit(), nullptr) << c.Name;
    EXPECT_FALSE(cameraMoves->IsCameraLocked()) << c.Name;
    EXPECT_FALSE(AnyHighlight()) << c.Name;
    // The cases share one fixture, so the grid is emptied and the counters are set back before the
    // next one; otherwise its Put calls would meet occupied cells and its expected counts would be
    // too low.
    for (BattleEntity* unit : units->GetUnits()) battle.controller->DespawnEntity(*unit);
    units->ResetUnitsCount();
    battle.Step();
  }
}

TEST_F(MergeDrag, LeavingTheGroundDropsTheUnitBackAtOnce) {
  BattleEntity& unit = Put(2, 2);
  Press(Centre(2, 2));
  lastPoint = Centre(2, 2);
  // From z 2 the four frames go to z 3.25, 4.5, 5.75 and 7, so the third one is the first off the
  // ground. The button is still down when the checks below run, which shows that the return
  // doesn't wait for a release.
  MoveTo({0, 0, 7});  // past the ground's far edge at z 5
  EXPECT_EQ(drag->DraggedUnit(), nullptr);
  EXPECT_EQ(At(2, 2), &unit);
  EXPECT_EQ(unit.GetTransform().Position(), Centre(2, 2));
  EXPECT_FALSE(cameraMoves->IsCameraLocked());
  // Coming back and letting go changes nothing more.
  MoveTo(Centre(0, 0));
  // The button was held on the whole way back, so this proves that crossing the ground again
  // doesn't resume the carry and that the release drops nothing into (0, 0).
  Release();
  EXPECT_EQ(At(2, 2), &unit);
  EXPECT_TRUE(grid->GetCell(0, 0)->IsFree());
}

TEST_F(MergeDrag, AReleaseOffTheGridReturnsTheUnitToItsCell) {
  BattleEntity& unit = Put(0, 1);
  // The last row ends at z 3 and the ground at z 5, so z 4.5 is still hit by the pointer but
  // belongs to no cell. Unlike leaving the ground, it is the release that ends this carry.
  DragFromTo(Centre(0, 1), {0, 0, 4.5f});  // on the ground, beyond the grid's rows
  EXPECT_EQ(At(0, 1), &unit);
  EXPECT_EQ(drag->DraggedUnit(), nullptr);
  EXPECT_FALSE(cameraMoves->IsCameraLocked());
}

TEST_F(MergeDrag, AUnitInBattleStaysButItsCellIsRemembered) {
  BattleEntity& unit = Put(2, 0);
  // Set before the press, because the press decides whether a unit may be picked up.
  unit.GetComponent<UnitStateMachine>()->EntityInBattle = true;
  Press(Centre(2, 0));
  EXPECT_EQ(drag->DraggedUnit(), nullptr);
  // The cell is stored even though no carry starts, so a set UnitCell doesn't mean that a unit is
  // being dragged.
  EXPECT_EQ(drag->UnitCell(), grid->GetCell(2, 0));
  EXPECT_FALSE(cameraMoves->IsCameraLocked());
  Release();
  EXPECT_EQ(At(2, 0), &unit);
}

TEST_F(MergeDrag, ACarriedUnitThatIsDespawnedEndsTheCarryAtTheRelease) {
  // An equal unit elsewhere, so that a highlight is lit during the carry and its removal can be
  // checked.
  Put(3, 1);
  BattleEntity& carried = Put(1, 1);
  Press(Centre(1, 1));
  ASSERT_EQ(drag->DraggedUnit(), &carried);
  ASSERT_TRUE(AnyHighlight());
  // The unit goes while the controller is still carrying it. After this line the test doesn't
  // touch the reference again and checks only the controllers and the grid.
  battle.controller->DespawnEntity(carried);
  Release();
  EXPECT_EQ(drag->DraggedUnit(), nullptr);
  EXPECT_FALSE(cameraMoves->IsCameraLocked());
  EXPECT_FALSE(AnyHighlight());
  // The cell was emptied at the press, and with the unit gone there is nothing to put back.
  EXPECT_TRUE(grid->GetCell(1, 1)->IsFree());
}

// The creature tilt follows the camera's area, and in battle stands upright.
TEST(CreatureTilt, LeansTowardsTheCameraOnlyOverTheMergeGrid) {
  TestSupport::BattleHarness battle;
  TestSupport::BattleHarness::EntityKind spec(EntityType::Spider);
  spec.Animated();  // gives the unit a "Model" child
  spec.ExtraComponents = R"({"type": "CreatureEntityBehaviour", "rotatableTransform": "Model:Transform"})";
  battle.Define(spec);
  Engine::GameObject& areas = battle.app.Scenes().CreateGameObject("Areas");
  auto& merge = areas.CreateChild("Merge").AddComponent<Game::Camera::ViewController::CameraMoveArea>();
  merge.SetAreaType(Game::Camera::Data::CameraMoveAreaType::Merge);
  Engine::GameObject& cameraObject = battle.app.Scenes().CreateGameObject("Camera");
  auto& camera = cameraObject.AddComponent<Engine::Camera>();
  CameraMoveController moves(&camera);
  // The merge area is already current when the tilt receives the controller below, and the test
  // raises no event before it checks IsMerge.
  moves.SetCurrentCameraMoveArea(&merge);

  BattleEntity* unit = battle.Spawn(EntityType::Spider, 1, {});
  ASSERT_NE(unit, nullptr);
  auto* tilt = unit->GetComponent<Game::Merge::View::CreatureEntityBehaviour>();
  ASSERT_NE(tilt, nullptr);
  tilt->SetCameraMoveController(&moves);
  ASSERT_NE(tilt->RotatableTransform(), nullptr);
  const glm::quat leaning = Engine::EulerToQuat({-30, 0, 0});
  const glm::quat upright{1, 0, 0, 0};
  // The absolute dot product is 1 for equal rotations, whichever sign the quaternions have. Above
  // 0.9999 the two are less than about 1.7 degrees apart, while upright against the lean of 30
  // degrees gives only about 0.966.
  auto facing = [&] { return std::abs(glm::dot(tilt->RotatableTransform()->LocalRotation(), leaning)); };

  battle.Run(1.0f);
  EXPECT_TRUE(tilt->IsMerge());
  EXPECT_GT(facing(), 0.9999f);
  // In battle it straightens up although the camera still shows the grid.
  unit->GetComponent<UnitStateMachine>()->EntityInBattle = true;
  battle.Run(1.0f);
  EXPECT_GT(std::abs(glm::dot(tilt->RotatableTransform()->LocalRotation(), upright)), 0.9999f);
  // Cleared first, so that only the change of area can keep the creature upright in the next
  // check.
  unit->GetComponent<UnitStateMachine>()->EntityInBattle = false;
  // Raises the event by hand while the controller's current area is left as it was, so the tilt
  // has to take the area from the event's argument.
  moves.OnCameraMoveAreaTypeChangedEvent().Invoke(Game::Camera::Data::CameraMoveAreaType::Battle);
  EXPECT_FALSE(tilt->IsMerge());
  battle.Run(1.0f);
  EXPECT_GT(std::abs(glm::dot(tilt->RotatableTransform()->LocalRotation(), upright)), 0.9999f);
  // A destroyed unit stops listening: raising the event afterwards reaches nobody.
  battle.controller->DespawnEntity(*unit);
  battle.Step();
  // The count proves that the tilt removed its own listener. The controller is a local declared
  // after the harness and is destroyed before it, so a unit must not stay tied to it.
  EXPECT_EQ(moves.OnCameraMoveAreaTypeChangedEvent().Count(), 0);
}

}  // namespace MergeDragTests
