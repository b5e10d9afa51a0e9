/*
 * Tests the merge grid without unit controller, camera or input: where its cells lie, in which
 * order free ones are offered, which cell a position belongs to, and how highlights behave. The
 * fixture starts an application on the shipped data, and its helpers make grids and bare units on
 * fresh scene objects. Most tests build a grid, fill some cells directly through
 * TryPutObjectIntoCell and compare what the grid then reports. Creation order matters throughout,
 * since it fixes the cell indices and decides ties on shared edges.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/GameComponents.h"
#include "Game/Merge/View/MergeCellHighlightView.h"
#include "Game/Merge/ViewController/MergeCell.h"
#include "Game/Merge/ViewController/MergeGridViewController.h"
#include "Support/SceneFixture.h"

namespace MergeGridTests {

using Game::Battle::ViewController::BattleEntity;
using Game::Battle::ViewController::EntityType;
using Game::Merge::ViewController::MergeCell;
using Game::Merge::ViewController::MergeGridViewController;
using Cells = std::vector<std::pair<int, int>>;

// A grid on its own object over the shipped content (for the highlight template).
class MergeGrid : public testing::Test {
 protected:
  // The settings take the path of the temporary directory, so data must be declared before app:
  // members are initialised in the order of their declaration, not of this list.
  MergeGrid() : app(TestSupport::SettingsFor(std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data", data.Path())) {
    Game::RegisterGameTypes(app);
  }
  // Quitting is raised here because the application and its scenes are still whole in the
  // destructor's body; the members are destroyed only afterwards.
  ~MergeGrid() override { app.Quitting.Invoke(); }

  // Position and size are set before CreateGrid, since each cell keeps its world position in a
  // field that depends on both.
  MergeGridViewController& MakeGrid(int width, int height, glm::vec2 cellSize = {2, 2}, glm::vec3 origin = {}) {
    Engine::GameObject& object = app.Scenes().CreateGameObject("Grid");
    object.GetTransform().SetPosition(origin);
    auto& grid = object.AddComponent<MergeGridViewController>();
    grid.SetSize(width, height, cellSize);
    grid.CreateGrid();
    return grid;
  }

  // A unit with kind and level but no state machine and no place in a cell; the caller puts it
  // into the grid if the test needs it there.
  BattleEntity& MakeUnit(EntityType type = EntityType::Spider, int level = 1) {
    auto& unit = app.Scenes().CreateGameObject("Unit").AddComponent<BattleEntity>();
    unit.Init(type, level);
    return unit;
  }

  // Walks FreeCells to its end and records the coordinates, so a whole visiting order can be
  // compared at once.
  static Cells FreeOrder(const MergeGridViewController& grid) {
    Cells order;
    for (MergeCell* cell : grid.FreeCells()) order.emplace_back(cell->X, cell->Z);
    return order;
  }

  TestSupport::TempDir data;
  Engine::Application app;
};

// A centre is the origin plus (index - (count - 1) / 2) times the cell size. For x = 0 of 4 that
// is 10 + (0 - 1.5) * 2 = 7; halving in whole numbers would give 8. For z = 0 of 3 it is 20 + (0 -
// 1) * 3 = 17.
TEST_F(MergeGrid, CellCentresAreHalvedInRealNumbersAroundTheGridObject) {
  MergeGridViewController& grid = MakeGrid(4, 3, {2, 3}, {10, 1, 20});
  struct Case {
    int X, Z;
    glm::vec3 Expected;
  };
  for (const Case& c : {Case{0, 0, {7, 1, 17}}, Case{1, 0, {9, 1, 17}}, Case{2, 1, {11, 1, 20}}, Case{3, 2, {13, 1, 23}}}) {
    EXPECT_EQ(grid.GetCellPosition(c.X, c.Z), c.Expected) << c.X << "," << c.Z;
    ASSERT_NE(grid.GetCell(c.X, c.Z), nullptr);
    EXPECT_EQ(grid.GetCell(c.X, c.Z)->CellWorldPosition, c.Expected);
  }
  // Coordinates past either end give null, so callers can test a neighbour without checking the
  // range first.
  EXPECT_EQ(grid.GetCell(4, 0), nullptr);
  EXPECT_EQ(grid.GetCell(0, -1), nullptr);
  // x-major creation order.
  ASSERT_EQ(grid.Cells().size(), 12u);
  // Index = x * height + z, so with a height of 3 entry 1 is (0, 1) and the second column starts
  // at entry 3.
  EXPECT_EQ(std::make_pair(grid.Cells()[1]->X, grid.Cells()[1]->Z), std::make_pair(0, 1));
  EXPECT_EQ(std::make_pair(grid.Cells()[3]->X, grid.Cells()[3]->Z), std::make_pair(1, 0));
}

// Rows go from the highest z down. Each row starts at width / 2 in whole numbers and then steps
// left and right in turn: a width of 5 gives 2, 1, 3, 0, 4. A width of 4 also starts at 2 and
// gives 2, 1, 3, 0, and an empty grid yields nothing.
TEST_F(MergeGrid, FreeCellsFillTheTopRowFromTheCentreOutwards) {
  struct Case {
    int Width, Height;
    Cells Expected;
  };
  for (const Case& c : {
           Case{5, 3, {{2, 2}, {1, 2}, {3, 2}, {0, 2}, {4, 2}, {2, 1}, {1, 1}, {3, 1}, {0, 1}, {4, 1},
                       {2, 0}, {1, 0}, {3, 0}, {0, 0}, {4, 0}}},
           // The centre of an even row is the right one of the middle two; x = 4 does not exist.
           Case{4, 2, {{2, 1}, {1, 1}, {3, 1}, {0, 1}, {2, 0}, {1, 0}, {3, 0}, {0, 0}}},
           Case{1, 2, {{0, 1}, {0, 0}}},
           Case{0, 0, {}},
       }) {
    EXPECT_EQ(FreeOrder(MakeGrid(c.Width, c.Height)), c.Expected) << c.Width << "x" << c.Height;
  }
}

// The full order would be 2, 1, 3, 0, 4. Cell 1 is filled beforehand and cell 0 during the visit
// to cell 2, which leaves 2, 3, 4. The walk must therefore test each cell on arrival and not work
// from a list made at the start.
TEST_F(MergeGrid, FreeCellsSkipOccupiedCellsAndLookEachCellUpWhenReached) {
  MergeGridViewController& grid = MakeGrid(5, 1);
  ASSERT_TRUE(grid.GetCell(1, 0)->TryPutObjectIntoCell(&MakeUnit()));
  Cells seen;
  for (MergeCell* cell : grid.FreeCells()) {
    seen.emplace_back(cell->X, cell->Z);
    // Filling a cell the walk has not reached yet hides it from the walk.
    if (cell->X == 2) {
      ASSERT_TRUE(grid.GetCell(0, 0)->TryPutObjectIntoCell(&MakeUnit()));
    }
  }
  EXPECT_EQ(seen, (Cells{{2, 0}, {3, 0}, {4, 0}}));
}

TEST_F(MergeGrid, APositionOnASharedEdgeBelongsToTheCellMadeFirst) {
  MergeGridViewController& grid = MakeGrid(2, 2, {2, 2});  // cells centred at x, z = -1 and 1
  struct Case {
    glm::vec3 Position;
    std::pair<int, int> Expected;  // (-1, -1): none
  };
  // Cell bounds include their edges, so a point on a shared edge fits several cells and the first
  // in creation order wins. At x = 0 both columns match and (0, 0) is returned; at x = 0.01 only
  // the second column does.
  for (const Case& c : {Case{{0, 0, -1}, {0, 0}},      // the edge of (0,0) and (1,0)
                        Case{{0.01f, 5, -1}, {1, 0}},  // y is ignored
                        Case{{-1, 0, 0}, {0, 0}},      // the edge of (0,0) and (0,1)
                        Case{{0, 0, 0}, {0, 0}},       // the corner of all four
                        Case{{2, 0, 2}, {1, 1}},       // the outer corner is inside
                        Case{{2.01f, 0, 2}, {-1, -1}}}) {
    const MergeCell* cell = grid.TryGetCellAtPosition(c.Position);
    // A null result becomes (-1, -1), which no cell can have, so hits and misses are compared in
    // the same way.
    const std::pair<int, int> found = cell != nullptr ? std::make_pair(cell->X, cell->Z) : std::make_pair(-1, -1);
    EXPECT_EQ(found, c.Expected) << c.Position.x << "," << c.Position.z;
  }
}

// Three occupied cells, of which one matches: the second differs in level and the third holds a
// unit that has been destroyed. The dragged unit itself stands in no cell.
TEST_F(MergeGrid, CellsWithSameEntitiesMatchKindAndLevelOfLiveUnits) {
  MergeGridViewController& grid = MakeGrid(3, 1);
  BattleEntity& dragged = MakeUnit(EntityType::Spider, 1);
  ASSERT_TRUE(grid.GetCell(0, 0)->TryPutObjectIntoCell(&MakeUnit(EntityType::Spider, 1)));
  ASSERT_TRUE(grid.GetCell(1, 0)->TryPutObjectIntoCell(&MakeUnit(EntityType::Spider, 2)));
  BattleEntity& gone = MakeUnit(EntityType::Spider, 1);
  ASSERT_TRUE(grid.GetCell(2, 0)->TryPutObjectIntoCell(&gone));
  // No frame is stepped after this, so the grid must ignore a destroyed unit at once and not only
  // after a later cleanup.
  Engine::Object::Destroy(&gone.GetGameObject());
  const std::vector<MergeCell*> same = grid.GetCellsWithSameEntities(dragged);
  ASSERT_EQ(same.size(), 1u);
  EXPECT_EQ(same[0], grid.GetCell(0, 0));
  // A destroyed unit leaves its cell free for the next one.
  EXPECT_TRUE(grid.GetCell(2, 0)->IsFree());
  EXPECT_TRUE(grid.GetCell(2, 0)->TryPutObjectIntoCell(&MakeUnit()));
  // The cell was filled on the line before, and an occupied cell refuses a second unit and reports
  // false.
  EXPECT_FALSE(grid.GetCell(2, 0)->TryPutObjectIntoCell(&MakeUnit()));
}

TEST_F(MergeGrid, EveryCellHasAHiddenPulsingHighlightAboveIt) {
  MergeGridViewController& grid = MakeGrid(2, 1, {2, 2}, {0, 1, 0});
  app.Step(1.0f / 60.0f);
  for (MergeCell* cell : grid.Cells()) {
    Engine::GameObject* highlight = cell->CellHighlightObject.Get();
    ASSERT_NE(highlight, nullptr);
    EXPECT_FALSE(highlight->ActiveSelf());
    // The grid stands at y = 1, so the markers are expected at y = 1.2, just above the cells.
    EXPECT_EQ(highlight->GetTransform().Position(), cell->CellWorldPosition + glm::vec3(0, 0.2f, 0));
    EXPECT_EQ(highlight->GetTransform().Parent(), &grid.GetTransform());
  }
  // Shown, the marker pulses from its smallest x and z scale to its largest in half a second
  // and back; hidden it stops; shown again it starts over.
  Engine::GameObject& highlight = *grid.Cells()[0]->CellHighlightObject.Get();
  auto* view = highlight.GetComponent<Game::Merge::View::MergeCellHighlightView>();
  ASSERT_NE(view, nullptr);
  ASSERT_LT(view->MinScale(), view->MaxScale());
  EXPECT_FLOAT_EQ(highlight.GetTransform().LocalScale().x, view->MinScale());
  highlight.SetActive(true);
  // 30 frames of 1/60 s make the half second of one rise. The frame times are summed in floating
  // point, hence the small tolerance in the checks that follow.
  for (int frame = 0; frame < 30; ++frame) app.Step(1.0f / 60.0f);
  EXPECT_NEAR(highlight.GetTransform().LocalScale().x, view->MaxScale(), 1e-4f);
  EXPECT_NEAR(highlight.GetTransform().LocalScale().z, view->MaxScale(), 1e-4f);
  EXPECT_FLOAT_EQ(highlight.GetTransform().LocalScale().y, 1.0f);
  // A quarter of a second more is half the way back in time. Only the bounds are checked, so the
  // test doesn't depend on the exact curve of the pulse.
  for (int frame = 0; frame < 15; ++frame) app.Step(1.0f / 60.0f);
  const float halfWayBack = highlight.GetTransform().LocalScale().x;
  EXPECT_GT(halfWayBack, view->MinScale());
  EXPECT_LT(halfWayBack, view->MaxScale());
  highlight.SetActive(false);
  for (int frame = 0; frame < 10; ++frame) app.Step(1.0f / 60.0f);
  // While hidden the scale stays at its last value; it isn't set back to the smallest one.
  EXPECT_FLOAT_EQ(highlight.GetTransform().LocalScale().x, halfWayBack);
  highlight.SetActive(true);
  app.Step(1.0f / 60.0f);
  EXPECT_LT(highlight.GetTransform().LocalScale().x, halfWayBack);
}

}  // namespace MergeGridTests
