#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Application.h"
#include "Engine/DI/Scope.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Game/Battle/Controller/BattleController.h"
#include "Game/Battle/Data/BattleUnitsSpawnCountInfo.h"
#include "Game/Battle/UI/UpgradeUnitsWindow.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/GameComponents.h"
#include "Game/Merge/UI/SpawnUnitButton.h"
#include "Game/Merge/UI/SpawnUnitsPanel.h"
#include "Game/Tutorial/Controller/BuildScenario.h"
#include "Game/Tutorial/Controller/TutorialController.h"
#include "Game/Tutorial/Data/TutorialSlot.h"
#include "Game/Tycoon/CampPlay.h"
#include "Game/Tycoon/Data/BuildingsInfo.h"
#include "Game/Tycoon/Data/WorkersInfo.h"
#include "Game/Tycoon/UI/BuildingUI.h"
#include "Support/SceneFixture.h"

namespace TutorialLocationTests {

using CampTesting::Camp;
using Game::Tutorial::Controller::TutorialController;

// The shipped game booted into Location_1 over a fresh data folder: the tutorial starts with
// the location, on the storage's own slots.
class TutorialLocation : public testing::Test {
 protected:
  TutorialLocation() : app(TestSupport::SettingsFor(std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data", data.Path())) {
    Game::RegisterGameTypes(app);
  }
  ~TutorialLocation() override { app.Quitting.Invoke(); }

  void SetUp() override {
    camp = Camp::Boot(app, "Location_1", Camp::Tutorial::Fresh);
    ASSERT_TRUE(camp.Complete());
    FindTutorial();
    balance = camp.Location->GetScope()->TryResolve<Game::Core::Controller::Balance>();
    battle = camp.Location->GetScope()->TryResolve<Game::Battle::Controller::BattleController>();
    ASSERT_NE(balance, nullptr);
    ASSERT_NE(battle, nullptr);
  }

  void FindTutorial() {
    tutorial = app.Scenes().FindObjectOfType<TutorialController>(true);
    ASSERT_NE(tutorial, nullptr);
    slot = tutorial->Slot();
    ASSERT_NE(slot, nullptr);
  }

  double Coins() const { return camp.Resources->GetResource("coin"); }

  // Presses the middle of a canvas element through the pointer events, as a player does.
  void Press(Engine::GameObject& element) {
    std::array<glm::vec3, 4> corners{};
    Engine::UI::RectTransform::Of(element).GetWorldCorners(corners);
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    app.GetInput().SetMousePosition(centre);
    app.GetInput().PressMouseButton(0);
    app.Step(CampTesting::Frame);
    app.GetInput().ReleaseMouseButton(0);
    app.Step(CampTesting::Frame);
  }

  void Run(float seconds) { CampTesting::Run(app, seconds); }

  TestSupport::TempDir data;
  Engine::Application app;
  Camp camp;
  TutorialController* tutorial = nullptr;
  Game::Tutorial::Data::TutorialSlot* slot = nullptr;
  Game::Core::Controller::Balance* balance = nullptr;
  Game::Battle::Controller::BattleController* battle = nullptr;
};

TEST_F(TutorialLocation, AFreshSaveWalksTheCampStepsThroughThePanels) {
  Game::Tycoon::Controller::BuildingController* tavern = camp.Building("Tavern");
  ASSERT_NE(tavern, nullptr);
  // Build: exactly the first building's price, the battle start locked, the buy pointer up.
  EXPECT_EQ(tutorial->ScenarioId(), 0);
  EXPECT_EQ(slot->TutorialStep, 0);
  std::shared_ptr<const Game::Tycoon::Data::BuildingInfo> record;
  ASSERT_TRUE(balance->Get<Game::Tycoon::Data::BuildingsInfo>()->TryGetBuildingInfo(1, "Tavern", record));
  const auto& price = record->Ranks.front().Price;
  ASSERT_EQ(price.size(), 1u);
  EXPECT_EQ(price[0].Id, "coin");
  EXPECT_EQ(Coins(), price[0].Value);
  EXPECT_FALSE(battle->AutoEnableStartBattleButton().Value());
  ASSERT_NE(tavern->BuildingUI(), nullptr);
  EXPECT_TRUE(tavern->BuildingUI()->BuyBuildingTooltipView()->GetGameObject().ActiveSelf());

  // The panel's button, pressed with the pointer, buys it; the hire step starts at once with the
  // worker's price.
  ASSERT_NE(tavern->BuildingUI()->GetButtonView(), nullptr);
  Run(0.5f);  // the camera's move to the camp
  Press(tavern->BuildingUI()->GetButtonView()->GetGameObject());
  EXPECT_TRUE(tavern->IsBuilt());
  EXPECT_FALSE(tavern->BuildingUI()->BuyBuildingTooltipView()->GetGameObject().ActiveSelf());
  EXPECT_EQ(slot->TutorialStep, 1);
  EXPECT_EQ(tutorial->ScenarioId(), 1);
  std::vector<Game::Economy::Data::KeyValueItem> workerPrice;
  ASSERT_TRUE(balance->Get<Game::Tycoon::Data::WorkersInfo>()->TryGetPrice(1, 1, workerPrice));
  ASSERT_EQ(workerPrice.size(), 1u);
  EXPECT_EQ(Coins(), workerPrice[0].Value);

  // Hire, then assign.
  camp.Workers->OnBuyClick();
  EXPECT_EQ(camp.Workers->WorkersCount(), 1);
  EXPECT_EQ(Coins(), 0.0);
  EXPECT_EQ(slot->TutorialStep, 2);
  EXPECT_EQ(tutorial->ScenarioId(), 2);
  EXPECT_TRUE(tavern->BuildingUI()->AssignTooltipView()->GetGameObject().ActiveSelf());
  ASSERT_TRUE(Camp::PressPlus(*tavern));
  EXPECT_EQ(tavern->CurrentWorkersCount(), 1);
  EXPECT_FALSE(tavern->BuildingUI()->AssignTooltipView()->GetGameObject().ActiveSelf());
  EXPECT_EQ(slot->TutorialStep, 3);

  // Spawn: the pointer over the Spider's button. The first unit ends the step; the merge step
  // then waits for a second unit (a raised allowance) and keeps the start locked meanwhile.
  auto* panel = app.Scenes().FindObjectOfType<Game::Merge::UI::SpawnUnitsPanel>(true);
  ASSERT_NE(panel, nullptr);
  Run(0.3f);  // the panel is ready 0.2 s after it starts
  EXPECT_EQ(tutorial->ScenarioId(), 3);
  ASSERT_NE(panel->SpawnTooltip(), nullptr);
  EXPECT_TRUE(panel->SpawnTooltip()->GetGameObject().ActiveSelf());
  Game::Merge::UI::SpawnUnitButton* spider = panel->FindButton("Spider");
  ASSERT_NE(spider, nullptr);
  Press(spider->GetGameObject());
  EXPECT_EQ(panel->UnitsCount(), 1);
  EXPECT_EQ(slot->TutorialStep, 4);
  EXPECT_FALSE(panel->SpawnTooltip()->GetGameObject().ActiveSelf());
  EXPECT_EQ(tutorial->ScenarioId(), -1);
  EXPECT_FALSE(battle->AutoEnableStartBattleButton().Value());
}

TEST_F(TutorialLocation, TheHireHintGivesWayToTheUpgradeWindowAndTheStartStaysLocked) {
  auto* window = app.Scenes().FindObjectOfType<Game::Battle::UI::UpgradeUnitsWindow>(true);
  ASSERT_NE(window, nullptr);
  auto* hint = app.Scenes().GetActiveScene().Find("Tutorial/Hints/Upgrade Hint");
  ASSERT_NE(hint, nullptr);
  auto* start = app.Scenes().GetActiveScene().Find("Canvas/Battle HUD/Start Battle Button");
  ASSERT_NE(start, nullptr);
  auto* startButton = start->GetComponent<Engine::UI::Button>();
  ASSERT_NE(startButton, nullptr);
  EXPECT_FALSE(startButton->Interactable());

  ASSERT_TRUE(Camp::PressButton(*camp.Building("Tavern")));
  ASSERT_EQ(tutorial->ScenarioId(), 1);
  EXPECT_TRUE(hint->ActiveSelf());
  EXPECT_TRUE(window->IsShowWorkerTooltip());
  window->Show();
  EXPECT_FALSE(hint->ActiveSelf());
  window->Hide();
  EXPECT_TRUE(hint->ActiveSelf());

  camp.Workers->OnBuyClick();
  EXPECT_FALSE(hint->ActiveSelf());
  EXPECT_FALSE(window->IsShowWorkerTooltip());
  EXPECT_FALSE(startButton->Interactable());
  EXPECT_FALSE(battle->AutoEnableStartBattleButton().Value());
}

TEST_F(TutorialLocation, AWorkerBoughtWhileTheHireStepWaitsEndsItAndAssignWaitsForTheWindow) {
  auto* window = app.Scenes().FindObjectOfType<Game::Battle::UI::UpgradeUnitsWindow>(true);
  ASSERT_NE(window, nullptr);
  Game::Tycoon::Controller::BuildingController* tavern = camp.Building("Tavern");
  ASSERT_NE(tavern, nullptr);
  window->Show();
  ASSERT_TRUE(Camp::PressButton(*tavern));
  // The hire step waits for the window to close, with no coins handed over.
  EXPECT_EQ(slot->TutorialStep, 1);
  EXPECT_EQ(tutorial->ScenarioId(), -1);
  EXPECT_EQ(Coins(), 0.0);
  camp.Resources->TryAddResource("coin", 30);
  camp.Workers->OnBuyClick();
  ASSERT_EQ(camp.Workers->WorkersCount(), 1);
  EXPECT_EQ(slot->TutorialStep, 2);
  // The assign step too waits for the window, then points at the plus button.
  EXPECT_EQ(tutorial->ScenarioId(), -1);
  EXPECT_FALSE(tavern->BuildingUI()->AssignTooltipView()->GetGameObject().ActiveSelf());
  window->Hide();
  EXPECT_EQ(tutorial->ScenarioId(), 2);
  EXPECT_TRUE(tavern->BuildingUI()->AssignTooltipView()->GetGameObject().ActiveSelf());
}

TEST_F(TutorialLocation, ALocationRestartResumesAtTheSavedScenario) {
  Game::Tycoon::Controller::BuildingController* tavern = camp.Building("Tavern");
  ASSERT_NE(tavern, nullptr);
  ASSERT_TRUE(Camp::PressButton(*tavern));
  ASSERT_EQ(slot->TutorialStep, 1);

  ASSERT_TRUE(app.Scenes().LoadSceneNow("Location_1").Loaded);
  app.Step(CampTesting::Frame);
  FindTutorial();
  // The saved step is the hire step, and the building stays bought: no second build grant.
  EXPECT_EQ(tutorial->ScenarioId(), 1);
  EXPECT_EQ(slot->TutorialStep, 1);
}

TEST_F(TutorialLocation, TheBuildStepWaitsForARunningWaveToEnd) {
  // A second build step over the same, not yet bought building, seeing a wave in progress.
  auto* shipped = app.Scenes().FindObjectOfType<Game::Tutorial::Controller::BuildScenario>(true);
  ASSERT_NE(shipped, nullptr);
  Quillfern::Helpers::Reactive::ReactiveValue<bool> wave{true};
  Quillfern::Helpers::Reactive::ReadOnlyReactive<bool> waveView{wave};
  Game::Tutorial::Controller::TutorialServices services = shipped->Services();
  services.IsWaveInProgress = &waveView;
  auto& scenario = app.Scenes().GetActiveScene().CreateGameObject("Waiting Build")
                       .AddComponent<Game::Tutorial::Controller::BuildScenario>();
  scenario.SetServices(services);
  scenario.SetBuilding(camp.Building("Tavern"));
  camp.Resources->SetResource("coin", 7);

  scenario.TryToShowTutorial();
  EXPECT_FALSE(scenario.IsStarted());
  EXPECT_EQ(Coins(), 7.0);
  wave = false;
  EXPECT_TRUE(scenario.IsStarted());
  EXPECT_EQ(Coins(), 40.0);
}

// A save that reached the last step after its first battle: booting hands over the second
// Spider allowance's price and points at the panel's upgrade button.
class LastTutorialStep : public TutorialLocation {
 protected:
  void SetUp() override {
    data.Write("Tutorial.slot", R"({"IsTutorialCompleted": false, "TutorialStep": 5, "isMerged": true, "#": 0})");
    data.Write("Progress.slot",
               R"({"IsFirstStart": false, "CurrentLocation": 1, "CurrentWave": 1, "WaveAttemptsCount": 0, "BattleCount": 1, "#": 0})");
    TutorialLocation::SetUp();
  }
};

TEST_F(LastTutorialStep, TheUpgradeLimitStepGrantsTheSecondAllowancesPrice) {
  EXPECT_EQ(tutorial->ScenarioId(), 5);
  const std::vector<Game::Economy::Data::KeyValueItem>* price = nullptr;
  ASSERT_TRUE(balance->Get<Game::Battle::Data::BattleUnitsSpawnCountInfo>()->TryGetPrice(1, "Spider", 2, price));
  ASSERT_EQ(price->size(), 1u);
  EXPECT_EQ(Coins(), (*price)[0].Value);
  auto* panel = app.Scenes().FindObjectOfType<Game::Merge::UI::SpawnUnitsPanel>(true);
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->UpgradeTooltip(), nullptr);
  EXPECT_TRUE(panel->UpgradeTooltip()->GetGameObject().ActiveSelf());
  EXPECT_FALSE(battle->AutoEnableStartBattleButton().Value());
}

}  // namespace TutorialLocationTests
