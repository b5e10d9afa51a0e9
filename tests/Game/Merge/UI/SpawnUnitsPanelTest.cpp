/*
 * Presses the spawn panel of a booted location and checks its buttons, labels and pointers against
 * the controllers behind it. A button's numbers come from two places: the collection level in the
 * battle slot sets how many units of a kind may be spawned, and the grid's unit controller counts
 * those that were. Most tests change one of these, by a click or directly, and read the panel
 * right after. SetUp must have found the panel and both buttons before a test body can use the
 * pointers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Engine/Input/EventSystem.h"
#include "Engine/Input/InputState.h"
#include "Engine/UI/RectTransform.h"
#include "Game/Battle/Controller/BattleController.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Battle/Data/UnitsOnLocationsInfo.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Economy/BootedLocation.h"
#include "Game/Merge/Controller/MergeGridUnitsController.h"
#include "Game/Merge/UI/SpawnUnitButton.h"
#include "Game/Merge/UI/SpawnUnitsPanel.h"
#include "Quillfern/Localization/Localizator.h"
#include "Quillfern/Persistence/Storage.h"
#include "Support/PointerPress.h"

namespace SpawnUnitsPanelTests {

using Game::Economy::Data::KeyValueItem;
using Game::Merge::Controller::MergeGridUnitsController;
using Game::Merge::UI::SpawnUnitButton;
using Game::Merge::UI::SpawnUnitsPanel;
using testing::ElementsAre;

// The shipped Location_1 on a fresh save with its spawn panel, pressed through the event
// system the way a finger presses it.
class LocationSpawnPanel : public EconomyTesting::BootedLocation {
 protected:
  void SetUp() override {
    BootedLocation::SetUp();
    // A failed ASSERT in the base class only leaves the base SetUp, so without this check the
    // lines below would go on with a location that may not be there.
    if (HasFatalFailure()) return;
    panel = app.Scenes().FindObjectOfType<SpawnUnitsPanel>(true);
    ASSERT_NE(panel, nullptr);
    units = location->GetScope()->TryResolve<MergeGridUnitsController>();
    ASSERT_NE(units, nullptr);
    battleSlot = location->GetScope()->Resolve<Quillfern::Persistence::Storage>().Get<Game::Battle::Data::BattleSlot>();
    ASSERT_NE(battleSlot, nullptr);
    // Long enough for the buttons to exist, yet short enough that the panel is not inited, which
    // one test below depends on.
    Run(0.1f);
    spider = panel->FindButton("Spider");
    slime = panel->FindButton("Slime");
    ASSERT_NE(spider, nullptr);
    ASSERT_NE(slime, nullptr);
  }

  void Click(SpawnUnitButton& button) {
    TestSupport::PressMiddle(app, button.GetGameObject(), Frame, TestSupport::Approach::HoverFirst);
  }

  // A missing label reads as a visible text, so the comparison fails with a message and does not
  // crash.
  static std::string TextOf(const Engine::UI::Text* label) { return label != nullptr ? label->GetText() : "<none>"; }
  static std::string Tooltip(const SpawnUnitButton& button) { return TextOf(button.InfoTooltip()->Label()); }

  // All of these are borrowed from the scene and the location's scope.
  SpawnUnitsPanel* panel = nullptr;
  MergeGridUnitsController* units = nullptr;
  Game::Battle::Data::BattleSlot* battleSlot = nullptr;
  SpawnUnitButton* spider = nullptr;
  SpawnUnitButton* slime = nullptr;
};

TEST_F(LocationSpawnPanel, AFirstStartFieldsOneSpiderAndPricesTheSlime) {
  // The order matters: later tests reach the Slime by index 1. Level 0 means not bought yet, and
  // from 1 on the level is also the number of spawns allowed.
  ASSERT_EQ(battleSlot->CollectionDataList.size(), 2u);
  EXPECT_EQ(battleSlot->CollectionDataList[0]->Collection, "Spider");
  EXPECT_EQ(battleSlot->CollectionDataList[0]->Level, 1);
  EXPECT_EQ(battleSlot->CollectionDataList[1]->Collection, "Slime");
  EXPECT_EQ(battleSlot->CollectionDataList[1]->Level, 0);
  ASSERT_EQ(panel->SpawnUnitButtons().size(), 2u);

  EXPECT_EQ(TextOf(spider->CounterLabel()), "1/1");
  EXPECT_TRUE(spider->OpenedDefaultView()->ActiveSelf());
  EXPECT_FALSE(spider->OpenedFirstView()->ActiveSelf());
  // The back sprite tells whether a press would achieve anything right now.
  EXPECT_EQ(spider->IconBack()->Sprite(), spider->EnableSpawnSprite());
  EXPECT_EQ(spider->Icon()->Sprite(), "unit_spider");

  EXPECT_EQ(TextOf(slime->PriceLabel()), " <sprite name=coin> 12");
  EXPECT_TRUE(slime->OpenedFirstView()->ActiveSelf());
  EXPECT_FALSE(slime->OpenedDefaultView()->ActiveSelf());
  EXPECT_FALSE(slime->Locked()->ActiveSelf());
  EXPECT_EQ(slime->IconBack()->Sprite(), slime->DisableSpawnSprite()) << "no coins yet";

  EXPECT_EQ(TextOf(panel->PartyLabel()), "Party limit");
  EXPECT_FLOAT_EQ(panel->PartyLimitProgressBar()->FillAmount(), 0.0f);
  EXPECT_TRUE(panel->IsSpawnAvailable());
  // The streamed part is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

TEST_F(LocationSpawnPanel, TurnsInitedAfterAFifthOfASecond) {
  // SetUp has already run 0.1 s past the panel's start.
  EXPECT_FALSE(panel->IsInited());
  int raised = 0;
  panel->OnInitedEvent().Add([&raised] { ++raised; });
  // 0.1 s from SetUp plus 0.15 s is 0.25 s, just past the fifth of a second.
  Run(0.15f);
  EXPECT_TRUE(panel->IsInited());
  EXPECT_EQ(raised, 1);
}

TEST_F(LocationSpawnPanel, APressSpawnsASpiderUntilTheAllowanceIsUsed) {
  std::vector<int> counts;
  panel->OnUnitsCountChangedEvent().Add([&counts](int count) { counts.push_back(count); });
  Click(*spider);
  EXPECT_EQ(units->UnitsCount().Value(), 1);
  EXPECT_EQ(panel->UnitsCount(), 1);
  EXPECT_THAT(counts, ElementsAre(1));
  // Spawns left, then spawns allowed: 1 - 1 = 0 of 1.
  EXPECT_EQ(TextOf(spider->CounterLabel()), "0/1");
  EXPECT_EQ(spider->IconBack()->Sprite(), spider->DisableSpawnSprite());
  // The bar shows spawned units over the party limit. The limit is read from the controller, so a
  // change in the shipped table does not break this line.
  EXPECT_FLOAT_EQ(panel->PartyLimitProgressBar()->FillAmount(), 1.0f / static_cast<float>(units->MaxUnitCount().Value()));

  Click(*spider);
  EXPECT_EQ(units->UnitsCount().Value(), 1) << "no spawn left";
  EXPECT_EQ(Tooltip(*spider), "Unit limit reached");

  // A battle takes the units and resets the grid's counters: the allowance is whole again.
  units->ResetUnitsCount();
  EXPECT_EQ(TextOf(spider->CounterLabel()), "1/1");
  EXPECT_EQ(spider->IconBack()->Sprite(), spider->EnableSpawnSprite());
}

TEST_F(LocationSpawnPanel, AnAllowanceOfTwoCountsDownToZero) {
  // Raises the Spider from level 1 to 2. The label has to follow at once, as no frame is run in
  // between.
  battleSlot->LevelUpCollection("Spider");
  EXPECT_EQ(TextOf(spider->CounterLabel()), "2/2");
  Click(*spider);
  Click(*spider);
  EXPECT_EQ(TextOf(spider->CounterLabel()), "0/2");
  EXPECT_EQ(units->UnitsCount().Value(), 2);
  Click(*spider);
  EXPECT_EQ(units->UnitsCount().Value(), 2);
  EXPECT_EQ(Tooltip(*spider), "Unit limit reached");
}

TEST_F(LocationSpawnPanel, AFullPartyRefusesTheNextSpawn) {
  const int limit = units->MaxUnitCount().Value();
  ASSERT_GT(limit, 1);
  // Starting from level 1, this many level-ups allow limit + 1 spiders. The kind's own allowance
  // then outlasts the party limit, so the party limit is what refuses the last press. With a limit
  // of 5 the level is 6, and five spawns leave 1/6.
  for (int level = 1; level <= limit; ++level) battleSlot->LevelUpCollection("Spider");
  for (int spawn = 0; spawn < limit; ++spawn) Click(*spider);
  ASSERT_EQ(units->SpawnedUnitsCount().Value(), limit);
  EXPECT_FALSE(panel->IsSpawnAvailable());
  EXPECT_EQ(TextOf(panel->PartyLabel()), "Party is full!");
  EXPECT_EQ(panel->PartyLabel()->GetColor(), panel->MaxPartyColor());
  EXPECT_FLOAT_EQ(panel->PartyLimitProgressBar()->FillAmount(), 1.0f);

  Click(*spider);
  EXPECT_EQ(units->SpawnedUnitsCount().Value(), limit);
  EXPECT_EQ(TextOf(spider->CounterLabel()), "1/" + std::to_string(limit + 1)) << "a refused press uses no spawn";
  EXPECT_EQ(Tooltip(*spider), "Party limit reached");

  // The label follows the language with the key it shows.
  Quillfern::Localization::Localizator::SetLanguage(Quillfern::Localization::DeviceLanguage::Russian);
  EXPECT_EQ(TextOf(panel->PartyLabel()), "Отряд заполнен!");
  // The language is shared by the whole process, so it must go back to English for the checks
  // below and for later tests.
  Quillfern::Localization::Localizator::SetLanguage(Quillfern::Localization::DeviceLanguage::English);

  units->ResetUnitsCount();
  EXPECT_EQ(TextOf(panel->PartyLabel()), "Party limit");
  EXPECT_EQ(panel->PartyLabel()->GetColor(), panel->DefaultPartyColor());
}

TEST_F(LocationSpawnPanel, ALockedKindIsBoughtWithItsPrice) {
  // With no coins the press only explains what is missing; the level stays at 0.
  Click(*slime);
  EXPECT_EQ(Tooltip(*slime), "Produce more\n<sprite name=coin>coin\nin camp");
  EXPECT_EQ(battleSlot->CollectionDataList[1]->Level, 0);

  // Covers the price of 12 and leaves 3. The sprite is checked before any press or frame, so it
  // must react to the stock itself.
  ASSERT_TRUE(resources->TryAddResource("coin", 15));
  EXPECT_EQ(slime->IconBack()->Sprite(), slime->EnableSpawnSprite()) << "a locked button follows the stock";
  Click(*slime);
  EXPECT_DOUBLE_EQ(resources->GetResource("coin"), 3.0);
  EXPECT_EQ(battleSlot->CollectionDataList[1]->Level, 1);
  EXPECT_TRUE(slime->IsOpened());
  EXPECT_EQ(TextOf(slime->CounterLabel()), "1/1");
  EXPECT_TRUE(slime->OpenedDefaultView()->ActiveSelf());
  EXPECT_EQ(units->UnitsCount().Value(), 0) << "buying spawns nothing";
  // The first press bought the kind and this one spawns it.
  Click(*slime);
  EXPECT_EQ(units->UnitsCount().Value(), 1);
  EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

TEST_F(LocationSpawnPanel, TheButtonsHideWhileABattleRuns) {
  auto* battle = location->GetScope()->TryResolve<Game::Battle::Controller::BattleController>();
  ASSERT_NE(battle, nullptr);
  // The events are raised by hand, so only the panel's reaction is tested and no fight has to run.
  // The false below stands for a lost battle.
  battle->OnBattleStartEvent.Invoke();
  EXPECT_FALSE(panel->ButtonsContainer()->GetGameObject().ActiveSelf());
  battle->OnBattleEndEvent.Invoke(false);
  EXPECT_TRUE(panel->ButtonsContainer()->GetGameObject().ActiveSelf());
}

TEST_F(LocationSpawnPanel, TheTutorialPointersBobOverTheirTargets) {
  Engine::Transform& pointer = *panel->SpawnTooltip();
  EXPECT_FALSE(pointer.GetGameObject().ActiveSelf());
  panel->ShowSpawnTooltip("Dragon");
  EXPECT_FALSE(pointer.GetGameObject().ActiveSelf()) << "no button of that kind";
  panel->ShowSpawnTooltip("Slime");
  ASSERT_TRUE(pointer.GetGameObject().ActiveSelf());
  // The pointer itself stays at the button's position; the bobbing moves its first child, which is
  // why the checks below read GetChild(0).
  EXPECT_EQ(pointer.LocalPosition(), slime->GetTransform().LocalPosition());
  // Half a second takes the child to the far end of its path. After the next half it must have
  // come back by more than 5 units.
  Run(0.5f);
  EXPECT_NEAR(pointer.GetChild(0).LocalPosition().y, SpawnUnitsPanel::SpawnTooltipBobY, 1.0f);
  Run(0.5f);
  EXPECT_LT(pointer.GetChild(0).LocalPosition().y, SpawnUnitsPanel::SpawnTooltipBobY - 5.0f) << "and back";
  panel->HideSpawnTooltip();
  EXPECT_FALSE(pointer.GetGameObject().ActiveSelf());

  Engine::Transform& upgrade = *panel->UpgradeTooltip();
  panel->ShowUpgradeTooltip();
  ASSERT_TRUE(upgrade.GetGameObject().ActiveSelf());
  // Unlike the spawn pointer, this one moves itself and not a child.
  Run(0.5f);
  EXPECT_NEAR(upgrade.LocalPosition().y, SpawnUnitsPanel::UpgradeTooltipBobY, 1.0f);
  panel->HideUpgradeTooltip();
  EXPECT_FALSE(upgrade.GetGameObject().ActiveSelf());
}

TEST_F(LocationSpawnPanel, AnUnknownKindIsLoggedAndAKindWithoutPriceGetsNoButton) {
  auto* kinds = location->GetScope()->Resolve<Game::Core::Controller::Balance>().Get<Game::Battle::Data::UnitsOnLocationsInfo>();
  ASSERT_NE(kinds, nullptr);
  // Imp has no price in location 1.
  kinds->OnData(std::string("Location\tCollection\n1\tSpider\n\tDragon\n\tImp\n\tSlime\n"));
  // The first panel already built its buttons in SetUp, so a second one is made to read the
  // changed table.
  Engine::GameObject* second = app.Scenes().Instantiate("Location/SpawnPanel", panel->GetTransform().Parent());
  ASSERT_NE(second, nullptr);
  Run(0.05f);
  auto* made = second->GetComponent<SpawnUnitsPanel>();
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(made->SpawnUnitButtons().size(), 2u);
  EXPECT_EQ(made->SpawnUnitButtons()[0]->UnitType(), Game::Battle::ViewController::EntityType::Spider);
  EXPECT_EQ(made->SpawnUnitButtons()[1]->UnitType(), Game::Battle::ViewController::EntityType::Slime);
  // Exactly one error: the unknown Dragon is reported, while the Imp without a price is passed
  // over silently.
  EXPECT_THAT(log->Errors(), ElementsAre("Try create button for unit id 'Dragon', but it's entity type is unknown."));
  Run(0.05f);
  EXPECT_EQ(made->ButtonsContainer()->GetGameObject().GetComponentsInChildren<SpawnUnitButton>(true).size(), 2u)
      << "no blank buttons are left in the row";
}

TEST_F(LocationSpawnPanel, TheNotEnoughAndPriceTextsNameEveryItem) {
  struct Case {
    std::vector<KeyValueItem> Price;
    std::string Text;
  };
  // Items are joined by a comma with none at the end, and an empty price drops the item line
  // altogether.
  const std::vector<Case> cases = {
      {{KeyValueItem{"coin", 40}, KeyValueItem{"wood", 5}}, "Produce more\n<sprite name=coin>coin,<sprite name=wood>wood\nin camp"},
      {{KeyValueItem{"coin", 40}}, "Produce more\n<sprite name=coin>coin\nin camp"},
      {{}, "Produce more\nin camp"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpawnUnitButton::NotEnoughResourcesText(c.Price), c.Text);
  }
  // Each item starts with a space, even the first. Whole amounts show no decimals, so 40 stays 40
  // while 2.5 keeps its fraction.
  EXPECT_EQ(SpawnUnitButton::PriceText({KeyValueItem{"coin", 40}, KeyValueItem{"wood", 2.5f}}),
            " <sprite name=coin> 40 <sprite name=wood> 2.5");
  EXPECT_EQ(SpawnUnitButton::PriceText({}), "");
}

}  // namespace SpawnUnitsPanelTests
