/*
 * Plays a fresh save with real clicks, from the first spawn to the end of the first battle. The
 * test presses the Spider button, then the start button, and from there only steps frames while
 * two event listeners collect how waves and the battle end. Spawning, fighting and rewards all run
 * in the booted location, so a change to their balance can fail this test without any code being
 * wrong.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <vector>

#include "Engine/Input/InputState.h"
#include "Engine/UI/RectTransform.h"
#include "Game/Battle/Controller/BattleController.h"
#include "Game/Battle/Controller/IWaveController.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Battle/UI/StartBattleButton.h"
#include "Game/Economy/BootedLocation.h"
#include "Game/Merge/Controller/MergeGridUnitsController.h"
#include "Game/Merge/UI/SpawnUnitButton.h"
#include "Game/Merge/UI/SpawnUnitsPanel.h"
#include "Support/PointerPress.h"

namespace FreshSaveFirstCoinsTests {

using Game::Merge::UI::SpawnUnitButton;
using Game::Merge::UI::SpawnUnitsPanel;

class FreshSaveFirstCoins : public EconomyTesting::BootedLocation {
 protected:
  void Click(const Engine::GameObject& element) {
    TestSupport::PressMiddle(app, element, Frame, TestSupport::Approach::HoverFirst);
  }
};

// What a new player can do before owning a single coin: the one free Spider, pressed out of
// the spawn panel, wins the first wave of Location_1 and its reward lands in the stock.
TEST_F(FreshSaveFirstCoins, OneFreeSpiderWinsTheFirstWaveAndEarnsCoins) {
  auto* panel = app.Scenes().FindObjectOfType<SpawnUnitsPanel>(true);
  auto* units = location->GetScope()->TryResolve<Game::Merge::Controller::MergeGridUnitsController>();
  auto* battle = location->GetScope()->TryResolve<Game::Battle::Controller::BattleController>();
  auto* waves = location->GetScope()->TryResolve<Game::Battle::Controller::IWaveController>();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(units, nullptr);
  ASSERT_NE(battle, nullptr);
  ASSERT_NE(waves, nullptr);
  // Gives the panel time to finish starting before its button is looked up.
  Run(0.3f);
  ASSERT_DOUBLE_EQ(resources->GetResource("coin"), 0.0);
  SpawnUnitButton* spider = panel->FindButton("Spider");
  ASSERT_NE(spider, nullptr);
  ASSERT_EQ(spider->CurrentMaxCount(), 1) << "a fresh save fields one Spider";

  Click(spider->GetGameObject());
  ASSERT_EQ(units->UnitsCount().Value(), 1);
  // The second press must change nothing, since the single spawn is used up.
  Click(spider->GetGameObject());
  ASSERT_EQ(units->UnitsCount().Value(), 1) << "the allowance is one Spider";

  std::vector<std::pair<bool, int>> ends;
  // Added before the start button is pressed, so no wave can end unheard.
  battle->OnWaveBattleEndEvent.Add([&ends](bool won, int wave) { ends.emplace_back(won, wave); });
  ASSERT_TRUE(battle->StartBattleButtonState().Value());
  auto* start = app.Scenes().FindObjectOfType<Game::Battle::UI::StartBattleButton>(true);
  ASSERT_NE(start, nullptr);
  Click(start->GetGameObject());
  ASSERT_TRUE(waves->IsWaveInProgress().Value()) << "the start button started the wave";
  EXPECT_FALSE(panel->ButtonsContainer()->GetGameObject().ActiveSelf()) << "no spawning during the fight";
  int firstWaveFrames = 0;
  // Stops on the first frame in which a wave has ended, which is why exactly one entry is
  // expected. The bound of 3600 frames keeps a stuck fight from hanging the test.
  for (; firstWaveFrames < 3600 && ends.empty(); ++firstWaveFrames) app.Step(Frame);
  ASSERT_EQ(ends.size(), 1u) << "the wave ends within a minute";
  // Won, and waves are numbered from 1.
  EXPECT_EQ(ends[0], std::make_pair(true, 1));
  EXPECT_GT(resources->GetResource("coin"), 0.0);
  // Printed for information only; neither number is checked.
  std::printf("first wave: %d frames, %.0f coins\n", firstWaveFrames, resources->GetResource("coin"));

  // A won wave is followed by the next at once, fought by whoever survived: the buttons stay
  // hidden until a battle ends, and then offer the whole allowance again.
  EXPECT_TRUE(waves->IsWaveInProgress().Value());
  EXPECT_FALSE(panel->ButtonsContainer()->GetGameObject().ActiveSelf());
  std::vector<bool> battleEnds;
  // This event ends the whole battle, while the earlier one comes once per wave. The earlier
  // listener keeps collecting, so its list gives the number of waves printed below.
  battle->OnBattleEndEvent.Add([&battleEnds](bool won) { battleEnds.push_back(won); });
  for (int frame = 0; frame < 7200 && battleEnds.empty(); ++frame) app.Step(Frame);
  // Winning or losing are both accepted here; only an end is required, and front() below relies on
  // it.
  ASSERT_FALSE(battleEnds.empty()) << "the lone Spider's run ends within two minutes";
  std::printf("the battle ended %s after %zu waves, %.0f coins\n", battleEnds.front() ? "won" : "lost", ends.size(),
              resources->GetResource("coin"));
  EXPECT_TRUE(panel->ButtonsContainer()->GetGameObject().ActiveSelf());
  EXPECT_EQ(spider->CounterLabel()->GetText(), "1/1") << "the next battle's allowance";
}

}  // namespace FreshSaveFirstCoinsTests
