#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/DI/ScopeContext.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Battle/Controller/BattleController.h"
#include "Game/Battle/Controller/IWaveController.h"
#include "Game/Battle/Controller/UnitStatsController.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Game/Economy/Data/EconomySlot.h"
#include "Game/Economy/UI/ResourceUI.h"
#include "Game/GameComponents.h"
#include "Game/Merge/Controller/MergeGridUnitsController.h"
#include "Game/Merge/ViewController/MergeCell.h"
#include "Game/Merge/ViewController/MergeGridViewController.h"
#include "Game/Scopes/LocationScopeContext.h"
#include "Quillfern/Persistence/Storage.h"
#include "Support/SceneFixture.h"

namespace LocationBattleTests {

namespace fs = std::filesystem;
using Game::Battle::ViewController::BattleEntity;
using Game::Battle::ViewController::EntityType;
using Game::Merge::Controller::MergeGridUnitsController;
using Game::Merge::ViewController::MergeCell;

constexpr float Frame = 1.0f / 60.0f;

// The shipped game booted into Location_1 on a fresh data folder, with the location's own
// services: its units are spawned and merged through the merge grid, its waves started through
// IWaveController as the start button does.
class LocationBattle : public testing::Test {
 protected:
  LocationBattle() : app(TestSupport::SettingsFor(fs::path(MERGECAMP_SOURCE_DIR) / "data", data.Path())) {
    Game::RegisterGameTypes(app);
  }
  ~LocationBattle() override { app.Quitting.Invoke(); }

  void SetUp() override {
    ASSERT_TRUE(app.Scenes().LoadSceneNow("Boot").Loaded);
    ASSERT_TRUE(StepUntilScene("Location_1"));
    Bind();
  }
  void Bind() {
    location = app.Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
    ASSERT_NE(location, nullptr);
    battle = &location->GetScope()->Resolve<Game::Battle::Controller::BattleController>();
    waves = &location->GetScope()->Resolve<Game::Battle::Controller::IWaveController>();
    units = &location->GetScope()->Resolve<MergeGridUnitsController>();
    resources = &location->GetScope()->Resolve<Game::Economy::Controller::ResourcesController>();
    auto* root = Engine::DI::ScopeContext::FindRoot(app.Scenes());
    progress = root->GetScope()->Resolve<Quillfern::Persistence::Storage>().Get<Game::Data::ProgressSlot>();
    ASSERT_NE(progress, nullptr);
    app.Step(Frame);  // the location's components start
    battle->OnWaveBattleEndEvent.Add([this](bool won, int wave) { ends.push_back({won, wave}); });
  }

  bool StepUntilScene(const std::string& name, int maxFrames = 20) {
    for (int frame = 0; frame < maxFrames && app.Scenes().GetActiveScene().GetName() != name; ++frame) app.Step(Frame);
    return app.Scenes().GetActiveScene().GetName() == name;
  }

  // The party the spawn allowance of a battle makes (five spawns): two merged spiders and one more.
  bool SpawnParty() {
    return Spider(2) != nullptr && Spider(2) != nullptr && Spider(1) != nullptr;
  }
  // What a player buys with the wave's coins after a loss: the party limit, attack and hit
  // points, as long as the stock allows.
  void SpendCoins() {
    auto& stats = location->GetScope()->Resolve<Game::Battle::Controller::UnitStatsController>();
    for (int purchase = 0; purchase < 20; ++purchase) {
      const bool bought = units->TryUpgradeMergeLimit() || stats.AttackUpgrade()->TryUpgrade() ||
                          stats.HitPointsUpgrade()->TryUpgrade();
      if (!bought) break;
    }
  }

  // The cell that holds a spider of that level, made from level-1 spawns merged pairwise.
  MergeCell* Spider(int level) {
    if (level == 1) {
      std::vector<MergeCell*> free;
      for (MergeCell* cell : units->MergeGrid()->Cells()) {
        if (cell->IsFree()) free.push_back(cell);
      }
      units->TrySpawnUnit(EntityType::Spider, 1);
      for (MergeCell* cell : free) {
        if (!cell->IsFree()) return cell;
      }
      return nullptr;
    }
    MergeCell* first = Spider(level - 1);
    MergeCell* second = Spider(level - 1);
    if (first == nullptr || second == nullptr) return nullptr;
    BattleEntity* dragged = MergeGridUnitsController::TryTakeUnitFromCell(*first);
    if (dragged == nullptr || !units->TryMergeUnitWithCellUnit(*dragged, *second)) return nullptr;
    return second;
  }

  // Frames until the number of wave ends reaches count, at most about a minute of play.
  bool RunUntilWaveEnds(std::size_t count) {
    for (int frame = 0; frame < 3600 && ends.size() < count; ++frame) app.Step(Frame);
    return ends.size() >= count;
  }

  struct End {
    bool Won;
    int Wave;
    friend bool operator==(const End&, const End&) = default;
  };

  TestSupport::TempDir data;
  Engine::Application app;
  TestSupport::LogCapture log{app.GetLogger(), TestSupport::LogCapture::FreshCamp};
  Game::Scopes::LocationScopeContext* location = nullptr;
  Game::Battle::Controller::BattleController* battle = nullptr;
  Game::Battle::Controller::IWaveController* waves = nullptr;
  MergeGridUnitsController* units = nullptr;
  Game::Economy::Controller::ResourcesController* resources = nullptr;
  Game::Data::ProgressSlot* progress = nullptr;
  std::vector<End> ends;
};

// Location 1 played through its own services: a merged party wins the first wave and is paid
// its skeletons' coins with flying labels; the next waves follow at once, a lost one is tried
// again with a new party, the location is done, and its completion opens Location_2 with the
// per-location slots reset.
TEST_F(LocationBattle, ALocationIsWonAndTheNextOneOpens) {
  ASSERT_EQ(waves->GetWavesCount(), 5);
  ASSERT_EQ(battle->Enemies().size(), 2u) << "wave 0 stands in formation";
  MergeCell* merged = Spider(2);
  ASSERT_NE(merged, nullptr);
  ASSERT_NE(merged->CellObject(), nullptr);
  EXPECT_EQ(merged->CellObject()->Level(), 2);
  EXPECT_EQ(units->UnitsCount().Value(), 1);
  EXPECT_TRUE(battle->StartBattleButtonState().Value());
  ASSERT_NE(Spider(2), nullptr);
  ASSERT_NE(Spider(1), nullptr);
  EXPECT_EQ(units->UnitsCount().Value(), 3);
  EXPECT_EQ(units->SpawnedUnitsCount().Value(), 5);
  const double coinsBefore = resources->GetResource("coin");

  waves->StartWave();
  EXPECT_TRUE(waves->IsWaveInProgress().Value());
  EXPECT_EQ(units->UnitsCount().Value(), 0);
  ASSERT_TRUE(RunUntilWaveEnds(1));
  EXPECT_EQ(ends[0], (End{true, 1}));
  EXPECT_EQ(waves->Wave().Value(), 1);
  EXPECT_EQ(progress->CurrentWave.Value(), 1);
  EXPECT_DOUBLE_EQ(resources->GetResource("coin") - coinsBefore, 10) << "two level-1 skeletons, 5 coins each";
  EXPECT_FALSE(app.Scenes().FindObjectsOfType<Game::Economy::UI::ResourceUI>().empty()) << "the labels fly";

  std::vector<std::vector<std::string>> added;
  battle->OnLastWaveWinEvent.Add([&added](const std::vector<std::string>& kinds) { added.push_back(kinds); });
  std::vector<bool> battleEnds;
  battle->OnBattleEndEvent.Add([&battleEnds](bool won) { battleEnds.push_back(won); });
  for (int fights = 0; fights < 40 && !battle->IsLocationDone(); ++fights) {
    if (!waves->IsWaveInProgress().Value()) {
      SpendCoins();
      ASSERT_TRUE(SpawnParty());
      waves->StartWave();
    }
    ASSERT_TRUE(RunUntilWaveEnds(ends.size() + 1));
  }
  ASSERT_TRUE(battle->IsLocationDone());
  // Every lost wave was the wave the progress stood at, fought again until won, in order.
  int expected = 1;
  for (const End& end : ends) {
    EXPECT_EQ(end.Wave, expected);
    if (end.Won) ++expected;
  }
  EXPECT_EQ(expected, 6);
  EXPECT_EQ(battleEnds.back(), true);
  EXPECT_EQ(std::count(battleEnds.begin(), battleEnds.end(), false), progress->BattleCount);
  EXPECT_EQ(progress->CurrentWave.Value(), 4);
  for (int frame = 0; frame < 130 && added.empty(); ++frame) app.Step(Frame);
  EXPECT_EQ(added, (std::vector<std::vector<std::string>>{{"Imp"}}));
  // A projectile still flying when its target is despawned with the wave lands on nothing,
  // which the damage rules report; nothing else may be reported.
  EXPECT_THAT(log.Problems(), testing::Each(testing::Eq("Try dealing damage but target is null.")));

  // The location-complete popup's button.
  battle->OnLocationDoneEvent.Invoke();
  ASSERT_TRUE(StepUntilScene("Location_2"));
  Bind();
  EXPECT_EQ(progress->CurrentLocation, 2);
  EXPECT_EQ(progress->CurrentWave.Value(), 0);
  EXPECT_EQ(progress->WaveAttemptsCount.Value(), 0);
  EXPECT_DOUBLE_EQ(resources->GetResource("coin"), 0) << "the stock starts again";
  EXPECT_EQ(units->UnitsCount().Value(), 0);
  EXPECT_EQ(battle->Enemies().size(), 3u) << "location 2's first wave";
}

}  // namespace LocationBattleTests
