/*
 * Checks where enemies stand and appear in a battle. The first test loads the five shipped
 * locations in turn and compares each formation, battle area and spawner with the places that the
 * location's waves ask for. The Formation tests build a small uneven grid by hand and cover what
 * the shipped scenes do not show: lookups outside the grid, destroyed places, a missing spawner
 * and the containers' one-pass enumeration. In both, a place is addressed by column first and
 * depth second.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <glm/geometric.hpp>

#include "Engine/Application.h"
#include "Engine/Assets/AssetRegistry.h"
#include "Engine/DI/Scope.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Battle/Data/BattleWavesInfo.h"
#include "Game/Battle/ViewController/BattleArea.h"
#include "Game/Battle/ViewController/EnemyPosition.h"
#include "Game/Battle/ViewController/EnemyPositionContainer.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/GameComponents.h"
#include "Game/Scopes/LocationScopeContext.h"
#include "Support/SceneFixture.h"

namespace BattleFieldTests {

using Game::Battle::ViewController::BattleArea;
using Game::Battle::ViewController::EnemyPosition;
using Game::Battle::ViewController::EnemyPositionContainer;

const std::filesystem::path Shipped = std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data";

// Compares by distance, so small rounding errors from the scene's transforms do not fail a test.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; }

// Every location's battle field: the scope hands out its formation and battle area; the
// formation has three columns of four places inside the area, the spawner stands behind them
// (inside the area too, so enemies spawned mid-fight are seen at once), and every row of that
// location's waves in the shipped table has a place.
TEST(BattleField, EveryLocationHasAFormationForItsWaves) {
  // Declared before the application, so the directory is removed only after the application that
  // uses it is gone.
  TestSupport::TempDir data;
  Engine::Application app(TestSupport::SettingsFor(Shipped, data.Path()));
  // Comes before the first load, since the balance asset and the scenes are made of the game's own
  // types.
  Game::RegisterGameTypes(app);
  auto* balance = dynamic_cast<Game::Core::Controller::Balance*>(app.Assets().Load("Balance", nullptr).Value);
  ASSERT_NE(balance, nullptr);
  const auto* waves = balance->Get<Game::Battle::Data::BattleWavesInfo>();
  ASSERT_NE(waves, nullptr);
  // Fatal, because the loop below indexes this list for locations 1 to 5.
  ASSERT_EQ(waves->LocationWaves().size(), 5u);

  for (int location = 1; location <= 5; ++location) {
    const std::string name = "Location_" + std::to_string(location);
    const Engine::SceneLoadResult loaded = app.Scenes().LoadSceneNow(name);
    ASSERT_TRUE(loaded.Loaded) << name;
    EXPECT_TRUE(loaded.Problems.empty()) << name << testing::PrintToString(loaded.Problems);
    auto* context = app.Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>();
    ASSERT_NE(context, nullptr) << name;
    auto* container = context->GetScope()->TryResolve<EnemyPositionContainer>();
    ASSERT_NE(container, nullptr) << name;
    // The scope and the scene context must hand out the same object, not two formations.
    EXPECT_EQ(container, context->EnemyPositions()) << name;
    auto* area = context->GetScope()->TryResolve<BattleArea>();
    ASSERT_NE(area, nullptr) << name;

    const EnemyPositionContainer::Row& rows = container->Rows();
    ASSERT_EQ(rows.Count(), 3) << name;
    for (int x = 0; x < rows.Count(); ++x) {
      ASSERT_EQ(rows[x].Count(), 4) << name << " column " << x;
      // Columns are 3 apart from x = -3 and places 2 apart from z = 48, so the last place, column
      // 2 and depth 3, lies at x = 3, z = 54.
      for (int y = 0; y < rows[x].Count(); ++y) {
        glm::vec3 slot;
        ASSERT_TRUE(container->TryGetPosition(x, y, slot)) << name << " " << x << "," << y;
        // Columns left to right, places from the front (nearest the units) backwards.
        EXPECT_TRUE(Near(slot, glm::vec3(-3.0f + 3.0f * x, 0, 48.0f + 2.0f * y))) << name << " " << x << "," << y;
        EXPECT_TRUE(area->IsPositionInArea(slot)) << name << " " << x << "," << y;
      }
    }
    const glm::vec3 spawn = container->SpawnPosition();
    // 54 is the depth of the rearmost place, 48 + 2 * 3, so the spawner has to stand behind the
    // whole formation.
    EXPECT_GT(spawn.z, 54.0f) << name;
    EXPECT_TRUE(area->IsPositionInArea(spawn)) << name << ": enemies join a fight from the spawner";

    // Locations count from 1 and the list from 0, so location 5 reads entry 4.
    for (const auto& wave : waves->LocationWaves()[static_cast<std::size_t>(location - 1)].Waves) {
      for (const auto& entry : wave.Entities) {
        glm::vec3 slot;
        // An entry names its place by column and depth; an entry outside the grid would leave that
        // enemy without a position.
        EXPECT_TRUE(container->TryGetPosition(entry.X, entry.Y, slot))
            << name << " wave " << wave.Index << " " << entry.Id.Collection << " at " << entry.X << "," << entry.Y;
      }
    }
  }
}

// Two columns of unequal length, with 2 and 3 places, so that a lookup must use the length of the
// chosen column. The place at column x and depth y stands at (x, 0, 10 + y), which lets a test
// work out the expected position from the indices.
class Formation : public testing::Test {
 protected:
  Formation() {
    Engine::GameObject& root = app.Scenes().CreateGameObject("Enemy Positions");
    container = &root.AddComponent<EnemyPositionContainer>();
    for (int x = 0; x < 2; ++x) {
      EnemyPositionContainer::Column column;
      for (int y = 0; y < 2 + x; ++y) {
        Engine::GameObject& slot = app.Scenes().CreateGameObject("Slot", &root.GetTransform());
        slot.GetTransform().SetPosition(glm::vec3(x, 0, 10 + y));
        column.List().emplace_back(&slot.AddComponent<EnemyPosition>());
      }
      container->Rows().List().push_back(std::move(column));
    }
  }

  // Default settings are enough, since the objects are created in code and no shipped scene is
  // loaded.
  Engine::Application app{Engine::ApplicationSettings{}};
  EnemyPositionContainer* container = nullptr;
};

TEST_F(Formation, ASlotOutsideTheFormationIsRefused) {
  struct Case {
    int X;
    int Y;
    bool Found;
  };
  // Column 0 has places 0..1, column 1 places 0..2.
  const Case cases[] = {{0, 0, true}, {1, 2, true}, {0, 2, false}, {-1, 0, false},
                        {2, 0, false}, {0, -1, false}, {1, 3, false}};
  for (const Case& each : cases) {
    // No place of the formation has this value, so a refused lookup that wrote to the position
    // would be noticed.
    glm::vec3 slot{-7.0f};
    EXPECT_EQ(container->TryGetPosition(each.X, each.Y, slot), each.Found) << each.X << "," << each.Y;
    if (each.Found) {
      EXPECT_TRUE(Near(slot, glm::vec3(each.X, 0, 10 + each.Y))) << each.X << "," << each.Y;
    } else {
      EXPECT_TRUE(Near(slot, glm::vec3(-7.0f))) << "a refused lookup leaves the position alone";
    }
  }
}

TEST_F(Formation, AGoneSlotAndAMissingSpawner) {
  Engine::GameObject& slot = container->Rows()[1][0]->GetGameObject();
  // No frame is run after this, so the lookup has to refuse a destroyed place at once.
  Engine::Object::Destroy(&slot);
  glm::vec3 position;
  EXPECT_FALSE(container->TryGetPosition(1, 0, position));
  // The gone place keeps its index: the next one is still found at depth 1 and does not move up.
  EXPECT_TRUE(container->TryGetPosition(1, 1, position));

  // Without a spawner enemies appear at the container itself.
  container->GetTransform().SetPosition(glm::vec3(1, 2, 3));
  EXPECT_TRUE(Near(container->SpawnPosition(), glm::vec3(1, 2, 3)));
  Engine::GameObject& spawner = app.Scenes().CreateGameObject("Enemy Spawner");
  spawner.GetTransform().SetPosition(glm::vec3(0, 0, 20));
  // Once a spawner is set, its position replaces that of the container.
  container->SetEnemySpawner(&spawner.GetTransform());
  EXPECT_TRUE(Near(container->SpawnPosition(), glm::vec3(0, 0, 20)));
}

TEST_F(Formation, TheEnumeratorsWalkOncePerReset) {
  EnemyPositionContainer::Row& rows = container->Rows();
  int columns = 0;
  while (rows.MoveNext()) ++columns;
  EXPECT_EQ(columns, 2);
  // The cursor stays at the end after a full walk until Reset puts it back before the first
  // column.
  EXPECT_FALSE(rows.MoveNext()) << "one pass only";
  rows.Reset();
  ASSERT_TRUE(rows.MoveNext());
  // The first MoveNext after Reset lands on column 0, which has 2 places.
  EXPECT_EQ(rows.Current().Count(), 2);

  EnemyPositionContainer::Column& column = rows[1];
  std::vector<float> depths;
  while (column.MoveNext()) depths.push_back(column.Current()->Position().z);
  // Column 1 holds three places, at depths 10 + 0, 10 + 1 and 10 + 2, walked front to back.
  EXPECT_EQ(depths, (std::vector<float>{10, 11, 12}));
  column.Reset();
  ASSERT_TRUE(column.MoveNext());
  EXPECT_FLOAT_EQ(column.Current()->Position().z, 10);

  int slots = 0;
  // The range loop does not depend on the MoveNext cursor, which still stands on the first column
  // here; it visits both columns and counts 2 + 3 = 5.
  for (const EnemyPositionContainer::Column& each : rows) slots += each.Count();
  EXPECT_EQ(slots, 5);
}

}  // namespace BattleFieldTests
