/*
 * Checks the warrior limits popup, its rows and the marker on the button that opens it.
 * Collections and their limits are written into the battle slot, and Show builds one row for each
 * of them from the slot, the price table and the current location. Buying in a row takes the
 * resources, raises the limit in the slot and reports the level-up, after which the marker works
 * with the next price. Collections therefore have to be in the slot before Show, and RefreshPrices
 * has to follow when the marker is to know them.
 */
#include <string>
#include <vector>

#include "Core/UI/ButtonView.h"
#include "Core/UI/TooltipView.h"
#include "Game/Battle/UI/UpgradeTexts.h"
#include "Game/Battle/UI/WarriorLimitsPanel.h"
#include "Game/Battle/UI/UpgradeWindowsFixture.h"

namespace WarriorLimitsTests {

using Game::Battle::UI::WarriorLimitsPanel;
using UpgradeWindowsTesting::UpgradeWindowsFixture;

// The shipped table gives location 1 Spider steps 1..4 (coin 10, 40, 90, 160) and Slime 1..4
// (coin 12, 50, 112, 200); location 2's third Spider step costs coin 180 and wood 10.
class WarriorLimitsTest : public UpgradeWindowsFixture {
 protected:
  // The base setup resolves the storage used here. After a fatal failure there the storage may be
  // null, so the method stops before touching it.
  void SetUp() override {
    UpgradeWindowsFixture::SetUp();
    if (HasFatalFailure()) return;
    progress = storage->Get<Game::Data::ProgressSlot>();
    ASSERT_NE(progress, nullptr);
  }

  // Rows are numbered in the order their collections were added. A missing row throws, because a
  // fatal assertion cannot be used in a function that returns a value; the test then fails instead
  // of reading past the end.
  WarriorLimitsPanel& ShownRow(std::size_t index) {
    const std::vector<WarriorLimitsPanel*> rows = popup->Panels();
    if (index >= rows.size()) throw std::out_of_range("no such row");
    return *rows[index];
  }
  static std::string PriceOf(WarriorLimitsPanel& row) { return row.UpgradeButtonView()->PriceLabel()->GetText(); }
  // Reads the text only; whether the tooltip is visible is not checked.
  static std::string TooltipOf(WarriorLimitsPanel& row) { return row.Tooltip()->Label()->GetText(); }
  bool MarkerShown() const { return limitButton->UpgradeMarker()->ActiveSelf(); }

  Game::Data::ProgressSlot* progress = nullptr;
};

TEST_F(WarriorLimitsTest, ShowMakesOneRowPerCollectionAndCloseRemovesThem) {
  battleSlot->AddCollection("Spider", 1);
  battleSlot->AddCollection("Slime", 0);
  std::vector<bool> raised;
  // The popup also reports itself hidden when the scene goes, after this test's locals.
  const Engine::ListenerId listener =
      popup->OnPopupActivityChangedEvent().Add([&raised](bool shown) { raised.push_back(shown); });
  popup->Show();
  ASSERT_EQ(popup->Panels().size(), 2u);
  EXPECT_EQ(ShownRow(0).Collection(), "Spider");
  EXPECT_EQ(ShownRow(1).Collection(), "Slime");
  EXPECT_TRUE(popup->IsActive());
  EXPECT_TRUE(popup->PopupRoot()->ActiveSelf());
  popup->Show();  // shown already: no second set of rows
  EXPECT_EQ(popup->Panels().size(), 2u);

  popup->Hide();  // hiding alone keeps the rows for the next look
  EXPECT_EQ(popup->Panels().size(), 2u);
  popup->Show();
  popup->OnCloseClick();
  app.Step(Frame);
  EXPECT_TRUE(popup->Panels().empty());
  EXPECT_FALSE(popup->IsActive());
  EXPECT_FALSE(popup->PopupRoot()->ActiveSelf());
  // Four reports for five calls: the second Show came while the popup was already open and raised
  // nothing.
  EXPECT_EQ(raised, (std::vector<bool>{true, false, true, false}));
  popup->OnPopupActivityChangedEvent().Remove(listener);
}

TEST_F(WarriorLimitsTest, RowsShowLockProgressPriceAndMaximum) {
  struct Case {
    const char* Name;
    int Limit;
    double Coins;
    bool Locked;
    const char* Progress;
    // The limit divided by the number of steps in the table: 2 of 4 gives 0.5.
    float Fill;
    // The price of the next step, so limit 2 shows the third Spider price, 90. Each resource is
    // written with a space in front of it, hence the leading blank.
    const char* Price;
    bool Enabled;
  };
  const std::vector<Case> cases = {
      {"locked", 0, 0, true, "0 <sprite name=ArrowRight> 1", 0.0f, " <sprite name=coin> 10", false},
      {"opened and affordable", 2, 90, false, "2 <sprite name=ArrowRight> 3", 0.5f, " <sprite name=coin> 90", true},
      {"at the maximum", 4, 100000, false, "4", 1.0f, "Max", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Drops the collection of the previous case, so that row 0 belongs to the one added next.
    battleSlot->ResetData();
    battleSlot->AddCollection("Spider", c.Limit);
    SetCoins(c.Coins);
    popup->Show();
    WarriorLimitsPanel& row = ShownRow(0);
    EXPECT_EQ(row.LockedPanel()->ActiveSelf(), c.Locked);
    EXPECT_EQ(row.OpenedPanel()->ActiveSelf(), !c.Locked);
    EXPECT_EQ(row.ProgressLabel()->GetText(), c.Progress);
    EXPECT_FLOAT_EQ(row.Progress()->FillAmount(), c.Fill);
    EXPECT_EQ(PriceOf(row), c.Price);
    EXPECT_EQ(LooksEnabled(*row.UpgradeButtonView()), c.Enabled);
    EXPECT_EQ(row.UnitIcon()->Sprite(), "unit_spider");
    // Closing removes the rows. With the popup left open, the next Show would do nothing and the
    // old row would be read again.
    popup->OnCloseClick();
    app.Step(Frame);
  }
}

TEST_F(WarriorLimitsTest, BuyingFromZeroOpensTheRowAndRaisesTheLevelUp) {
  battleSlot->AddCollection("Spider", 0);
  // 15 minus the first price of 10 leaves 5, and the row then asks for the second price, 40.
  SetCoins(15);
  popup->Show();
  std::vector<std::pair<std::string, int>> levelUps;
  const Engine::ListenerId listener = popup->OnLevelUpEvent().Add(
      [&levelUps](const std::string& collection, int level) { levelUps.emplace_back(collection, level); });
  WarriorLimitsPanel& row = ShownRow(0);
  ClickOn(row.UpgradeButtonView()->GetGameObject());
  // Starts at a value no limit has, so the check below also proves that the lookup wrote to it.
  int level = -1;
  ASSERT_TRUE(battleSlot->TryGetCollectionLevel("Spider", level));
  EXPECT_EQ(level, 1);
  EXPECT_DOUBLE_EQ(resources->GetResource("coin"), 5);
  EXPECT_TRUE(row.OpenedPanel()->ActiveSelf());
  EXPECT_FALSE(row.LockedPanel()->ActiveSelf());
  EXPECT_EQ(row.ProgressLabel()->GetText(), "1 <sprite name=ArrowRight> 2");
  EXPECT_EQ(PriceOf(row), " <sprite name=coin> 40");
  EXPECT_EQ(levelUps, (std::vector<std::pair<std::string, int>>{{"Spider", 1}}));
  // The listener holds a reference to a local vector, so it must not outlive this test.
  popup->OnLevelUpEvent().Remove(listener);
}

TEST_F(WarriorLimitsTest, AtTheMaximumTheButtonStaysDisabledAndTheClickSaysSo) {
  battleSlot->AddCollection("Spider", 4);
  popup->Show();
  WarriorLimitsPanel& row = ShownRow(0);
  // Each change of coins refreshes the open row, and no amount may turn "Max" back into a price.
  for (double coins : {0.0, 500.0, 100000.0}) {
    SetCoins(coins);
    EXPECT_EQ(PriceOf(row), "Max");
    EXPECT_FALSE(LooksEnabled(*row.UpgradeButtonView()));
  }
  // The click is still handled although the button looks disabled; it sets the tooltip and takes
  // nothing.
  row.OnUpgradeClick();
  EXPECT_EQ(TooltipOf(row), "it is maximum level");
  int level = 0;
  battleSlot->TryGetCollectionLevel("Spider", level);
  EXPECT_EQ(level, 4);
  EXPECT_DOUBLE_EQ(resources->GetResource("coin"), 100000);
}

TEST_F(WarriorLimitsTest, ARefusedPurchaseListsWhatToProduce) {
  // Set before Show, because the price depends on the location: with limit 2 the row asks for
  // location 2's third step.
  progress->CurrentLocation = 2;
  battleSlot->AddCollection("Spider", 2);
  SetCoins(500);  // enough coin, no wood
  popup->Show();
  WarriorLimitsPanel& row = ShownRow(0);
  EXPECT_EQ(PriceOf(row), " <sprite name=coin> 180 <sprite name=wood> 10");
  EXPECT_FALSE(LooksEnabled(*row.UpgradeButtonView()));
  row.OnUpgradeClick();
  // The tooltip names each resource of the price, the coin included, although 500 coins would
  // cover the 180.
  EXPECT_EQ(TooltipOf(row), "Produce more\n<sprite name=coin>coin,<sprite name=wood>wood\nin camp");
  // A refused purchase takes nothing, not even the part that could have been paid.
  EXPECT_DOUBLE_EQ(resources->GetResource("coin"), 500);
  int level = 0;
  battleSlot->TryGetCollectionLevel("Spider", level);
  EXPECT_EQ(level, 2);
}

TEST_F(WarriorLimitsTest, ACollectionTheTableLacksShowsAsAtItsMaximum) {
  battleSlot->AddCollection("Dragon", 0);
  popup->Show();
  WarriorLimitsPanel& row = ShownRow(0);
  // With no steps in the table the maximum is 0, so a limit of 0 already counts as reached and the
  // progress shows no arrow.
  EXPECT_EQ(row.MaxCount(), 0);
  EXPECT_EQ(PriceOf(row), "Max");
  EXPECT_EQ(row.ProgressLabel()->GetText(), "0");
  row.OnUpgradeClick();
  EXPECT_EQ(TooltipOf(row), "it is maximum level");
}

TEST_F(WarriorLimitsTest, ProduceMoreWithoutItemsDropsTheFirstLineBreak) {
  EXPECT_EQ(Game::Battle::UI::UpgradeTexts::ProduceMore(nullptr), "Produce more\nin camp");
}

TEST_F(WarriorLimitsTest, TheMarkerFollowsWhetherAnyLimitCanBePaid) {
  battleSlot->AddCollection("Spider", 4);  // at its maximum: never counts
  battleSlot->AddCollection("Slime", 0);   // next step coin 12
  // The collections were added after the button had started, so it has to read their prices anew
  // before the coins are compared.
  limitButton->RefreshPrices();
  SetCoins(11);
  EXPECT_FALSE(MarkerShown());
  SetCoins(12);
  EXPECT_TRUE(MarkerShown());
  SetCoins(11);
  EXPECT_FALSE(MarkerShown());

  // A level-up in the popup reads the next prices: Slime's second step costs 50.
  SetCoins(30);
  EXPECT_TRUE(MarkerShown());
  popup->Show();
  // Row 1 is Slime, added second. Its first step costs 12, so 30 coins become 18, too few for the
  // 50 of the second step, and the marker goes out.
  ShownRow(1).OnUpgradeClick();
  EXPECT_DOUBLE_EQ(resources->GetResource("coin"), 18);
  EXPECT_FALSE(MarkerShown());
  SetCoins(50);
  EXPECT_TRUE(MarkerShown());
}

TEST_F(WarriorLimitsTest, ACoinHeldForTheFirstTimeLightsTheMarker) {
  battleSlot->AddCollection("Slime", 0);
  limitButton->RefreshPrices();
  slot->ResetData();  // no coin entry at all: the next one is added, not changed
  SetCoins(12);
  EXPECT_TRUE(MarkerShown());
}

TEST_F(WarriorLimitsTest, TheLimitsButtonOpensThePopupByPointer) {
  battleSlot->AddCollection("Spider", 1);
  Engine::GameObject* opener = app.Scenes().Find("Canvas/Upgrade Windows/Limits Button");
  ASSERT_NE(opener, nullptr);
  ClickOn(*opener);
  EXPECT_TRUE(popup->IsActive());
  EXPECT_EQ(popup->Panels().size(), 1u);
  Engine::GameObject* close = app.Scenes().Find("Canvas/Upgrade Windows/Limits Popup/Panel/Close");
  ASSERT_NE(close, nullptr);
  ClickOn(*close);
  EXPECT_FALSE(popup->IsActive());
  // Closing by pointer clears the rows just as calling OnCloseClick does.
  EXPECT_TRUE(popup->Panels().empty());
}

}  // namespace WarriorLimitsTests
