#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Assets/AssetRegistry.h"
#include "Game/Battle/Data/BattleEntitiesInfo.h"
#include "Game/Battle/Data/BattleUnitsSpawnCountInfo.h"
#include "Game/Battle/Data/BattleWavesInfo.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Economy/Data/KeyValueItem.h"
#include "Game/Economy/Data/ResourcesInfo.h"
#include "Game/GameComponents.h"
#include "Game/Tycoon/Data/BuildingsInfo.h"
#include "Game/Tycoon/Data/WorkersInfo.h"
#include "Support/SceneFixture.h"

namespace ShippedTycoonTablesTests {

namespace fs = std::filesystem;
using Game::Economy::Data::KeyValueItem;
using Game::Tycoon::Data::BuildingInfo;
using Game::Tycoon::Data::BuildingsInfo;
using Game::Tycoon::Data::LevelInfo;
using Game::Tycoon::Data::WorkersInfo;

// The shipped balance, read as the game reads it; the tests check what the building and
// worker controllers rely on and what a player meets in the first minutes.
class ShippedTycoon : public testing::Test {
 protected:
  ShippedTycoon() : app(TestSupport::SettingsFor(fs::path(MERGECAMP_SOURCE_DIR) / "data", data.Path())), log(app.GetLogger()) {
    Game::RegisterGameTypes(app);
    balance = dynamic_cast<Game::Core::Controller::Balance*>(app.Assets().Load("Balance", nullptr).Value);
    catalogue = dynamic_cast<Game::Economy::Data::ResourcesInfo*>(app.Assets().Load("Resources", nullptr).Value);
    if (balance != nullptr) {
      buildings = balance->Get<BuildingsInfo>();
      workers = balance->Get<WorkersInfo>();
    }
  }

  // What the buildings of a location produce: the only resources its prices may ask for,
  // since the stock is emptied between locations.
  std::set<std::string> Products(int location) const {
    std::set<std::string> products;
    for (const auto& entry : buildings->LocationBuildings()) {
      if (entry.Location != location) continue;
      for (const auto& building : entry.Buildings) products.insert(building->Product);
    }
    return products;
  }

  void ExpectObtainable(const std::vector<KeyValueItem>& price, int location, const std::string& what) const {
    const std::set<std::string> products = Products(location);
    for (const KeyValueItem& item : price) {
      EXPECT_TRUE(products.contains(item.Id)) << what << " asks for " << item.Id << ", not made in location " << location;
      EXPECT_GT(item.Value, 0.0f) << what;
    }
  }

  TestSupport::TempDir data;
  Engine::Application app;
  TestSupport::LogCapture log;
  Game::Core::Controller::Balance* balance = nullptr;
  Game::Economy::Data::ResourcesInfo* catalogue = nullptr;
  BuildingsInfo* buildings = nullptr;
  WorkersInfo* workers = nullptr;
};

TEST_F(ShippedTycoon, FiveLocationsWithNewProductsAsPlayGoesOn) {
  ASSERT_NE(buildings, nullptr);
  ASSERT_NE(workers, nullptr);
  ASSERT_NE(catalogue, nullptr);
  EXPECT_TRUE(log.Errors().empty()) << testing::PrintToString(log.Errors());
  EXPECT_TRUE(log.Warnings().empty()) << testing::PrintToString(log.Warnings());

  const std::set<std::string> known{"coin", "wood", "potion", "book", "gem"};
  std::set<std::string> seen;
  ASSERT_EQ(buildings->LocationBuildings().size(), 5u);
  for (int location = 1; location <= 5; ++location) {
    SCOPED_TRACE(location);
    const auto& entry = buildings->LocationBuildings()[static_cast<std::size_t>(location - 1)];
    EXPECT_EQ(entry.Location, location);
    EXPECT_GE(entry.Buildings.size(), 2u);
    std::set<std::string> ids;
    for (const auto& building : entry.Buildings) {
      EXPECT_TRUE(ids.insert(building->Id).second) << "two buildings named " << building->Id;
      EXPECT_TRUE(known.contains(building->Product)) << building->Product;
      const Game::Economy::Data::ResourceInfo* resource = nullptr;
      EXPECT_TRUE(catalogue->TryGetResourceInfo(building->Product, resource)) << building->Product;
    }
    const std::set<std::string> products = Products(location);
    EXPECT_TRUE(products.contains("coin"));
    const std::size_t before = seen.size();
    seen.insert(products.begin(), products.end());
    if (location > 1 && location < 5) {
      EXPECT_GT(seen.size(), before) << "no new product";
    }
  }
  EXPECT_EQ(seen, known);
}

// Every record the building controller looks up is there: a purchase price (rank 0), a rank
// record for each rank-up, one level record per level from 0 to the last, each with a cycle
// that delivers something and a price to the next level.
TEST_F(ShippedTycoon, EveryBuildingHasTheRecordsItsControllerNeeds) {
  ASSERT_NE(buildings, nullptr);
  for (const auto& entry : buildings->LocationBuildings()) {
    for (const auto& building : entry.Buildings) {
      const std::string what = "location " + std::to_string(entry.Location) + " " + building->Id;
      SCOPED_TRACE(what);
      ASSERT_FALSE(building->Levels.empty());
      for (std::size_t i = 0; i < building->Levels.size(); ++i) {
        const LevelInfo& level = building->Levels[i];
        EXPECT_EQ(level.Level, static_cast<int>(i));
        EXPECT_GT(level.Amount, 0);
        EXPECT_GT(level.Time, 0);
        if (level.Level < building->GetLevelMax()) {
          EXPECT_FALSE(level.Price.empty()) << "level " << level.Level;
          ExpectObtainable(level.Price, entry.Location, what + " level " + std::to_string(level.Level));
        }
      }
      ASSERT_FALSE(building->Ranks.empty());
      EXPECT_EQ(building->Ranks[0].Rank, 0);
      EXPECT_EQ(building->Ranks[0].RankOnLevel, 0);
      int previousCap = -1;
      for (std::size_t i = 0; i < building->Ranks.size(); ++i) {
        const auto& rank = building->Ranks[i];
        EXPECT_EQ(rank.Rank, static_cast<int>(i));
        EXPECT_GT(rank.RankOnLevel, previousCap);
        EXPECT_LT(rank.RankOnLevel, building->GetLevelMax());
        previousCap = rank.RankOnLevel;
        EXPECT_FALSE(rank.Price.empty());
        ExpectObtainable(rank.Price, entry.Location, what + " rank " + std::to_string(rank.Rank));
      }
    }
  }
}

TEST_F(ShippedTycoon, NineWorkersPerLocationAtRisingPrices) {
  ASSERT_NE(workers, nullptr);
  ASSERT_EQ(workers->LocationWorkers().size(), 5u);
  for (const auto& entry : workers->LocationWorkers()) {
    SCOPED_TRACE(entry.Location);
    ASSERT_EQ(entry.Workers.size(), 9u);
    float previousCoins = 0;
    for (std::size_t i = 0; i < entry.Workers.size(); ++i) {
      const auto& worker = entry.Workers[i];
      EXPECT_EQ(worker.Index, static_cast<int>(i) + 1);
      const auto coin = std::find_if(worker.Price.begin(), worker.Price.end(),
                                     [](const KeyValueItem& item) { return item.Id == "coin"; });
      ASSERT_NE(coin, worker.Price.end()) << "worker " << worker.Index;
      EXPECT_GT(coin->Value, previousCoins) << "worker " << worker.Index;
      previousCoins = coin->Value;
      ExpectObtainable(worker.Price, entry.Location, "worker " + std::to_string(worker.Index));
    }
  }
}

// The tutorial hands over exactly the first building's purchase price and the first worker's
// price; from there one worker at the first building must pay for its first three upgrades
// within a few minutes of play.
TEST_F(ShippedTycoon, FirstUpgradesComeWithinMinutesOfTheTutorial) {
  ASSERT_NE(buildings, nullptr);
  const BuildingInfo& first = *buildings->LocationBuildings().front().Buildings.front();
  ASSERT_EQ(first.Product, "coin");
  ASSERT_EQ(first.Ranks.front().Price.size(), 1u);
  EXPECT_EQ(first.Ranks.front().Price[0].Id, "coin");
  double seconds = 0;
  for (int level = 0; level < 3; ++level) {
    const LevelInfo* info = nullptr;
    ASSERT_TRUE(first.TryGetLevelInfo(level, info));
    ASSERT_EQ(info->Price.size(), 1u);
    const double perSecond = static_cast<double>(info->Amount) / info->Time;
    seconds += info->Price[0].Value / perSecond;
  }
  EXPECT_LT(seconds, 180.0);
  EXPECT_GT(seconds, 30.0) << "upgrades should take some play, not come at once";
}

// The stock is emptied between locations and the tutorial runs only once, so from location 2 on
// the camp opens on battle rewards: the opening wave pays for the first building and the first
// worker; the first upgrades then come at the pace of location 1.
TEST_F(ShippedTycoon, LaterCampsOpenOnTheirFirstWavesRewards) {
  ASSERT_NE(buildings, nullptr);
  ASSERT_NE(workers, nullptr);
  auto* waves = balance->Get<Game::Battle::Data::BattleWavesInfo>();
  auto* entities = balance->Get<Game::Battle::Data::BattleEntitiesInfo>();
  ASSERT_TRUE(waves != nullptr && entities != nullptr);
  const auto coinsOf = [](const std::vector<KeyValueItem>& items) {
    double coins = 0;
    for (const KeyValueItem& item : items) coins += item.Id == "coin" ? item.Value : 0;
    return coins;
  };
  for (int location = 2; location <= 5; ++location) {
    SCOPED_TRACE(location);
    const auto& locationWaves = waves->LocationWaves().at(static_cast<std::size_t>(location - 1));
    ASSERT_EQ(locationWaves.Location, location);
    ASSERT_GE(locationWaves.Waves.size(), 2u);
    double reward[2] = {0, 0};
    for (std::size_t wave = 0; wave < 2; ++wave) {
      for (const auto& enemy : locationWaves.Waves[wave].Entities) {
        const auto* info = entities->FindInfo(enemy.Id.Collection, enemy.Id.Level);
        ASSERT_NE(info, nullptr) << enemy.Id.Collection;
        reward[wave] += coinsOf(info->Reward);
      }
    }
    const auto& entry = buildings->LocationBuildings().at(static_cast<std::size_t>(location - 1));
    const BuildingInfo& first = *entry.Buildings.front();
    ASSERT_EQ(first.Product, "coin");
    const double building = coinsOf(first.Ranks.front().Price);
    std::vector<KeyValueItem> worker;
    ASSERT_TRUE(workers->TryGetPrice(location, 1, worker));
    // The opening wave alone pays both: the next one is not won before the camp makes coins.
    EXPECT_LE(building + coinsOf(worker), reward[0]);
    EXPECT_LT(reward[0], reward[1]);
    // One worker earns the first upgrade in as many cycles as in location 1 (8), give or take.
    const LevelInfo* level0 = nullptr;
    ASSERT_TRUE(first.TryGetLevelInfo(0, level0));
    const double cycles = coinsOf(level0->Price) / level0->Amount;
    EXPECT_GT(cycles, 5.0);
    EXPECT_LT(cycles, 12.0);
  }
}

// The limits window sells spawn allowances for the same stock the camp fills: an allowance asking
// for a product the location does not make can never be bought, and the levels above it are
// out of reach.
TEST_F(ShippedTycoon, SpawnAllowancesAskOnlyForTheLocationsProducts) {
  ASSERT_NE(buildings, nullptr);
  auto* spawn = balance->Get<Game::Battle::Data::BattleUnitsSpawnCountInfo>();
  ASSERT_NE(spawn, nullptr);
  ASSERT_EQ(spawn->LocationUnitsSpawnInfos().size(), 5u);
  for (const auto& location : spawn->LocationUnitsSpawnInfos()) {
    for (const auto& kind : location.CollectionSpawnInfos) {
      for (const auto& step : kind.SpawnInfos) {
        ExpectObtainable(step.Price, location.Location,
                         kind.Collection + " allowance " + std::to_string(step.Count) + " in location " +
                             std::to_string(location.Location));
      }
    }
  }
}

}  // namespace ShippedTycoonTablesTests
