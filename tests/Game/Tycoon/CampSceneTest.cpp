#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Assets/AssetRegistry.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/RichText.h"
#include "Engine/UI/Text.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Economy/UI/ResourceUI.h"
#include "Game/GameComponents.h"
#include "Game/Tycoon/CampPlay.h"
#include "Game/Tycoon/Controller/WorkerPlacesController.h"
#include "Game/Tycoon/Data/BuildingInfo.h"
#include "Game/Tycoon/Data/BuildingsInfo.h"
#include "Game/Tycoon/Data/TycoonSlot.h"
#include "Game/Tycoon/Data/WorkersInfo.h"
#include "Game/Tycoon/UI/WorkerUI.h"
#include "Game/Tycoon/View/BuildingView.h"
#include "Game/Tycoon/View/WorkerView.h"
#include "Quillfern/Persistence/SlotBase.h"
#include "Quillfern/Persistence/Storage.h"
#include "Support/AllocationCounter.h"
#include "Support/SceneFixture.h"

// The shipped camp, played as the first minutes of the game: the tutorial's grants, the
// panels' buttons and the worker purchase, up to the first delivery and the save after it.
namespace CampSceneTests {

namespace fs = std::filesystem;
using CampTesting::Camp;
using Game::Tycoon::Controller::BuildingController;
using Game::Tycoon::Controller::BuildingState;

const fs::path ShippedContent = fs::path(MERGECAMP_SOURCE_DIR) / "data";

class CampScene : public testing::Test {
 protected:
  CampScene() : app(TestSupport::SettingsFor(ShippedContent, data.Path())) { Game::RegisterGameTypes(app); }
  ~CampScene() override { app.Quitting.Invoke(); }

  void SetUp() override {
    log.emplace(app.GetLogger());
    camp = Camp::Boot(app);
    ASSERT_TRUE(camp.Complete());
    auto* root = app.Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
    ASSERT_NE(root, nullptr);
    storage = root->GetScope()->TryResolve<Quillfern::Persistence::Storage>();
    balance = root->GetScope()->TryResolve<Game::Core::Controller::Balance>();
    ASSERT_TRUE(storage != nullptr && balance != nullptr);
    buildingsTable = balance->Get<Game::Tycoon::Data::BuildingsInfo>();
    workersTable = balance->Get<Game::Tycoon::Data::WorkersInfo>();
    ASSERT_TRUE(buildingsTable != nullptr && workersTable != nullptr);
  }

  std::vector<Game::Economy::UI::ResourceUI*> FlyingLabels() {
    std::vector<Game::Economy::UI::ResourceUI*> labels;
    for (auto* label : app.Scenes().FindObjectsOfType<Game::Economy::UI::ResourceUI>(false)) labels.push_back(label);
    return labels;
  }

  TestSupport::TempDir data;
  Engine::Application app;
  std::optional<TestSupport::LogCapture> log;
  Camp camp;
  Quillfern::Persistence::Storage* storage = nullptr;
  Game::Core::Controller::Balance* balance = nullptr;
  Game::Tycoon::Data::BuildingsInfo* buildingsTable = nullptr;
  Game::Tycoon::Data::WorkersInfo* workersTable = nullptr;
};

TEST_F(CampScene, TheFirstBuildingAndWorkerDeliverTheFirstCoinsAndAreSaved) {
  BuildingController* tavern = camp.Building("Tavern");
  ASSERT_NE(tavern, nullptr);
  ASSERT_NE(tavern->BuildingUI(), nullptr);
  EXPECT_EQ(tavern->CurrentState(), BuildingState::NotBuilt);
  EXPECT_EQ(camp.Resources->GetResource("coin"), 0.0);

  // The build step's grant is the first building's purchase price; the panel's button buys it.
  std::shared_ptr<const Game::Tycoon::Data::BuildingInfo> record;
  ASSERT_TRUE(buildingsTable->TryGetBuildingInfo(1, "Tavern", record));
  const Game::Tycoon::Data::LevelInfo* level0 = nullptr;
  ASSERT_TRUE(record->TryGetLevelInfo(0, level0));
  camp.Grant(record->Ranks.front().Price);
  ASSERT_TRUE(Camp::PressButton(*tavern));
  EXPECT_TRUE(tavern->IsBuilt());
  EXPECT_EQ(tavern->CurrentState(), BuildingState::ReadyForUpgrade);
  EXPECT_EQ(camp.Resources->GetResource("coin"), 0.0);
  EXPECT_EQ(tavern->BuildingUI()->GetButtonView()->HeaderLabel()->GetText(), "Upgrade");

  // The hire step's grant is the first worker's price.
  std::vector<Game::Economy::Data::KeyValueItem> workerPrice;
  ASSERT_TRUE(workersTable->TryGetPrice(1, 1, workerPrice));
  camp.Grant(workerPrice);
  camp.Workers->OnBuyClick();
  ASSERT_EQ(camp.Workers->WorkersCount(), 1);
  EXPECT_EQ(camp.Resources->GetResource("coin"), 0.0);
  ASSERT_EQ(camp.Workers->CurrentWorkerViews().size(), 1u);
  Game::Tycoon::View::WorkerView* figure = camp.Workers->CurrentWorkerViews()[0].Get();
  ASSERT_NE(figure, nullptr);

  ASSERT_TRUE(Camp::PressPlus(*tavern));
  EXPECT_EQ(tavern->CurrentWorkersCount(), 1);
  EXPECT_EQ(tavern->BuildingUI()->WorkersLabel()->GetText(), "1/3");
  EXPECT_EQ(tavern->BuildingUI()->SpeedLabel()->GetText(), "+75/min");
  EXPECT_EQ(figure->BuildingId(), "Tavern");

  // Walk, work one cycle with its bubble, carry to the unload point: the first delivery.
  float seconds = 0;
  float bubbleFill = -1;
  while (camp.Resources->GetResource("coin") == 0.0 && seconds < 20) {
    app.Step(CampTesting::Frame);
    seconds += CampTesting::Frame;
    for (auto* bubble : app.Scenes().FindObjectsOfType<Game::Tycoon::UI::WorkerUI>(false)) {
      if (bubble->Index() == figure->Index() && bubble->Process() != nullptr) {
        bubbleFill = std::max(bubbleFill, bubble->Process()->FillAmount());
      }
    }
  }
  EXPECT_EQ(camp.Resources->GetResource("coin"), static_cast<double>(level0->Amount));
  // Cycle time plus two short walks, well within the few seconds the balance counts on.
  EXPECT_GT(seconds, static_cast<float>(level0->Time));
  EXPECT_LT(seconds, static_cast<float>(level0->Time) + 6.0f);
  EXPECT_GT(bubbleFill, 0.9f) << "the figure's bubble showed its work";
  EXPECT_EQ(tavern->BuildingUI()->AmountLabel()->GetText(), std::to_string(level0->Amount));

  const auto labels = FlyingLabels();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->Resource(), "coin");
  EXPECT_EQ(labels[0]->Amount(), static_cast<double>(level0->Amount));
  ASSERT_NE(labels[0]->Label(), nullptr);
  EXPECT_EQ(labels[0]->Label()->GetText(), "<sprite name=coin> " + std::to_string(level0->Amount));
  EXPECT_EQ(app.Scenes().Find("Canvas/Resources Overlay/Coin Panel/Amount")->GetComponent<Engine::UI::RichText>()->GetText(),
            "<sprite name=coin> " + std::to_string(level0->Amount));

  // The next save pass writes what the player did; read back as the game reads it.
  CampTesting::Run(app, 1.2f);
  storage->FinishSaving();  // the pass writes on a worker
  std::ifstream file(data.Path() / "Tycoon.slot", std::ios::binary);
  ASSERT_TRUE(file.is_open());
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  auto saved = Quillfern::Persistence::MakeSlot<Game::Tycoon::Data::TycoonSlot>();
  ASSERT_TRUE(storage->GetSlotSerializer().Deserialize(bytes, *saved, false));
  std::string plain;
  ASSERT_TRUE(storage->GetSlotSerializer().Serialize(*saved, plain, false));
  const auto building = [](const char* id, int rank) {
    return std::string("      {\n        \"Id\": \"") + id + "\",\n        \"Rank\": " + std::to_string(rank) +
           ",\n        \"RankProgress\": 0.0,\n        \"Upgrades\": [\n          {\n            \"Id\": \"" + id +
           "Upgrade\",\n            \"Level\": 0\n          }\n        ]\n      }";
  };
  EXPECT_EQ(plain, "{\n  \"Buildings\": {\n    \"Buildings\": [\n" + building("Tavern", 1) + ",\n" +
                       building("Sawmill", 0) + ",\n" + building("Market", 0) +
                       "\n    ]\n  },\n  \"Workers\": {\n    \"Workers\": [\n      {\n        \"Index\": 1,\n"
                       "        \"BuildingId\": \"Tavern\"\n      }\n    ]\n  },\n  \"#\": 0\n}");
  // A fresh camp reads its empty worker list and finds its products missing from the stock
  // (then adds them); nothing else is wrong.
  EXPECT_THAT(log->Errors(), testing::Each(testing::AnyOf(testing::Eq("HasWorkers(): You has no workers!"),
                                                          testing::Eq("Not found wood in EconomySlot"))));
}

// Nine workers, three at each building of location 1 (the benchmark's camp): every figure
// reaches its work place and each building delivers.
TEST_F(CampScene, NineWorkersFillTheThreeBuildingsAndEachDelivers) {
  camp.Resources->SetResource("coin", 100000);
  camp.Resources->TryAddResource("wood", 1000);
  const std::vector<std::string> ids = {"Tavern", "Sawmill", "Market"};
  for (const std::string& id : ids) {
    BuildingController* building = camp.Building(id);
    ASSERT_NE(building, nullptr) << id;
    ASSERT_TRUE(Camp::PressButton(*building));
    EXPECT_TRUE(building->IsBuilt()) << id;
  }
  for (int i = 0; i < 9; ++i) camp.Workers->OnBuyClick();
  ASSERT_EQ(camp.Workers->WorkersCount(), 9);
  EXPECT_FALSE(camp.Workers->HasFreePointsForWorker());
  CampTesting::Run(app, 1.0f);
  for (const std::string& id : ids) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Camp::PressPlus(*camp.Building(id)));
    EXPECT_EQ(camp.Building(id)->CurrentWorkersCount(), 3) << id;
  }
  EXPECT_FALSE(camp.Workers->HasFreeWorker());
  const double coins = camp.Resources->GetResource("coin");
  const double wood = camp.Resources->GetResource("wood");
  CampTesting::Run(app, 12.0f);
  EXPECT_GT(camp.Resources->GetResource("coin"), coins);
  EXPECT_GT(camp.Resources->GetResource("wood"), wood);
  std::set<int> working;
  for (const auto& figure : camp.Workers->CurrentWorkerViews()) {
    ASSERT_NE(figure.Get(), nullptr);
    EXPECT_FALSE(figure->BuildingId().empty());
    working.insert(figure->Index());
  }
  EXPECT_EQ(working.size(), 9u);
  EXPECT_THAT(log->Errors(), testing::Not(testing::Contains(testing::HasSubstr("Destination is not correct!"))));
}

// The benchmark's camp once every figure is in its round: circles start and end, labels fly
// and the panels' amounts change, and no frame allocates, since bubbles and labels are kept
// for reuse. Saving is held off: a save pass writes to the disk and allocates by design.
class SteadyCampScene : public CampScene {
 protected:
  SteadyCampScene() { ::setenv("MERGECAMP_SAVE_PERIOD", "86400", 1); }
  ~SteadyCampScene() override { ::unsetenv("MERGECAMP_SAVE_PERIOD"); }
};

TEST_F(SteadyCampScene, NineWorkersAllocateNothingPerFrameOnceWarm) {
  camp.Resources->SetResource("coin", 1e9);
  camp.Resources->TryAddResource("wood", 1e6);
  for (const auto& building : camp.Buildings->Buildings()) {
    ASSERT_NE(building.Get(), nullptr);
    ASSERT_TRUE(Camp::PressButton(*building));
  }
  for (int i = 0; i < 9; ++i) camp.Workers->OnBuyClick();
  CampTesting::Run(app, 1.0f);
  for (const auto& building : camp.Buildings->Buildings()) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Camp::PressPlus(*building));
  }
  ASSERT_FALSE(camp.Workers->HasFreeWorker());
  CampTesting::Run(app, 20.0f);

  // The log capture's list grows now and then as arrivals are logged; the game's own logger
  // does not keep them.
  EXPECT_THAT(log->Errors(), testing::Not(testing::Contains(testing::HasSubstr("WorkerUI"))));
  log.reset();
  const double coins = camp.Resources->GetResource("coin");
  const double wood = camp.Resources->GetResource("wood");
  int allocatingFrames = 0;
  std::uint64_t allocations = 0;
  int firstAllocating = -1;
  const int frames = static_cast<int>(20.0f / CampTesting::Frame);
  for (int frame = 0; frame < frames; ++frame) {
    Support::AllocationScope scope;
    app.Step(CampTesting::Frame);
    if (scope.Count() == 0) continue;
    allocations += scope.Count();
    if (allocatingFrames++ == 0) firstAllocating = frame;
  }
  EXPECT_EQ(allocatingFrames, 0) << allocations << " allocations, the first in frame " << firstAllocating;
  // The measured frames did deliver, both coin and a product shown on its panel.
  EXPECT_GT(camp.Resources->GetResource("coin"), coins);
  EXPECT_GT(camp.Resources->GetResource("wood"), wood);
  EXPECT_LE(app.Scenes().FindObjectsOfType<Game::Tycoon::UI::WorkerUI>(true).size(), 9u)
      << "one bubble a working figure at most";
}

// Every location's camp: the buildings of the scene and of its table are the same, each is
// listed with the buildings controller, and the idle area holds the nine workers.
TEST(CampScenes, EveryLocationsBuildingsAreInItsTable) {
  for (int location = 1; location <= 5; ++location) {
    const std::string name = "Location_" + std::to_string(location);
    SCOPED_TRACE(name);
    TestSupport::TempDir data;
    Engine::Application app(TestSupport::SettingsFor(ShippedContent, data.Path()));
    Game::RegisterGameTypes(app);
    auto* balance = dynamic_cast<Game::Core::Controller::Balance*>(app.Assets().Load("Balance", nullptr).Value);
    ASSERT_NE(balance, nullptr);
    const auto* table = balance->Get<Game::Tycoon::Data::BuildingsInfo>();
    ASSERT_NE(table, nullptr);
    const Engine::SceneLoadResult loaded = app.Scenes().LoadSceneNow(name);
    ASSERT_TRUE(loaded.Loaded);
    EXPECT_TRUE(loaded.Problems.empty()) << testing::PrintToString(loaded.Problems);

    std::set<std::string> sceneIds;
    for (const auto* view : app.Scenes().FindObjectsOfType<Game::Tycoon::View::BuildingView>(true)) {
      std::shared_ptr<const Game::Tycoon::Data::BuildingInfo> record;
      EXPECT_TRUE(table->TryGetBuildingInfo(location, view->Id(), record)) << view->Id() << " is not in the table";
      EXPECT_TRUE(sceneIds.insert(view->Id()).second) << view->Id() << " twice";
      EXPECT_EQ(view->RankViews().size(), 4u) << view->Id();
    }
    std::set<std::string> tableIds;
    for (const auto& entry : table->LocationBuildings()) {
      if (entry.Location != location) continue;
      for (const auto& building : entry.Buildings) tableIds.insert(building->Id);
    }
    EXPECT_EQ(sceneIds, tableIds);

    const auto* buildings = app.Scenes().FindObjectOfType<Game::Tycoon::Controller::BuildingsController>(true);
    ASSERT_NE(buildings, nullptr);
    std::set<std::string> listed;
    for (const auto& building : buildings->Buildings()) {
      ASSERT_NE(building.Get(), nullptr);
      listed.insert(building->Id());
    }
    EXPECT_EQ(listed, sceneIds);

    const auto* workers = app.Scenes().FindObjectOfType<Game::Tycoon::Controller::WorkersController>(true);
    ASSERT_NE(workers, nullptr);
    ASSERT_NE(workers->FreePointsController(), nullptr);
    EXPECT_GE(workers->FreePointsController()->Points().size(), static_cast<std::size_t>(workers->WorkersCountMax()));
  }
}

}  // namespace CampSceneTests
