/*
 * Drives the unit upgrade window of a booted location through its five row panels and checks the
 * texts, button colours, coins and levels that result. Levels and coins are set through the
 * fixture, the open window refreshes its rows, and the labels are read back. A click runs the
 * other way, from the row to the controller that holds the number, and takes the coins. A closed
 * window does not format its rows, so a test that compares labels shows it first. The first-frame
 * tests do without the shared fixture, because its setup already runs a frame.
 */
#include <string>
#include <vector>

#include "Core/UI/ButtonView.h"
#include "Core/UI/TooltipView.h"
#include "Engine/Math/Color.h"
#include "Game/Battle/UI/UpgradeTexts.h"
#include "Game/Battle/UI/UpgradeUnitsPanel.h"
#include "Game/Battle/UI/UpgradeUnitsWindow.h"
#include "Game/Battle/UI/UpgradeWindowsFixture.h"
#include "Game/Tycoon/Controller/WorkersController.h"

namespace UpgradeUnitsWindowTests {

using Game::Battle::Controller::UpgradeState;
using Game::Battle::UI::UpgradeUnitsPanel;
using UpgradeWindowsTesting::UpgradeWindowsFixture;

class UpgradeUnitsWindowTest : public UpgradeWindowsFixture {
 protected:
  // Reads the text on the buy button: a coin sprite and a number, or "MAX" once no level is left
  // to buy.
  static std::string PriceOf(UpgradeUnitsPanel& row) { return row.UpgradeButton()->PriceLabel()->GetText(); }
};

TEST_F(UpgradeUnitsWindowTest, MakesFiveNamedRowsInOrderWithAlternatingBackgrounds) {
  Engine::Transform* place = window->WindowRoot()->GetTransform().Find("Panel/Rows");
  ASSERT_NE(place, nullptr);
  const std::vector<std::string> names = {"workerUpgradePanel", "mergeLimitPanel", "attackUpgradePanel",
                                          "attackRateUpgradePanel", "hitPointsUpgradePanel"};
  ASSERT_EQ(place->ChildCount(), names.size());
  // The accessors stand in the same order as the names above, so one index checks the name, the
  // component and the colour of a row.
  const std::vector<UpgradeUnitsPanel*> fields = {window->WorkerPanel(), window->MergeLimitPanel(),
                                                  window->AttackPanel(), window->AttackRatePanel(),
                                                  window->HitPointsPanel()};
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    Engine::GameObject& row = place->GetChild(i).GetGameObject();
    EXPECT_EQ(row.GetName(), names[i]);
    EXPECT_EQ(row.GetComponent<UpgradeUnitsPanel>(), fields[i]);
    const std::vector<Engine::Color>& colours = fields[i]->PanelColors();
    // Fatal on purpose: the next line indexes the list with i % 2 and needs both entries.
    ASSERT_EQ(colours.size(), 2u);
    // Even rows take colour 0 and odd rows colour 1; the attack row has index 2, so 2 % 2 picks
    // colour 0 again.
    EXPECT_EQ(fields[i]->PanelIndexBg()->GetColor(), colours[i % 2]);
  }
  // Without this, two equal colours in the list would let the alternation check above pass.
  EXPECT_NE(fields[0]->PanelIndexBg()->GetColor(), fields[1]->PanelIndexBg()->GetColor());
}

TEST_F(UpgradeUnitsWindowTest, AnEmptyColourListLeavesTheBackgroundAlone) {
  UpgradeUnitsPanel& row = *window->MergeLimitPanel();
  const Engine::Color painted{0.2f, 0.4f, 0.6f, 1.0f};
  // A known colour is painted first, so that any write by Init would show up in the comparison.
  row.PanelIndexBg()->SetColor(painted);
  row.SetPanelColors({});
  row.Init(1);
  EXPECT_EQ(row.PanelIndexBg()->GetColor(), painted);
}

TEST_F(UpgradeUnitsWindowTest, StatisticRowsShowLevelMultiplierPriceAndColour) {
  struct Case {
    const char* Name;
    // Member pointers let one loop reach both the controller's state and the window's row for the
    // same statistic.
    UpgradeState* (Game::Battle::Controller::UnitStatsController::*State)() const;
    UpgradeUnitsPanel* (Game::Battle::UI::UpgradeUnitsWindow::*Row)() const;
    int Level;
    // Neighbouring cases carry different amounts, so each SetCoins is a real change and not a
    // repeat of the value already held.
    double Coins;
    const char* Label;
    const char* LevelText;
    const char* Multiplier;
    const char* Price;
    // Compares only the button's colour with its enabled colour; it does not say whether a click
    // is received.
    bool Enabled;
    const char* Icon;
  };
  using Stats = Game::Battle::Controller::UnitStatsController;
  using Window = Game::Battle::UI::UpgradeUnitsWindow;
  // The shipped table: attack (0, x1) (100, x1.2) (250, x1.5) (500, x1.8) ... (3600, x4) at 7,
  // attack rate up to (2500, x2) at 6, hit points (90, x1.25) at 1 ... (3200, x4) at 7.
  const std::vector<Case> cases = {
      {"attack at the start, too poor", &Stats::AttackUpgrade, &Window::AttackPanel, 0, 99, "Attack", "lvl 0",
       "x1.00", "<sprite name=coin> 100", false, "sword"},
      {"attack at 2, rich enough", &Stats::AttackUpgrade, &Window::AttackPanel, 2, 500, "Attack", "lvl 2", "x1.50",
       "<sprite name=coin> 500", true, "sword"},
      {"attack at its last level", &Stats::AttackUpgrade, &Window::AttackPanel, 7, 100000, "Attack", "lvl 7",
       "x4.00", "MAX", false, "sword"},
      {"attack rate at its last level", &Stats::AttackRateUpgrade, &Window::AttackRatePanel, 6, 100001,
       "Attack Rate", "lvl 6", "x2.00", "MAX", false, "ArrowRight"},
      {"hit points at 1", &Stats::HitPointsUpgrade, &Window::HitPointsPanel, 1, 220, "Hit Points", "lvl 1", "x1.25",
       "<sprite name=coin> 220", true, "heart"},
  };
  // Shown once before the loop, because the refresh that fills the labels happens only in an open
  // window.
  window->Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The level goes in before the coins, so the refresh raised by the coins already sees it.
    // Attack at level 2 shows the multiplier of its own table entry, x1.50 from (250, x1.5), but
    // the price of the following entry, 500. Holding exactly 500 is enough to enable the button.
    SetLevel(*(stats->*c.State)(), c.Level);
    SetCoins(c.Coins);  // every resource change refreshes every row of the open window
    UpgradeUnitsPanel& row = *(window->*c.Row)();
    EXPECT_EQ(row.UpgradeLabelText()->GetText(), c.Label);
    EXPECT_EQ(row.UpgradeLevelText()->GetText(), c.LevelText);
    EXPECT_EQ(row.UpgradeMultiplierText()->GetText(), c.Multiplier);
    EXPECT_EQ(PriceOf(row), c.Price);
    EXPECT_EQ(LooksEnabled(*row.UpgradeButton()), c.Enabled);
    EXPECT_EQ(row.UpgradeIcon()->Sprite(), c.Icon);
  }
}

TEST_F(UpgradeUnitsWindowTest, PriceAndMultiplierFormats) {
  // The price is rounded, not cut off: 1234.6 gives 1235, where cutting would give 1234.
  EXPECT_EQ(Game::Battle::UI::UpgradeTexts::Price(Game::Battle::UI::UpgradeUnitsWindow::Coin, 1234.6f),
            "<sprite name=coin> 1235");
  // Two decimals are always written, so 1.5 becomes x1.50.
  EXPECT_EQ(Game::Battle::UI::UpgradeTexts::Multiplier(1.5f), "x1.50");
}

TEST_F(UpgradeUnitsWindowTest, AClickBuysTheNextLevelAndAClickAtTheLastLevelChangesNothing) {
  window->Show();
  UpgradeState& attack = *stats->AttackUpgrade();
  // 120 pays the first attack price of 100 and leaves 20, which is short of the next price, 250.
  // The row must therefore show level 1 and a disabled button straight after the click.
  SetCoins(120);
  window->AttackPanel()->OnButtonClick();
  EXPECT_EQ(attack.CurrentLevel(), 1);
  EXPECT_DOUBLE_EQ(resources->GetResource("coin"), 20);
  EXPECT_EQ(window->AttackPanel()->UpgradeLevelText()->GetText(), "lvl 1");
  EXPECT_EQ(window->AttackPanel()->UpgradeMultiplierText()->GetText(), "x1.20");
  EXPECT_EQ(PriceOf(*window->AttackPanel()), "<sprite name=coin> 250");
  EXPECT_FALSE(LooksEnabled(*window->AttackPanel()->UpgradeButton()));

  // Too poor: the greyed button stays clickable and the purchase is refused.
  window->AttackPanel()->OnButtonClick();
  EXPECT_EQ(attack.CurrentLevel(), 1);
  EXPECT_DOUBLE_EQ(resources->GetResource("coin"), 20);

  UpgradeState& rate = *stats->AttackRateUpgrade();
  // Level 6 is the last one for attack rate. The 100000 coins set next rule out a lack of money as
  // the reason why nothing is bought.
  SetLevel(rate, 6);
  SetCoins(100000);
  window->AttackRatePanel()->OnButtonClick();
  EXPECT_EQ(rate.CurrentLevel(), 6);
  EXPECT_DOUBLE_EQ(resources->GetResource("coin"), 100000);
  EXPECT_EQ(PriceOf(*window->AttackRatePanel()), "MAX");
}

TEST_F(UpgradeUnitsWindowTest, HitPointsClickRaisesOnlyHitPoints) {
  // Exactly the price of the first hit points level, so the purchase goes through and leaves 0.
  // The window is never shown here: a row's click works without it.
  SetCoins(90);
  window->HitPointsPanel()->OnButtonClick();
  EXPECT_EQ(stats->HitPointsUpgrade()->CurrentLevel(), 1);
  EXPECT_EQ(stats->AttackUpgrade()->CurrentLevel(), 0);
  EXPECT_EQ(stats->AttackRateUpgrade()->CurrentLevel(), 0);
  EXPECT_DOUBLE_EQ(resources->GetResource("coin"), 0);
}

TEST_F(UpgradeUnitsWindowTest, PartyLimitRowShowsTheGridLimitAndBuysThroughTheGrid) {
  window->Show();
  UpgradeUnitsPanel& row = *window->MergeLimitPanel();
  // One coin short of the first price of 50, so the row must look disabled.
  SetCoins(49);
  EXPECT_EQ(row.UpgradeLabelText()->GetText(), "Party Limit");
  EXPECT_EQ(row.UpgradeLevelText()->GetText(), "limit " + std::to_string(grid->MaxUnitCount().Value()));
  EXPECT_EQ(row.UpgradeMultiplierText()->GetText(), "+1");
  EXPECT_EQ(PriceOf(row), "<sprite name=coin> 50");
  EXPECT_FALSE(LooksEnabled(*row.UpgradeButton()));
  // Taken before the click, so the checks below hold for whatever limit the location starts with.
  const int before = grid->MaxUnitCount().Value();
  // 60 minus the price of 50 leaves 10, and the row moves on to its next price, 150.
  SetCoins(60);
  EXPECT_TRUE(LooksEnabled(*row.UpgradeButton()));
  row.OnButtonClick();
  EXPECT_EQ(grid->MaxUnitCount().Value(), before + 1);
  EXPECT_DOUBLE_EQ(resources->GetResource("coin"), 10);
  EXPECT_EQ(row.UpgradeLevelText()->GetText(), "limit " + std::to_string(before + 1));
  EXPECT_EQ(PriceOf(row), "<sprite name=coin> 150");
}

TEST_F(UpgradeUnitsWindowTest, WorkerRowHiresThroughTheWorkersAndShowsTheTutorialHint) {
  Game::Tycoon::Controller::WorkersController* workers =
      app.Scenes().FindObjectOfType<Game::Tycoon::Controller::WorkersController>(true);
  ASSERT_NE(workers, nullptr);
  window->Show();
  UpgradeUnitsPanel& row = *window->WorkerPanel();
  // Must cover the first hire, since the click below is expected to add a worker.
  SetCoins(30);
  const int before = workers->WorkersCount();
  EXPECT_EQ(row.UpgradeLabelText()->GetText(), "Workers");
  EXPECT_EQ(row.UpgradeLevelText()->GetText(), "limit " + std::to_string(before));
  EXPECT_EQ(row.UpgradeMultiplierText()->GetText(), "+1");
  EXPECT_EQ(row.UpgradeIcon()->Sprite(), "book");
  const std::string price = PriceOf(row);
  // The expected price is asked from the controller instead of being written out, so this check
  // does not depend on the number in the table.
  EXPECT_EQ(price, "<sprite name=coin> " + std::to_string(static_cast<int>(workers->WorkerCoinsNextPrice())));
  row.OnButtonClick();
  EXPECT_EQ(workers->WorkersCount(), before + 1);
  EXPECT_EQ(row.UpgradeLevelText()->GetText(), "limit " + std::to_string(before + 1));

  Core::UI::TooltipView* hint = row.ButtonTooltip();
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(hint->GetGameObject().ActiveSelf());
  // The flag is set first and the panel updated after it, so the update works with the new value;
  // the same order hides the hint again below.
  window->SetIsShowWorkerTooltip(true);
  window->UpdateWorkerPanel();
  EXPECT_TRUE(hint->GetGameObject().ActiveSelf());
  window->SetIsShowWorkerTooltip(false);
  window->UpdateWorkerPanel();
  EXPECT_FALSE(hint->GetGameObject().ActiveSelf());
}

TEST_F(UpgradeUnitsWindowTest, AClosedWindowCatchesUpWithResourceChangesWhenShown) {
  UpgradeUnitsPanel& row = *window->AttackPanel();
  // 500 would pay for the first attack level at 100, yet the button keeps its disabled look until
  // Show brings the row up to date.
  SetCoins(500);
  EXPECT_FALSE(LooksEnabled(*row.UpgradeButton())) << "a closed window formats nothing";
  window->Show();
  EXPECT_TRUE(LooksEnabled(*row.UpgradeButton()));
  SetCoins(0);
  EXPECT_FALSE(LooksEnabled(*row.UpgradeButton()));
}

TEST_F(UpgradeUnitsWindowTest, ShowLocksTheCameraAndHideUnlocksIt) {
  std::vector<bool> raised;
  // The listener writes to a local vector by reference, and the window outlives the test body, so
  // it has to be removed before the vector goes.
  const Engine::ListenerId listener =
      window->OnPopupActivityChangedEvent().Add([&raised](bool shown) { raised.push_back(shown); });
  ASSERT_FALSE(window->WindowRoot()->ActiveSelf());
  window->Show();
  EXPECT_TRUE(camera->IsCameraLocked());
  EXPECT_FALSE(camera->IsDragging());
  EXPECT_TRUE(window->IsActive());
  // Checks the whole chain of parents, not just the root's own flag: an inactive parent would keep
  // the window off the screen.
  EXPECT_TRUE(window->WindowRoot()->ActiveInHierarchy());
  window->Hide();
  EXPECT_FALSE(camera->IsCameraLocked());
  EXPECT_FALSE(window->IsActive());
  EXPECT_FALSE(window->WindowRoot()->ActiveSelf());
  EXPECT_EQ(raised, (std::vector<bool>{true, false}));
  window->OnPopupActivityChangedEvent().Remove(listener);
}

// The player's way: the screen's button opens the window, a press on the buy button pays,
// the close button shuts it again.
TEST_F(UpgradeUnitsWindowTest, PointerPressesOpenBuyAndClose) {
  // Exactly the first attack price, so one purchase brings the stock to 0.
  SetCoins(100);
  Engine::GameObject* opener = app.Scenes().Find("Canvas/Upgrade Windows/Upgrades Button");
  ASSERT_NE(opener, nullptr);
  ClickOn(*opener);
  ASSERT_TRUE(window->IsActive());
  EXPECT_TRUE(camera->IsCameraLocked());
  // Goes through the pointer and the event system, unlike the tests that call OnButtonClick on the
  // row directly.
  ClickOn(window->AttackPanel()->UpgradeButton()->GetGameObject());
  EXPECT_EQ(stats->AttackUpgrade()->CurrentLevel(), 1);
  EXPECT_DOUBLE_EQ(resources->GetResource("coin"), 0);
  EXPECT_EQ(window->AttackPanel()->UpgradeLevelText()->GetText(), "lvl 1");
  Engine::GameObject* close = app.Scenes().Find("Canvas/Upgrade Windows/Upgrade Window/Panel/Close");
  ASSERT_NE(close, nullptr);
  ClickOn(*close);
  EXPECT_FALSE(window->IsActive());
  EXPECT_FALSE(camera->IsCameraLocked());
}

}  // namespace UpgradeUnitsWindowTests

namespace UpgradeUnitsWindowTests {

// Location_1 before its first frame: nothing of it has started yet.
class UpgradeUnitsWindowFirstFrameTest : public EconomyTesting::BootedLocation {};

// A press in the first frame opens the window before the location's services have read their
// levels and prices; the rows must not keep what they showed then.
TEST_F(UpgradeUnitsWindowFirstFrameTest, AWindowShownBeforeTheServicesStartShowsTheirValuesOnceStarted) {
  auto* window = app.Scenes().FindObjectOfType<Game::Battle::UI::UpgradeUnitsWindow>(true);
  ASSERT_NE(window, nullptr);
  // Proves the starting point: if a frame had already run, the window would be started and the
  // test would show nothing about early opening.
  ASSERT_FALSE(window->IsInited());
  window->Show();
  // This single frame starts the services and the window. The values expected after it are those
  // of a fresh save: attack at level 0 with price 100, and a party limit of 3 with price 50.
  app.Step(Frame);
  EXPECT_EQ(window->AttackPanel()->UpgradeButton()->PriceLabel()->GetText(), "<sprite name=coin> 100");
  EXPECT_EQ(window->MergeLimitPanel()->UpgradeLevelText()->GetText(), "limit 3");
  EXPECT_EQ(window->MergeLimitPanel()->UpgradeButton()->PriceLabel()->GetText(), "<sprite name=coin> 50");
  window->Hide();
}

TEST_F(UpgradeUnitsWindowFirstFrameTest, TheLimitsButtonOpensThePopupBeforeItStarts) {
  auto* limits = app.Scenes().FindObjectOfType<Game::Battle::UI::WarriorsLimitUpgradeButton>(true);
  auto* popup = app.Scenes().FindObjectOfType<Game::Battle::UI::WarriorsLimitsPopup>(true);
  ASSERT_NE(limits, nullptr);
  ASSERT_NE(popup, nullptr);
  Engine::GameObject* opener = app.Scenes().Find("Canvas/Upgrade Windows/Limits Button");
  ASSERT_NE(opener, nullptr);
  // Invoking the event directly runs no frame, so the popup is asked to open while it has not
  // started yet.
  opener->GetComponent<Engine::UI::Button>()->onClick.Invoke();
  EXPECT_TRUE(popup->IsActive());
}

}  // namespace UpgradeUnitsWindowTests
