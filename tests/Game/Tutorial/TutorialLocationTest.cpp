#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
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
#include "Game/Battle/UI/StartBattleButton.h"
#include "Game/Battle/UI/UpgradeUnitsPanel.h"
#include "Game/Battle/UI/UpgradeUnitsWindow.h"
#include "Game/Battle/UI/WarriorLimitsPanel.h"
#include "Game/Battle/UI/WarriorsLimitsPopup.h"
#include "Game/Camera/Controller/CameraMoveController.h"
#include "Engine/Input/InputState.h"
#include "Engine/Camera/Camera.h"
#include "Core/UI/ButtonView.h"
#include "Engine/UI/Image.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Game/Scopes/LocationScopeContext.h"
#include "Quillfern/Persistence/Storage.h"
#include "Game/Merge/Controller/MergeGridUnitsController.h"
#include "Game/Merge/ViewController/MergeCell.h"
#include "Game/Merge/ViewController/MergeGridViewController.h"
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
#include "Support/PointerPress.h"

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
  void Press(Engine::GameObject& element) { TestSupport::PressMiddle(app, element, CampTesting::Frame); }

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

namespace TutorialJourneyTests {

using CampTesting::Camp;
using TutorialLocationTests::TutorialLocation;

// The whole tutorial a new player meets, acted out only through the controls on screen: the
// building's buy button, the upgrade window's worker row, the plus button, the spawn button,
// the limits popup, a drag on the grid and the start button. Every step is saved as it ends.
class TutorialJourney : public TutorialLocation {
 protected:
  Engine::GameObject& Object(const char* path) {
    Engine::GameObject* found = app.Scenes().GetActiveScene().Find(path);
    if (found == nullptr) throw std::runtime_error(std::string("no object ") + path);
    return *found;
  }
  glm::vec2 ScreenPoint(const glm::vec3& world) const {
    const glm::vec3 screen = camp.Location->LocationCamera()->WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }
  // Carries the unit of one cell onto another with the pointer, a few frames on the way.
  void Drag(const glm::vec3& from, const glm::vec3& to) {
    Engine::InputState& input = app.GetInput();
    input.SetMousePosition(ScreenPoint(from));
    input.PressMouseButton(0);
    app.Step(CampTesting::Frame);
    for (int step = 1; step <= 10; ++step) {
      input.SetMousePosition(ScreenPoint(from + (to - from) * (static_cast<float>(step) / 10.0f)));
      app.Step(CampTesting::Frame);
    }
    input.ReleaseMouseButton(0);
    app.Step(CampTesting::Frame);
  }
  // Buys the next allowance of a kind in the limits popup and closes it again.
  void BuyLimit(const std::string& kind) {
    Press(Object("Canvas/Upgrade Windows/Limits Button"));
    auto* popup = app.Scenes().FindObjectOfType<Game::Battle::UI::WarriorsLimitsPopup>(true);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsActive());
    Game::Battle::UI::WarriorLimitsPanel* row = nullptr;
    for (auto* panel : popup->Panels()) {
      if (panel->Collection() == kind) row = panel;
    }
    ASSERT_NE(row, nullptr);
    Press(row->UpgradeButtonView()->GetGameObject());
    Press(Object("Canvas/Upgrade Windows/Limits Popup/Panel/Close"));
    EXPECT_FALSE(popup->IsActive());
  }

  // The button's colour tells the player whether the purchase can be made.
  static bool LooksEnabled(Core::UI::ButtonView& view) {
    Engine::UI::Image* image = view.GetImage();
    return image != nullptr && image->GetColor() == view.EnableColor();
  }
  // Presses a buy button for as long as it looks affordable.
  void BuyWhileAffordable(Core::UI::ButtonView& button) {
    for (int press = 0; press < 12 && LooksEnabled(button); ++press) Press(button.GetGameObject());
  }
  // Between battles a player spends the stock: the upgrade window's party limit, attack and hit
  // points, then every allowance the limits popup offers.
  void SpendBetweenBattles() {
    Press(Object("Canvas/Upgrade Windows/Upgrades Button"));
    auto* window = app.Scenes().FindObjectOfType<Game::Battle::UI::UpgradeUnitsWindow>(true);
    ASSERT_NE(window, nullptr);
    for (auto* row : {window->MergeLimitPanel(), window->AttackPanel(), window->HitPointsPanel()}) {
      BuyWhileAffordable(*row->UpgradeButton());
    }
    Press(Object("Canvas/Upgrade Windows/Upgrade Window/Panel/Close"));
    Press(Object("Canvas/Upgrade Windows/Limits Button"));
    auto* popup = app.Scenes().FindObjectOfType<Game::Battle::UI::WarriorsLimitsPopup>(true);
    ASSERT_NE(popup, nullptr);
    for (auto* row : popup->Panels()) BuyWhileAffordable(*row->UpgradeButtonView());
    Press(Object("Canvas/Upgrade Windows/Limits Popup/Panel/Close"));
  }
  // Drags one unit onto an equal one while the grid holds such a pair.
  void MergeEqualPairs(Game::Merge::Controller::MergeGridUnitsController& units) {
    for (int merge = 0; merge < 20; ++merge) {
      const Game::Merge::ViewController::MergeCell* from = nullptr;
      const Game::Merge::ViewController::MergeCell* onto = nullptr;
      const auto& cells = units.MergeGrid()->Cells();
      for (std::size_t a = 0; a < cells.size() && onto == nullptr; ++a) {
        const auto* first = cells[a]->CellObject();
        if (first == nullptr) continue;
        for (std::size_t b = a + 1; b < cells.size(); ++b) {
          const auto* second = cells[b]->CellObject();
          if (second != nullptr && second->Type() == first->Type() && second->Level() == first->Level()) {
            from = cells[a];
            onto = cells[b];
            break;
          }
        }
      }
      if (onto == nullptr) return;
      const int before = units.UnitsCount().Value();
      Drag(from->CellWorldPosition, onto->CellWorldPosition);
      if (units.UnitsCount().Value() == before) return;  // the top level: no merge
    }
  }
  // Spawns from every kind's button while its allowance and the party allow, merging as it goes.
  void SpawnParty(Game::Merge::UI::SpawnUnitsPanel& panel, Game::Merge::Controller::MergeGridUnitsController& units) {
    for (int round = 0; round < 20; ++round) {
      bool spawned = false;
      for (auto* button : panel.SpawnUnitButtons()) {
        if (button->CurrentMaxCount() <= 0 || button->CurrentCount() >= button->CurrentMaxCount()) continue;
        if (!panel.IsSpawnAvailable()) return;
        Press(button->GetGameObject());
        spawned = true;
        MergeEqualPairs(units);
      }
      if (!spawned) return;
    }
  }
};

TEST_F(TutorialJourney, EveryStepIsDoneWithTheControlsAndSavedAsItEnds) {
  auto* units = camp.Location->GetScope()->TryResolve<Game::Merge::Controller::MergeGridUnitsController>();
  auto* cameraMoves = camp.Location->GetScope()->TryResolve<Game::Camera::Controller::CameraMoveController>();
  auto* panel = app.Scenes().FindObjectOfType<Game::Merge::UI::SpawnUnitsPanel>(true);
  ASSERT_NE(units, nullptr);
  ASSERT_NE(cameraMoves, nullptr);
  ASSERT_NE(panel, nullptr);
  Game::Tycoon::Controller::BuildingController* tavern = camp.Building("Tavern");
  ASSERT_NE(tavern, nullptr);

  ASSERT_TRUE(Camp::PressButton(*tavern));  // build, with the coins the step handed over
  EXPECT_EQ(slot->TutorialStep, 1);

  Press(Object("Canvas/Upgrade Windows/Upgrades Button"));  // hire, in the worker row
  auto* window = app.Scenes().FindObjectOfType<Game::Battle::UI::UpgradeUnitsWindow>(true);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->IsActive());
  Press(window->WorkerPanel()->UpgradeButton()->GetGameObject());
  EXPECT_EQ(camp.Workers->WorkersCount(), 1);
  Press(Object("Canvas/Upgrade Windows/Upgrade Window/Panel/Close"));
  EXPECT_FALSE(window->IsActive());
  EXPECT_EQ(slot->TutorialStep, 2);

  ASSERT_TRUE(Camp::PressPlus(*tavern));  // assign
  EXPECT_EQ(slot->TutorialStep, 3);

  Run(0.3f);  // spawn: the panel is ready a fifth of a second after it starts
  Game::Merge::UI::SpawnUnitButton* spider = panel->FindButton("Spider");
  ASSERT_NE(spider, nullptr);
  Press(spider->GetGameObject());
  EXPECT_EQ(slot->TutorialStep, 4);
  EXPECT_EQ(tutorial->ScenarioId(), -1) << "the merge step waits for a second unit";

  // Merge: the camp's worker earns the next Spider allowance, which buys a second Spider.
  for (int second = 0; second < 600 && Coins() < 40; ++second) Run(1.0f);
  ASSERT_GE(Coins(), 40) << "the Tavern's worker pays for the second allowance";
  BuyLimit("Spider");
  Press(spider->GetGameObject());
  ASSERT_EQ(units->UnitsCount().Value(), 2);
  EXPECT_EQ(tutorial->ScenarioId(), 4);
  cameraMoves->TryDirectTransitionToArea(Game::Camera::Data::CameraMoveAreaType::Merge);
  Run(1.5f);
  std::vector<glm::vec3> occupied;
  for (const auto* cell : units->MergeGrid()->Cells()) {
    if (!cell->IsFree()) occupied.push_back(cell->CellWorldPosition);
  }
  ASSERT_EQ(occupied.size(), 2u);
  Drag(occupied[0], occupied[1]);
  ASSERT_EQ(units->UnitsCount().Value(), 1) << "the two Spiders merged";
  EXPECT_EQ(slot->TutorialStep, 5);
  EXPECT_TRUE(slot->IsMerged());

  // Fight: the start button, then the first battle's end opens the last step.
  auto* start = app.Scenes().FindObjectOfType<Game::Battle::UI::StartBattleButton>(true);
  ASSERT_NE(start, nullptr);
  Press(start->GetGameObject());
  ASSERT_TRUE(battle->IsWaveInProgress().Value());
  std::vector<bool> battleEnds;
  battle->OnBattleEndEvent.Add([&battleEnds](bool won) { battleEnds.push_back(won); });
  for (int frame = 0; frame < 36000 && battleEnds.empty(); ++frame) app.Step(CampTesting::Frame);
  ASSERT_EQ(battleEnds.size(), 1u);
  Run(1.5f);
  EXPECT_EQ(tutorial->ScenarioId(), 5);
  // Raise a limit: the step hands over the price of the Spider's second allowance, which the
  // merge step already made the player buy, so the cheapest limit left is the Slime's unlock.
  BuyLimit("Slime");
  EXPECT_EQ(slot->TutorialStep, 6);
  EXPECT_TRUE(slot->IsTutorialCompleted);
  EXPECT_EQ(tutorial->ScenarioId(), -1);
}

// After the tutorial, the rest of the first location with the same controls: spend the stock
// between battles, spawn and merge a party, press the start button; the location-complete
// window's button then opens Location_2 with the progress at its first wave.
TEST_F(TutorialJourney, TheFirstLocationIsWonWithTheControlsAndTheNextOneOpens) {
  auto* units = camp.Location->GetScope()->TryResolve<Game::Merge::Controller::MergeGridUnitsController>();
  auto* cameraMoves = camp.Location->GetScope()->TryResolve<Game::Camera::Controller::CameraMoveController>();
  auto* panel = app.Scenes().FindObjectOfType<Game::Merge::UI::SpawnUnitsPanel>(true);
  auto* start = app.Scenes().FindObjectOfType<Game::Battle::UI::StartBattleButton>(true);
  ASSERT_NE(units, nullptr);
  ASSERT_NE(cameraMoves, nullptr);
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(start, nullptr);
  // The tutorial's own path (the test above checks each step of it).
  Game::Tycoon::Controller::BuildingController* tavern = camp.Building("Tavern");
  ASSERT_NE(tavern, nullptr);
  ASSERT_TRUE(Camp::PressButton(*tavern));
  Press(Object("Canvas/Upgrade Windows/Upgrades Button"));
  auto* window = app.Scenes().FindObjectOfType<Game::Battle::UI::UpgradeUnitsWindow>(true);
  ASSERT_NE(window, nullptr);
  Press(window->WorkerPanel()->UpgradeButton()->GetGameObject());
  Press(Object("Canvas/Upgrade Windows/Upgrade Window/Panel/Close"));
  ASSERT_TRUE(Camp::PressPlus(*tavern));
  Run(0.3f);
  ASSERT_EQ(slot->TutorialStep, 3);

  std::vector<std::pair<bool, int>> waveEnds;
  battle->OnWaveBattleEndEvent.Add([&waveEnds](bool won, int wave) { waveEnds.emplace_back(won, wave); });
  int battles = 0;
  for (int round = 0; round < 120 && !battle->IsLocationDone(); ++round) {
    SpendBetweenBattles();
    if (HasFatalFailure()) return;
    cameraMoves->TryDirectTransitionToArea(Game::Camera::Data::CameraMoveAreaType::Merge);
    Run(1.5f);
    SpawnParty(*panel, *units);
    auto* startButton = start->GetGameObject().GetComponent<Engine::UI::Button>();
    ASSERT_NE(startButton, nullptr);
    if (units->UnitsCount().Value() == 0 || !startButton->Interactable()) {
      // Nothing to field yet, or the tutorial holds the start until its step is done: the camp
      // earns meanwhile.
      Run(30.0f);
      continue;
    }
    Press(start->GetGameObject());
    ASSERT_TRUE(battle->IsWaveInProgress().Value())
        << "battle " << battles << ", units " << units->UnitsCount().Value() << ", step " << slot->TutorialStep
        << ", scenario " << tutorial->ScenarioId() << ", start shown " << start->GetGameObject().ActiveInHierarchy()
        << ", auto " << battle->AutoEnableStartBattleButton().Value();
    std::vector<bool> ended;
    const Engine::ListenerId listener = battle->OnBattleEndEvent.Add([&ended](bool won) { ended.push_back(won); });
    for (int frame = 0; frame < 36000 && ended.empty(); ++frame) app.Step(CampTesting::Frame);
    battle->OnBattleEndEvent.Remove(listener);
    ASSERT_FALSE(ended.empty()) << "battle " << battles << " ends within ten minutes";
    Run(2.5f);  // the camera back over the grid, the last wave's popup up
    ++battles;
  }
  std::printf("location 1 won after %d battles, %zu waves fought\n", battles, waveEnds.size());
  ASSERT_TRUE(battle->IsLocationDone()) << "within 120 rounds of spending, spawning and fighting";
  EXPECT_TRUE(slot->IsTutorialCompleted) << "the last step came with the first battle's end";
  ASSERT_FALSE(waveEnds.empty());
  EXPECT_EQ(waveEnds.back(), std::make_pair(true, 5));

  Engine::GameObject& next = Object("Canvas/Battle HUD/Level Complete/Popup/Window/Next");
  ASSERT_TRUE(next.ActiveInHierarchy()) << "the location-complete window is up";
  Press(next);
  for (int frame = 0; frame < 30 && app.Scenes().GetActiveScene().GetName() != "Location_2"; ++frame) {
    app.Step(CampTesting::Frame);
  }
  ASSERT_EQ(app.Scenes().GetActiveScene().GetName(), "Location_2");
  auto* location = app.Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
  ASSERT_NE(location, nullptr);
  auto& storage = location->GetScope()->Resolve<Quillfern::Persistence::Storage>();
  auto* progress = storage.Get<Game::Data::ProgressSlot>();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->CurrentLocation, 2);
  EXPECT_EQ(progress->CurrentWave.Value(), 0);
  EXPECT_DOUBLE_EQ(location->GetScope()->Resolve<Game::Economy::Controller::ResourcesController>().GetResource("coin"), 0)
      << "the stock starts again";
}

}  // namespace TutorialJourneyTests
