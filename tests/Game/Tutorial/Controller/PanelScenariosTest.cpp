/*
 * Runs three tutorial scenarios against the fixture's spawn panel, upgrade window, limits popup
 * and save slots. A test sets up that state, calls TryToShowTutorial once and then changes the
 * state again; a scenario that could not start waits and retries by itself when something it
 * depends on changes. The effects are read from the autoEnable flag, the button's clickability and
 * colour, and the tooltips on the panel. Those objects are shared by all the scenarios of one
 * test, so the loops over cases must reset them between rounds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Game/Tutorial/Controller/MergeScenario.h"
#include "Game/Tutorial/Controller/SpawnScenario.h"
#include "Game/Tutorial/Controller/UpgradeLimitScenario.h"
#include "Game/Tutorial/TutorialScene.h"

namespace PanelScenariosTests {

using Game::Tutorial::Controller::MergeScenario;
using Game::Tutorial::Controller::SpawnScenario;
using Game::Tutorial::Controller::UpgradeLimitScenario;

// Each helper call makes a new scenario and connects it to the panel and popups it depends on,
// without starting it. Tests may therefore prepare the state before or after the call, as long as
// it is ready when TryToShowTutorial runs.
class PanelScenarios : public TutorialTesting::TutorialScene {
 protected:
  SpawnScenario& Spawn() {
    auto& scenario = MakeScenario<SpawnScenario>(3);
    scenario.SetSpawnPanel(spawnPanel);
    return scenario;
  }
  MergeScenario& Merge() {
    auto& scenario = MakeScenario<MergeScenario>(4);
    scenario.SetSpawnPanel(spawnPanel);
    scenario.SetUpgradeWindow(upgradeWindow);
    scenario.SetLimitsPopup(limitsPopup);
    return scenario;
  }
  UpgradeLimitScenario& UpgradeLimit() {
    auto& scenario = MakeScenario<UpgradeLimitScenario>(5);
    scenario.SetSpawnPanel(spawnPanel);
    scenario.SetLimitsPopup(limitsPopup);
    return scenario;
  }
};

TEST_F(PanelScenarios, SpawnWaitsForThePanelThenPointsAtTheSpiderAndUnlocksOnTheFirstUnit) {
  SpawnScenario& scenario = Spawn();
  scenario.TryToShowTutorial();
  EXPECT_FALSE(scenario.IsStarted());
  // The try greys the button out but leaves the flag to the previous steps.
  EXPECT_FALSE(ButtonClickable());
  EXPECT_EQ(ButtonColor(), TutorialTesting::Disabled);
  EXPECT_TRUE(autoEnable.Value());

  // Initialising the panel is the event the scenario waits for: it starts without a second call to
  // TryToShowTutorial, and only now takes the flag down.
  spawnPanel->Init();
  ASSERT_TRUE(scenario.IsStarted());
  EXPECT_EQ(spawnPanel->SpawnTooltip, "Spider");
  EXPECT_FALSE(autoEnable.Value());

  spawnPanel->SetUnits(1);
  EXPECT_TRUE(scenario.IsFinished());
  EXPECT_EQ(spawnPanel->SpawnTooltip, "");
  EXPECT_TRUE(autoEnable.Value());
  EXPECT_TRUE(ButtonClickable());
  EXPECT_EQ(ButtonColor(), TutorialTesting::Enabled);
}

TEST_F(PanelScenarios, SpawnWithUnitsAlreadyOnTheGridFinishesAtOnceAndUnlocks) {
  autoEnable = false;  // as the assign step leaves it
  // The panel is ready with 2 units before the scenario exists, so no later unit event can finish
  // the step; the try itself has to notice them.
  spawnPanel->Preset(true, 2);
  SpawnScenario& scenario = Spawn();
  scenario.TryToShowTutorial();
  EXPECT_TRUE(scenario.IsFinished());
  EXPECT_TRUE(autoEnable.Value());
  EXPECT_TRUE(ButtonClickable());
}

TEST_F(PanelScenarios, AMergeBeforeTheMergeStepSkipsIt) {
  tutorialSlot->SetMerged();
  autoEnable = false;
  spawnPanel->Preset(true, 2);
  MergeScenario& scenario = Merge();
  int finished = 0;
  // Counts the finish reports: a skipped step never starts, yet it must still report its end
  // exactly once.
  scenario.Init([&finished](int) { ++finished; });
  scenario.TryToShowTutorial();
  EXPECT_FALSE(scenario.IsStarted());
  EXPECT_TRUE(scenario.IsFinished());
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(autoEnable.Value());
  EXPECT_FALSE(scenario.IsWaitingForRetry());
}

TEST_F(PanelScenarios, MergeWaitsUntilEveryConditionHoldsAndRetriesOnEachRelease) {
  struct Case {
    const char* name;
    std::function<void()> block;
    std::function<void()> release;
  };
  const Case cases[] = {
      {"the panel not initialised", [this] { spawnPanel->Preset(false, 2); },
       [this] { spawnPanel->Init(); }},
      {"a wave in progress", [this] { waveInProgress = true; },
       [this] { EndWave(); }},
      {"the limits popup open", [this] { limitsPopup->SetOpen(true); },
       [this] { limitsPopup->SetOpen(false); }},
      {"the upgrade window open", [this] { upgradeWindow->SetOpen(true); },
       [this] { upgradeWindow->SetOpen(false); }},
      {"one unit", [this] { spawnPanel->Preset(true, 1); },
       [this] { spawnPanel->SetUnits(2); }},
      {"three units", [this] { spawnPanel->Preset(true, 3); },
       [this] { spawnPanel->SetUnits(2); }},
      // Two kinds cannot be merged: pointing at a merge then would hold the start locked for good.
      {"two units that cannot merge", [this] { spawnPanel->EqualPair = false; },
       [this] {
         // The pair is made equal first, because SetUnits is what makes the scenario look again;
         // the count itself stays at 2.
         spawnPanel->EqualPair = true;
         spawnPanel->SetUnits(2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every round begins with all conditions met, and block then breaks just one, so a refused
    // start can only come from that one. The flag is raised again so that finding it down later is
    // the work of this round's try.
    spawnPanel->Preset(true, 2);
    spawnPanel->EqualPair = true;
    autoEnable = true;
    c.block();
    MergeScenario& scenario = Merge();
    scenario.TryToShowTutorial();
    EXPECT_FALSE(scenario.IsStarted());
    EXPECT_TRUE(scenario.IsWaitingForRetry());
    // Unlike the spawn step, a merge step that has to wait takes the flag down already at the
    // failed try.
    EXPECT_FALSE(autoEnable.Value());
    c.release();
    EXPECT_TRUE(scenario.IsStarted());
    EXPECT_FALSE(scenario.IsWaitingForRetry());
    // The scenario has started and would go on reacting to the shared panel, so it is destroyed,
    // and a frame is stepped, before the next case changes that panel.
    Engine::Object::Destroy(&scenario.GetGameObject());
    Step();
  }
}

TEST_F(PanelScenarios, MergeShowsItsHintUntilFewerThanTwoUnitsStand) {
  auto& hint = MakeControl<Core::UI::TooltipView>("Merge Hint");
  // Hidden first, so that only the scenario can be the reason it is active after the start.
  hint.GetGameObject().SetActive(false);
  spawnPanel->Preset(true, 2);
  MergeScenario& scenario = Merge();
  scenario.SetTooltipView(&hint);
  scenario.TryToShowTutorial();
  ASSERT_TRUE(scenario.IsStarted());
  EXPECT_TRUE(hint.GetGameObject().ActiveSelf());
  EXPECT_FALSE(autoEnable.Value());
  spawnPanel->SetUnits(3);  // a third unit spawned: still waiting for the merge
  EXPECT_FALSE(scenario.IsFinished());
  spawnPanel->SetUnits(1);
  EXPECT_TRUE(scenario.IsFinished());
  EXPECT_FALSE(hint.GetGameObject().ActiveSelf());
  EXPECT_TRUE(autoEnable.Value());
}

TEST_F(PanelScenarios, UpgradeLimitStartsOnlyAfterTheFirstBattle) {
  // The last two fields are read only when startsAtOnce is false; they describe the save slot at
  // the next wave end and whether the step starts then.
  struct Case {
    const char* name;
    int battleCount;
    int units;
    bool startsAtOnce;
    int battleCountAtNextEnd;
    bool startsAtNextEnd;
  };
  // A start takes a battle count of exactly 1 and an empty grid. The second row waits at 0 and
  // starts when a wave ends with the count at 1; the third has the right count but 2 units in the
  // way; the fourth goes from 2 to 3 and never meets the 1.
  const Case cases[] = {
      {"after the first battle with an empty grid", 1, 0, true, 1, true},
      {"before any battle, then the first ends", 0, 0, false, 1, true},
      {"units still on the grid", 1, 2, false, 1, false},
      {"after the second battle it keeps waiting", 2, 0, false, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    progressSlot->BattleCount = c.battleCount;
    spawnPanel->Preset(true, c.units);
    UpgradeLimitScenario& scenario = UpgradeLimit();
    scenario.TryToShowTutorial();
    EXPECT_EQ(scenario.IsStarted(), c.startsAtOnce);
    if (!c.startsAtOnce) {
      // The count is raised before the wave ends, because the scenario reads it when it retries at
      // that moment.
      progressSlot->BattleCount = c.battleCountAtNextEnd;
      EndWave();
      EXPECT_EQ(scenario.IsStarted(), c.startsAtNextEnd);
      EXPECT_EQ(scenario.IsWaitingForRetry(), !c.startsAtNextEnd);
    }
    Engine::Object::Destroy(&scenario.GetGameObject());
    Step();
    // The tooltip belongs to the shared panel, not to the destroyed scenario, so it is hidden by
    // hand before the next case.
    spawnPanel->HideUpgradeTooltip();
  }
}

TEST_F(PanelScenarios, UpgradeLimitPointsAtTheUpgradeButtonUntilALevelUp) {
  progressSlot->BattleCount = 1;
  spawnPanel->Preset(true, 0);
  UpgradeLimitScenario& scenario = UpgradeLimit();
  scenario.TryToShowTutorial();
  ASSERT_TRUE(scenario.IsStarted());
  EXPECT_TRUE(spawnPanel->UpgradeTooltip);
  EXPECT_FALSE(autoEnable.Value());
  EXPECT_FALSE(ButtonClickable());

  // While the popup is open the hint on the panel is hidden, and closing the popup without a
  // level-up brings it back, since the step is not done.
  limitsPopup->SetOpen(true);
  EXPECT_FALSE(spawnPanel->UpgradeTooltip);
  limitsPopup->SetOpen(false);
  EXPECT_TRUE(spawnPanel->UpgradeTooltip);

  limitsPopup->SetOpen(true);
  limitsPopup->LevelUp();
  EXPECT_TRUE(scenario.IsFinished());
  EXPECT_FALSE(spawnPanel->UpgradeTooltip);
  // The button is usable again; the flag is left for the battle to keep as it is.
  EXPECT_TRUE(ButtonClickable());
  EXPECT_EQ(ButtonColor(), TutorialTesting::Enabled);
  EXPECT_FALSE(autoEnable.Value());
  // The same close that restored the tooltip earlier must leave it hidden now that the step is
  // finished.
  limitsPopup->SetOpen(false);
  EXPECT_FALSE(spawnPanel->UpgradeTooltip);
}

}  // namespace PanelScenariosTests
