#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/UI/ButtonView.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Game/Tycoon/Controller/BuildingState.h"
#include "Game/Tycoon/TycoonLocation.h"
#include "Game/Tycoon/View/BuildingView.h"
#include "Quillfern/Localization/Localizator.h"

namespace BuildingStatesTests {

using Game::Tycoon::Controller::BuildingState;

// What a player sees on the Farm's panel for one saved rank and level.
struct PanelCase {
  const char* Name;
  int Rank;
  int Level;
  float Progress;
  BuildingState State;
  std::string Header;
  std::string Price;
  bool InfoShown;
  bool ProgressShown;
  float Fill;
};

class BuildingStates : public TycoonTesting::TycoonLocation, public testing::WithParamInterface<PanelCase> {};
class BuildingLanguage : public TycoonTesting::TycoonLocation {};

TEST_P(BuildingStates, ThePanelFollowsTheSavedRankAndLevel) {
  const PanelCase& c = GetParam();
  SaveBuilding("Farm", c.Rank, c.Level, c.Progress);
  ASSERT_NO_FATAL_FAILURE(Start());
  Game::Tycoon::Controller::BuildingController& farm = Building("Farm");
  Game::Tycoon::UI::BuildingUI& panel = Panel("Farm");

  EXPECT_EQ(farm.CurrentState(), c.State);
  EXPECT_EQ(panel.GetButtonView()->HeaderLabel()->GetText(), c.Header);
  EXPECT_EQ(panel.GetButtonView()->PriceLabel()->GetText(), c.Price);
  EXPECT_EQ(panel.InfoPanel()->ActiveSelf(), c.InfoShown);
  EXPECT_EQ(panel.WorkersPanel()->ActiveSelf(), c.InfoShown);
  EXPECT_EQ(panel.ProgressPanel()->ActiveSelf(), c.ProgressShown);
  if (c.ProgressShown) {
    EXPECT_FLOAT_EQ(panel.ProgressFill()->FillAmount(), c.Fill);
  }
}

// Ranks 0..4 cap at levels 0, 5, 10, 15, 20; the last level record is 20.
INSTANTIATE_TEST_SUITE_P(
    Farm, BuildingStates,
    testing::Values(
        PanelCase{"NotBuilt", 0, 0, 0, BuildingState::NotBuilt, "Buy", " <sprite name=coin> 10", false, false, 0},
        PanelCase{"BuildInProgress", 0, 0, 0.5f, BuildingState::BuildInProgress, "Buy", " <sprite name=coin> 10", false,
                  true, 0},
        PanelCase{"UpgradeWithinRankOne", 1, 2, 0, BuildingState::ReadyForUpgrade, "Upgrade", " <sprite name=coin> 12",
                  true, true, 0.4f},
        // At the cap the rank-1 price (two items) is asked, not the level's.
        PanelCase{"RankUpAtTheCap", 1, 5, 0, BuildingState::ReadyForRankUp, "Rank Up",
                  " <sprite name=coin> 50 <sprite name=wood> 5", true, true, 1},
        // A state the panel has no row for leaves the template's look.
        PanelCase{"RankUpInProgress", 1, 5, 0.25f, BuildingState::RankUpInProgress, "", "", true, true, 0},
        // Rank 2 spans levels 5 to 10.
        PanelCase{"UpgradeWithinRankTwo", 2, 7, 0, BuildingState::ReadyForUpgrade, "Upgrade", " <sprite name=coin> 17",
                  true, true, 0.4f},
        // The last level record ends the building even though rank 4 has a record.
        PanelCase{"MaxWithFurtherRanks", 3, 20, 0, BuildingState::MaxLevel, "Upgrade", "MAX", true, true, 1},
        PanelCase{"UpgradeWithinTheLastRank", 4, 18, 0, BuildingState::ReadyForUpgrade, "Upgrade",
                  " <sprite name=coin> 28", true, true, 0.6f}),
    [](const testing::TestParamInfo<PanelCase>& param) { return std::string(param.param.Name); });

// The panel is drawn again in the new language; the state stays.
TEST_F(BuildingLanguage, ThePanelRedrawsWhenTheLanguageChanges) {
  SaveBuilding("Farm", 1, 5);
  ASSERT_NO_FATAL_FAILURE(Start());
  Quillfern::Localization::Localizator::SetLanguage(Quillfern::Localization::DeviceLanguage::Russian);
  EXPECT_EQ(Panel("Farm").GetButtonView()->HeaderLabel()->GetText(), "Новый ранг");
  EXPECT_EQ(Panel("Farm").SpeedLabel()->GetText(), "+0/мин");
  Quillfern::Localization::Localizator::SetLanguage(Quillfern::Localization::DeviceLanguage::English);
  EXPECT_EQ(Panel("Farm").GetButtonView()->HeaderLabel()->GetText(), "Rank Up");
}

}  // namespace BuildingStatesTests
