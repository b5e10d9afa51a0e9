/*
 * Tests what a click on a building's button does to the stock, the saved slot, the view and the
 * panel, and how a start copes with missing or odd data. A test first puts saved buildings into
 * the slot if it needs them, then calls Start(), then adds resources and clicks. Results are read
 * back through the slot's own JSON writer, so a check on rank or level covers what would be saved
 * and not just what the controller remembers. Dirty bits are cleared right before an action, so
 * that bits found afterwards can only come from it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Core/UI/ButtonView.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Game/Tycoon/Controller/BuildingState.h"
#include "Game/Tycoon/TycoonLocation.h"
#include "Game/Tycoon/View/BuildingView.h"

namespace BuildingPurchaseTests {

using Game::Tycoon::Controller::BuildingState;
using testing::ElementsAre;
using testing::HasSubstr;

class BuildingPurchase : public TycoonTesting::TycoonLocation {
 protected:
  // The saved tycoon slot as its file holds it.
  Engine::Json SavedTycoon() const {
    // Written from the live slot in memory, so a change shows here at once, without waiting for a
    // save.
    Engine::Json members = Engine::Json::object();
    Engine::JsonWriteContext context;
    tycoonSlot->WriteMembers(members, context);
    return members;
  }
  // Returns a copy, since the document it searches is local; the result is a JSON null when no
  // Farm is saved.
  Engine::Json SavedFarm() const {
    const Engine::Json saved = SavedTycoon();
    for (const Engine::Json& record : saved["Buildings"]["Buildings"]) {
      if (record["Id"] == "Farm") return record;
    }
    return nullptr;
  }
  // Start itself leaves bits set, so a test has to call this after Start() and just before the
  // action it checks.
  void ClearDirty() {
    for (int bit = 0; bit < Quillfern::Persistence::Slot::DirtyBitCount; ++bit) tycoonSlot->UnsetDirty(bit);
  }
  const Engine::Color& ButtonColor(const std::string& id) { return Panel(id).GetButtonView()->GetImage()->GetColor(); }
};

// An empty slot is filled from the balance: Farm, Mill and Broken get a record at rank 0 with one
// upgrade at level 0. Ghost stands in the scene but not in the balance, so it gets neither a
// record nor a panel.
TEST_F(BuildingPurchase, TheFirstStartSavesEveryKnownBuildingAndLogsTheRest) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const Engine::Json saved = SavedTycoon()["Buildings"]["Buildings"];
  ASSERT_EQ(saved.size(), 3u) << SavedTycoon().dump();
  std::vector<std::string> ids;
  for (const Engine::Json& record : saved) {
    ids.push_back(record["Id"]);
    EXPECT_EQ(record["Rank"], 0);
    EXPECT_EQ(record["RankProgress"], 0);
    ASSERT_EQ(record["Upgrades"].size(), 1u);
    EXPECT_EQ(record["Upgrades"][0]["Id"], ids.back() + "Upgrade");
    EXPECT_EQ(record["Upgrades"][0]["Level"], 0);
  }
  EXPECT_THAT(ids, ElementsAre("Farm", "Mill", "Broken"));
  // The new records also mark the slot as changed, otherwise they would not be due for saving.
  EXPECT_NE(tycoonSlot->DirtyBits(), 0);

  const std::vector<std::string> errors = log->Errors();
  EXPECT_THAT(errors, testing::Contains("Not found building with Id = Ghost in Balance!"));
  EXPECT_THAT(errors, testing::Contains("Not find BuildingInfo for Id = Ghost"));
  EXPECT_THAT(errors, testing::Contains("Not find BuildingData for Id = Ghost"));
  // Broken's table has no purchase price: its refresh stops, the others go on.
  EXPECT_THAT(errors, testing::Contains(HasSubstr("Broken has no rank record 0")));
  // The products are put into the stock after the first read.
  EXPECT_THAT(errors, testing::Contains("Not found wood in EconomySlot"));
  EXPECT_EQ(Building("Ghost").BuildingUI(), nullptr);

  EXPECT_EQ(Panel("Mill").GetButtonView()->HeaderLabel()->GetText(), "Buy");
  EXPECT_EQ(Panel("Mill").GetButtonView()->PriceLabel()->GetText(), " <sprite name=coin> 20");
  EXPECT_EQ(Building("Farm").CurrentState(), BuildingState::NotBuilt);
  // Starts at -1 so that a first lookup which leaves it untouched cannot pass for a stock of 0.
  double stored = -1;
  for (const char* product : {"coin", "wood", "gem"}) {
    EXPECT_TRUE(economySlot->TryGetResource(product, stored)) << product;
    EXPECT_EQ(stored, 0) << product;
  }
}

// Without a storage the buildings controller keeps a tycoon slot of its own and says so.
TEST(BuildingsWithoutStorage, UseASlotOfTheirOwn) {
  Engine::Application app{Engine::ApplicationSettings{}};
  TestSupport::LogCapture log(app.GetLogger());
  auto& buildings = app.Scenes().CreateGameObject("Buildings").AddComponent<Game::Tycoon::Controller::BuildingsController>();
  // With all five arguments null the controller still has to come up usable, here at location 1.
  buildings.Init(nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_THAT(log.Errors(), testing::Contains("BuildingsController: BuildingsData is null. Create new."));
  EXPECT_EQ(buildings.CurrentLocation(), 1);
}

// A slot that already holds a building is not topped up from the balance: only Mill is saved, so
// the count stays 1 and Farm, though known to the balance, is left without data or a panel.
TEST_F(BuildingPurchase, ASecondStartKeepsTheSavedBuildings) {
  SaveBuilding("Mill", 1, 2);
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(tycoonSlot->Buildings.Buildings.Count(), 1);
  EXPECT_EQ(Building("Mill").CurrentState(), BuildingState::ReadyForUpgrade);
  EXPECT_THAT(log->Errors(), testing::Contains("Not find BuildingData for Id = Farm"));
  EXPECT_EQ(Building("Farm").BuildingUI(), nullptr);
}

// A saved level the table has no record for stops that building's refresh; the rest work.
TEST_F(BuildingPurchase, ASavedLevelWithoutARecordIsReportedAndTheRestWork) {
  // Rank 1, level 25: past the end of Mill's level records.
  SaveBuilding("Mill", 1, 25);
  SaveBuilding("Farm", 1, 2);
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_THAT(log->Errors(), testing::Contains(HasSubstr("Mill has no level record 25")));
  EXPECT_EQ(Panel("Farm").GetButtonView()->HeaderLabel()->GetText(), "Upgrade");
  // Exactly the price at level 2 (levels start at 10 coins and rise by 1), so the click takes Farm
  // to level 3.
  ASSERT_TRUE(resources->TryAddResource("coin", 12));
  Building("Farm").OnButtonClickHandler();
  EXPECT_EQ(Building("Farm").CurrentLevel(), 3);
}

// Buy, upgrade, rank up: each payment takes the price item by item in order, and the new rank
// or level is in the saved slot at once.
TEST_F(BuildingPurchase, EachPurchasePaysInOrderAndIsSaved) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // The stock covers the whole run with nothing left over: 10 coins to buy, 10 + 11 + 12 + 13 + 14
  // = 60 for five levels, then 50 coins and 5 wood for the rank. A wrong price at any step shows
  // up in the checks that follow.
  ASSERT_TRUE(resources->TryAddResource("coin", 120));
  ASSERT_TRUE(resources->TryAddResource("wood", 5));
  Game::Tycoon::Controller::BuildingController& farm = Building("Farm");
  auto* view = farm.GetBuildingView();

  ClearDirty();
  farm.OnButtonClickHandler();
  EXPECT_EQ(resources->GetResource("coin"), 110);
  EXPECT_EQ(SavedFarm()["Rank"], 1);
  EXPECT_NE(tycoonSlot->DirtyBits(), 0);
  EXPECT_EQ(view->Rank(), 1);
  // Rank views are indexed by rank, and the old one has to go off as the new one comes on.
  EXPECT_TRUE(view->RankViews()[1]->ActiveSelf());
  EXPECT_FALSE(view->RankViews()[0]->ActiveSelf());
  EXPECT_EQ(farm.CurrentState(), BuildingState::ReadyForUpgrade);

  // Levels 0..4 cost 10..14.
  for (int level = 1; level <= 5; ++level) {
    ClearDirty();
    // Goes through the panel's click this time, where the purchase above called the building's
    // handler directly; both must end in the same payment.
    Panel("Farm").OnButtonClick();
    EXPECT_EQ(SavedFarm()["Upgrades"][0]["Level"], level);
    EXPECT_NE(tycoonSlot->DirtyBits(), 0) << level;
  }
  EXPECT_EQ(resources->GetResource("coin"), 50);
  ASSERT_EQ(farm.CurrentState(), BuildingState::ReadyForRankUp);

  // The listener notes the stock left after each change, not the amount paid: 50 - 50 and 5 - 5
  // both give 0. Two entries, coin then wood, show that each item was taken once and in the order
  // of the price.
  std::vector<std::pair<std::string, double>> taken;
  const Engine::ListenerId listener =
      resources->OnResourceChanged().Add([&taken](const std::string& id, double amount) { taken.emplace_back(id, amount); });
  ClearDirty();
  farm.OnButtonClickHandler();
  // Taken off again at once, because the lambda holds a reference to the local list.
  resources->OnResourceChanged().Remove(listener);
  EXPECT_THAT(taken, ElementsAre(std::pair<std::string, double>{"coin", 0}, std::pair<std::string, double>{"wood", 0}));
  EXPECT_EQ(SavedFarm()["Rank"], 2);
  // A rank up keeps the level: it stays 5, while the progress bar below starts again from 0 for
  // the new rank.
  EXPECT_EQ(SavedFarm()["Upgrades"][0]["Level"], 5);
  EXPECT_NE(tycoonSlot->DirtyBits(), 0);
  EXPECT_EQ(view->Rank(), 2);
  EXPECT_EQ(farm.CurrentState(), BuildingState::ReadyForUpgrade);
  EXPECT_FLOAT_EQ(Panel("Farm").ProgressFill()->FillAmount(), 0);
  EXPECT_THAT(log->Errors(), testing::Not(testing::Contains(HasSubstr("resource problem"))));
  EXPECT_THAT(log->Errors(), testing::Not(testing::Contains("not enough resources or workers count is MAX")));
}

// The purchase costs 10 coins and the stock holds 9. A refused click must leave the coins, the
// saved rank, the dirty bits and the log as they were.
TEST_F(BuildingPurchase, APriceTheStockCannotCoverBuysNothingAndGreysTheButton) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(resources->TryAddResource("coin", 9));
  Game::Tycoon::Controller::BuildingController& farm = Building("Farm");
  const Core::UI::ButtonView& button = *Panel("Farm").GetButtonView();
  EXPECT_EQ(ButtonColor("Farm"), button.DisableColor());
  // The log is compared by length, so a message of any kind from the refused click would fail the
  // test.
  const std::size_t logged = log->messages.size();

  ClearDirty();
  farm.OnButtonClickHandler();
  EXPECT_EQ(resources->GetResource("coin"), 9);
  EXPECT_EQ(SavedFarm()["Rank"], 0);
  EXPECT_EQ(tycoonSlot->DirtyBits(), 0);
  EXPECT_EQ(log->messages.size(), logged);
  // It stays clickable: the grey only tells the player why nothing happens.
  EXPECT_TRUE(Panel("Farm").GetButtonView()->GetButton()->Interactable());

  // One more coin anywhere in the stock re-colours it.
  ASSERT_TRUE(resources->TryAddResource("coin", 1));
  EXPECT_EQ(ButtonColor("Farm"), button.EnableColor());
  farm.OnButtonClickHandler();
  EXPECT_EQ(SavedFarm()["Rank"], 1);
  EXPECT_EQ(resources->GetResource("coin"), 0);
}

// At rank 1, level 5 the next step is a rank up, for 50 coins and 5 wood. Once the stock covers
// both, the button takes the alternative colour instead of the one for a plain purchase.
TEST_F(BuildingPurchase, ARankUpShowsTheAlternativeColour) {
  SaveBuilding("Farm", 1, 5);
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(resources->TryAddResource("coin", 50));
  ASSERT_TRUE(resources->TryAddResource("wood", 5));
  EXPECT_EQ(ButtonColor("Farm"), Panel("Farm").GetButtonView()->EnableAltColor());
}

// Rank 3, level 20 is the end of Farm's table. With no price left, the button is grey however many
// coins there are, and unlike a click the stock cannot cover, this one does log.
TEST_F(BuildingPurchase, AClickAtMaxLevelOnlyLogsThePriceMessage) {
  SaveBuilding("Farm", 3, 20);
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(resources->TryAddResource("coin", 1000));
  Game::Tycoon::Controller::BuildingController& farm = Building("Farm");
  ASSERT_EQ(farm.CurrentState(), BuildingState::MaxLevel);
  EXPECT_FALSE(farm.HasPrice());
  EXPECT_EQ(ButtonColor("Farm"), Panel("Farm").GetButtonView()->DisableColor());
  // Drops the messages of the start, such as those about Ghost, so that the list below holds only
  // what the click logged.
  log->messages.clear();
  ClearDirty();

  Panel("Farm").OnButtonClick();
  EXPECT_THAT(log->Problems(), ElementsAre("Building Price is NOT correct "));
  EXPECT_EQ(resources->GetResource("coin"), 1000);
  EXPECT_EQ(tycoonSlot->DirtyBits(), 0);
  EXPECT_EQ(farm.CurrentLevel(), 20);
}

// Mill's product is wood, so its label follows the wood stock, cut to a whole number: 7.5 reads as
// 7. The coins added last must leave it alone.
TEST_F(BuildingPurchase, ThePanelShowsTheProductsStockAsItChanges) {
  SaveBuilding("Mill", 1, 0);
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(Panel("Mill").AmountLabel()->GetText(), "0");
  ASSERT_TRUE(resources->TryAddResource("wood", 7.5));
  EXPECT_EQ(Panel("Mill").AmountLabel()->GetText(), "7");
  ASSERT_TRUE(resources->TryAddResource("coin", 3));
  EXPECT_EQ(Panel("Mill").AmountLabel()->GetText(), "7");
}

}  // namespace BuildingPurchaseTests
