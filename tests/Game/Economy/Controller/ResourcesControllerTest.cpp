/*
 * Checks the resources controller of a booted location as a layer over the economy slot: what
 * changes in the slot must come out as the controller's own events, and a price must be checked as
 * a whole before any of it is taken. The fixture subscribes only after the base setup has emptied
 * the slot, so the recorded events belong to the test body. Stocking goes straight to the slot and
 * then clears that record, so it has to come before the calls whose events are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Game/Economy/Controller/PriceMessages.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Game/Economy/Data/EconomySlot.h"
#include "Game/Economy/Data/KeyValueItem.h"
#include "Game/Economy/BootedLocation.h"

namespace ResourcesControllerTests {

using Game::Economy::Controller::PriceMessages;
using Game::Economy::Controller::ResourcesController;
using Game::Economy::Data::EconomySlot;
using Game::Economy::Data::KeyValueItem;

// One event the controller raised: which, the id and the amount.
struct Raised {
  std::string Event;
  std::string Id;
  double Amount;
  // Amounts are compared exactly, which works because the tests use values a double holds without
  // rounding.
  friend bool operator==(const Raised&, const Raised&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Raised
// for failed comparisons to print readable events.
void PrintTo(const Raised& raised, std::ostream* out) {
  *out << raised.Event << "(" << raised.Id << ", " << raised.Amount << ")";
}

// The controller is the one the location scope made and initialised.
class LocationResources : public EconomyTesting::BootedLocation {
 protected:
  void SetUp() override {
    BootedLocation::SetUp();
    // A failed ASSERT in the base setup only leaves that function, so without this check the lines
    // below could use a null controller.
    if (HasFatalFailure()) return;
    resources->OnResourceAdded().Add([this](const std::string& id, double amount) { raised.push_back({"Added", id, amount}); });
    resources->OnResourceChanged().Add(
        [this](const std::string& id, double amount) { raised.push_back({"Changed", id, amount}); });
    resources->OnResourceRemoved().Add(
        [this](const std::string& id, double amount) { raised.push_back({"Removed", id, amount}); });
  }

  // Sets the given ids and leaves others in place, so a test that needs an exact stock resets the
  // slot first. Clearing at the end also drops the events of that reset.
  void Stock(std::vector<std::pair<std::string, double>> amounts) {
    for (const auto& [id, amount] : amounts) slot->SetResource(id, amount);
    raised.clear();
  }

  std::vector<Raised> raised;
};

TEST_F(LocationResources, StockChangesAreForwardedWithTheCurrentAmount) {
  // Adding 0 is how the tycoon makes sure coin exists: announced once, then nothing.
  ASSERT_TRUE(resources->TryAddResource("coin", 0));
  ASSERT_TRUE(resources->TryAddResource("coin", 0));
  ASSERT_TRUE(resources->TryAddResource("coin", 12));
  // The first call creates wood and the second repeats its amount, so the two together raise a
  // single Added event.
  resources->SetResource("wood", 3);
  resources->SetResource("wood", 3);
  // Both calls would end below zero: gem is absent and would reach -1, coin would go from 12 to
  // -1. The refused gem is not created either, so it is missing from the ids checked below.
  EXPECT_FALSE(resources->TryAddResource("gem", -1));
  EXPECT_FALSE(resources->TryAddResource("coin", -13));
  ASSERT_TRUE(resources->TryAddResource("potion", 2));
  EXPECT_EQ(resources->ExistingResources(), (std::vector<std::string>{"coin", "wood", "potion"}));
  EXPECT_EQ(resources->GetResource("coin"), 12.0);
  EXPECT_EQ(resources->GetResource("gem"), 0.0);

  // The location reset removes every id with its last amount.
  slot->ResetData();
  // Removals follow the order in which the ids were first added, and the refused and repeated
  // calls have left no entry.
  EXPECT_EQ(raised, (std::vector<Raised>{{"Added", "coin", 0},
                                         {"Changed", "coin", 12},
                                         {"Added", "wood", 3},
                                         {"Added", "potion", 2},
                                         {"Removed", "coin", 12},
                                         {"Removed", "wood", 3},
                                         {"Removed", "potion", 2}}));
  EXPECT_TRUE(resources->ExistingResources().empty());
}

TEST_F(LocationResources, DisposedControllerHearsNothingMore) {
  resources->Dispose();
  // The slot outlives the disposal and still takes direct writes, which lets the test see that the
  // controller no longer listens.
  slot->SetResource("coin", 5);
  EXPECT_TRUE(raised.empty());
  // Reads and writes need the slot, so a disposed controller holds nothing.
  EXPECT_EQ(resources->GetResource("coin"), 0.0);
  EXPECT_FALSE(resources->TryAddResource("coin", 1));
  // Still 5 and not 6: the refused add did not reach the slot.
  EXPECT_EQ(slot->GetResource("coin"), 5.0);
}

TEST_F(LocationResources, SufficiencyOfOneAmount) {
  // Holding exactly the needed amount is enough. An absent id counts as 0, so it covers a need of
  // 0 but not 0.1.
  Stock({{"coin", 5}});
  EXPECT_TRUE(resources->HasEnoughResource("coin", 5));
  EXPECT_FALSE(resources->HasEnoughResource("coin", 5.5));
  EXPECT_TRUE(resources->HasEnoughResource("gem", 0));
  EXPECT_FALSE(resources->HasEnoughResource("gem", 0.1));
}

// CallerAllows is the caller's own condition, and false refuses even a price the stock covers.
// Left names the amounts to check afterwards and need not list the whole price: the absent gem is
// not looked at.
struct PaymentCase {
  const char* Name;
  std::vector<std::pair<std::string, double>> Stock;
  std::vector<KeyValueItem> Price;
  bool CallerAllows;
  bool Paid;
  std::vector<std::pair<std::string, double>> Left;
};

TEST_F(LocationResources, APriceIsPaidWholeOrNotAtAll) {
  // Amounts of a repeated id are summed before the check: coin 5 twice needs 10, so a stock of 7
  // is refused although each item alone would fit, while 10 is paid down to 0. The item of -100
  // must be refused, since taking it away would add 100 coins.
  const PaymentCase cases[] = {
      {"coin and wood", {{"coin", 60}, {"wood", 5}}, {{"coin", 50}, {"wood", 5}}, true, true, {{"coin", 10}, {"wood", 0}}},
      {"exact coin", {{"coin", 40}}, {{"coin", 40}}, true, true, {{"coin", 0}}},
      {"too little wood", {{"coin", 60}, {"wood", 4}}, {{"coin", 50}, {"wood", 5}}, true, false, {{"coin", 60}, {"wood", 4}}},
      {"id not in the stock", {{"coin", 60}}, {{"coin", 50}, {"gem", 1}}, true, false, {{"coin", 60}}},
      {"worker limit reached", {{"coin", 60}}, {{"coin", 50}}, false, false, {{"coin", 60}}},
      {"one id twice over its total", {{"coin", 7}}, {{"coin", 5}, {"coin", 5}}, true, false, {{"coin", 7}}},
      {"one id twice within the stock", {{"coin", 10}}, {{"coin", 5}, {"coin", 5}}, true, true, {{"coin", 0}}},
      {"negative item", {{"coin", 10}}, {{"coin", -100}}, true, false, {{"coin", 10}}},
      {"fractional amounts", {{"coin", 1}}, {{"coin", 0.25f}}, true, true, {{"coin", 0.75}}},
  };
  for (const PaymentCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // All cases share one booted location, so ids and logged errors of the previous case are
    // removed before the next payment.
    slot->ResetData();
    Stock(c.Stock);
    log->messages.clear();
    int successes = 0;
    EXPECT_EQ(resources->TryPayPrice(c.Price, PriceMessages::Worker, c.CallerAllows, [&successes] { ++successes; }),
              c.Paid);
    // The callback runs once for a paid price and not at all for a refused one.
    EXPECT_EQ(successes, c.Paid ? 1 : 0);
    for (const auto& [id, amount] : c.Left) EXPECT_EQ(resources->GetResource(id), amount) << id;
    EXPECT_EQ(log->Errors(), c.Paid ? std::vector<std::string>{}
                                    : std::vector<std::string>{"not enough resources or workers count is MAX"});
  }
}

struct CallerCase {
  const PriceMessages* Messages;
  const char* Refusal;
  const char* ItemLine;
};

// The check passes, then a listener spends the coins before the coin item is taken: the items
// go in price order, the failed one is reported with the caller's prefix, the next is still
// taken and the purchase goes through.
TEST_F(LocationResources, AnItemThatCannotBeTakenIsReportedAndTheRestIsPaid) {
  const CallerCase cases[] = {
      {&PriceMessages::Building, "not enough resources or workers count is MAX", "RemovePriceResource(): Removing coin resource problem!"},
      {&PriceMessages::Worker, "not enough resources or workers count is MAX", "OnBuyClick(): Removing coin resource problem!"},
      {&PriceMessages::UnitSpawn, "not enough resources", "RemovePriceResource(): Removing coin resource problem!"},
      {&PriceMessages::UnitLimit, "not enough resources", "RemovePriceResource(): Removing coin resource problem!"},
  };
  // Paying wood takes it from 5 to 0, and this listener then empties coin within that same event,
  // so the 30 coins are gone when their turn comes. It is added after the fixture's recorder,
  // hence wood is recorded before coin.
  const Engine::ListenerId thief = resources->OnResourceChanged().Add([this](const std::string& id, double) {
    if (id == "wood") slot->SetResource("coin", 0);
  });
  for (const CallerCase& c : cases) {
    SCOPED_TRACE(c.ItemLine);
    EXPECT_EQ(c.Messages->Refusal, c.Refusal);
    // With the stock emptied, stocking raises Added and not Changed, so the listener above stays
    // quiet until the payment.
    slot->ResetData();
    Stock({{"coin", 30}, {"wood", 5}, {"gem", 2}});
    log->messages.clear();
    bool succeeded = false;
    EXPECT_TRUE(resources->TryPayPrice({{"wood", 5}, {"coin", 30}, {"gem", 2}}, *c.Messages, true,
                                       [&succeeded] { succeeded = true; }));
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(log->Errors(), std::vector<std::string>{c.ItemLine});
    // The coin change here comes from the listener; the failed coin item raises nothing of its
    // own.
    EXPECT_EQ(raised, (std::vector<Raised>{{"Changed", "wood", 0}, {"Changed", "coin", 0}, {"Changed", "gem", 0}}));
  }
  resources->OnResourceChanged().Remove(thief);
}

}  // namespace ResourcesControllerTests
