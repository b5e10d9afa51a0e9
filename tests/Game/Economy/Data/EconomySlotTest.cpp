/*
 * Checks the stock slot without a booted location: first the exact text of its file and the way
 * back from it, then the rules for adding, setting, asking and resetting. The file tests go
 * through the shared serializer fixture, while the others work on a bare slot and count its
 * events. Where dirty bits matter, a test clears them by hand just before the step it watches, so
 * a set bit can only come from that step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Game/Data/SlotFiles.h"
#include "Game/Economy/Data/EconomySlot.h"

namespace EconomySlotTests {

using Game::Economy::Data::EconomySlot;
using Quillfern::Persistence::MakeSlot;

class EconomyFile : public GameDataTesting::SlotFiles {};

TEST_F(EconomyFile, NewSlotHoldsAnEmptyStock) {
  // The file is compared character by character, so a change of layout or entry order fails here.
  // An empty stock is written as an empty object and not left out.
  EXPECT_EQ(Write(*MakeSlot<EconomySlot>()),
            "{\n"
            "  \"Resources\": {},\n"
            "  \"#\": 0\n"
            "}");
}

TEST_F(EconomyFile, StockReadsBackInOrderAndStaysWatched) {
  auto slot = MakeSlot<EconomySlot>();
  slot->TryAddResource("wood", 3);
  slot->TryAddResource("coin", 12.5);
  const std::string bytes = Write(*slot);
  // Ids keep the order in which they were added, wood before coin, and are not sorted. A whole
  // amount keeps its decimal part, so 3 is written as 3.0.
  EXPECT_EQ(bytes,
            "{\n"
            "  \"Resources\": {\n"
            "    \"wood\": 3.0,\n"
            "    \"coin\": 12.5\n"
            "  },\n"
            "  \"#\": 0\n"
            "}");
  // This compares file texts only, so the ids and amounts of a loaded slot are checked separately
  // below.
  ExpectBothFormsReadBack(*slot);

  auto read = Read<EconomySlot>(bytes);
  EXPECT_EQ(read->Resources.Keys(), (std::vector<std::string>{"wood", "coin"}));
  EXPECT_EQ(read->GetResource("coin"), 12.5);
  // Loaded amounts must still mark the slot dirty when they change, or spending after a
  // restart would never be saved.
  read->UnsetDirty(0);
  // 12.5 less 2.5 leaves 10, so the spending is covered, and the bit was cleared just above.
  ASSERT_TRUE(read->TryAddResource("coin", -2.5));
  EXPECT_TRUE(read->IsDirty(0));
}

// One call to TryAddResource. Stored is kept under "coin" whatever Id says, which lets a case ask
// for an id that differs only in case.
struct AddCase {
  const char* Name;
  std::optional<double> Stored;  // "coin" before the call; none = not in the stock
  const char* Id;
  double Amount;
  bool Added;
  std::optional<double> After;  // the id's amount after the call; none = not in the stock
};

class EconomyAdd : public testing::TestWithParam<AddCase> {};

TEST_P(EconomyAdd, ChangesTheStockOnlyWhenItStaysCovered) {
  const AddCase& c = GetParam();
  auto slot = MakeSlot<EconomySlot>();
  if (c.Stored) slot->SetResource("coin", *c.Stored);
  EXPECT_EQ(slot->TryAddResource(c.Id, c.Amount), c.Added);
  // Starts at a value no case expects: a lookup that misses must write 0, and one that left the
  // variable alone would fail the last check.
  double amount = -1;
  EXPECT_EQ(slot->TryGetResource(c.Id, amount), c.After.has_value());
  EXPECT_EQ(amount, c.After.value_or(0));
}

// NaN makes every ordered comparison false, so a plain test for a negative result would let it
// through.
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

// Spending 5 of 5 keeps the id at 0, while spending 6 would give -1 and changes nothing. In the
// last case both numbers are finite but their sum overflows to infinity, so checking the argument
// alone is not enough. The case names become part of the test names and must be unique, with no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, EconomyAdd,
    testing::Values(AddCase{"SpendingAnAbsentIdCreatesNothing", std::nullopt, "coin", -1, false, std::nullopt},
                    AddCase{"AddingZeroCreatesTheId", std::nullopt, "coin", 0, true, 0.0},
                    AddCase{"SpendingAllLeavesZero", 5.0, "coin", -5, true, 0.0},
                    AddCase{"OverspendingChangesNothing", 5.0, "coin", -6, false, 5.0},
                    AddCase{"GainAddsUp", 5.0, "coin", 2.5, true, 7.5},
                    AddCase{"IdsMatchExactly", 5.0, "Coin", -1, false, std::nullopt},
                    AddCase{"NanIsRefused", 5.0, "coin", Nan, false, 5.0},
                    AddCase{"InfinityIsRefusedForANewId", std::nullopt, "coin", Infinity, false, std::nullopt},
                    AddCase{"AnOverflowingSumIsRefused", std::numeric_limits<double>::max(), "coin",
                            std::numeric_limits<double>::max(), false, std::numeric_limits<double>::max()}),
    [](const auto& test) { return std::string(test.param.Name); });

TEST(EconomyStock, MakingSureAnIdExistsAnnouncesItOnce) {
  auto slot = MakeSlot<EconomySlot>();
  int added = 0;
  int changed = 0;
  // A new id raises both the item event and the general change event, so each counter goes to 1
  // and must stay there on the second call.
  slot->Resources.OnItemAdded().Add([&](const std::string&, const std::shared_ptr<EconomySlot::Amount>&) { ++added; });
  slot->Resources.OnChanged().Add([&](const auto&) { ++changed; });
  ASSERT_TRUE(slot->TryAddResource("coin", 0));
  EXPECT_EQ(added, 1);
  EXPECT_EQ(changed, 1);
  slot->UnsetDirty(0);
  ASSERT_TRUE(slot->TryAddResource("coin", 0));
  EXPECT_EQ(added, 1);
  EXPECT_EQ(changed, 1);
  EXPECT_FALSE(slot->IsDirty(0));
}

TEST(EconomyStock, HasResourceTreatsNothingAsAlwaysCovered) {
  auto slot = MakeSlot<EconomySlot>();
  slot->SetResource("coin", 5);
  // An absent id covers a need of 0, and a negative need is covered by whatever is held.
  const std::vector<std::tuple<const char*, double, bool>> cases{
      {"gem", 0, true}, {"gem", 1, false}, {"coin", 5, true}, {"coin", 5.01, false}, {"coin", -3, true}};
  for (const auto& [id, amount, expected] : cases) {
    EXPECT_EQ(slot->HasResource(id, amount), expected) << id << " " << amount;
  }
  EXPECT_EQ(slot->GetResource("gem"), 0);
}

TEST(EconomyStock, SetResourceAnnouncesOnlyARealChange) {
  auto slot = MakeSlot<EconomySlot>();
  // Stored before the listener is added, so creating the id is not counted.
  slot->SetResource("wood", 4);
  int changes = 0;
  slot->Resources.OnItemChanged().Add([&](const std::string&, const std::shared_ptr<EconomySlot::Amount>&) { ++changes; });
  slot->SetResource("wood", 4);
  EXPECT_EQ(changes, 0);
  slot->SetResource("wood", 9);
  EXPECT_EQ(changes, 1);
  // NaN is ignored without a result to tell so, and the earlier 9 stays.
  slot->SetResource("wood", Nan);
  EXPECT_EQ(slot->GetResource("wood"), 9);
}

TEST(EconomyStock, ResetAnnouncesEveryRemovalWithItsLastAmount) {
  auto slot = MakeSlot<EconomySlot>();
  slot->SetResource("coin", 10);
  slot->SetResource("wood", 2);
  slot->SetResource("gem", 0.5);
  // Bits 0 and 3 are cleared so that the check for 0xFF at the end shows the reset setting all
  // eight again.
  slot->UnsetDirty(0);
  slot->UnsetDirty(3);
  std::vector<std::pair<std::string, double>> removed;
  // The amount is read inside the event, where it must still be the last one held and not already
  // 0.
  slot->Resources.OnItemRemoved().Add([&](const std::string& id, const std::shared_ptr<EconomySlot::Amount>& value) {
    removed.emplace_back(id, value->Value());
  });
  slot->ResetData();
  EXPECT_EQ(removed, (std::vector<std::pair<std::string, double>>{{"coin", 10}, {"wood", 2}, {"gem", 0.5}}));
  EXPECT_EQ(slot->Resources.Count(), 0);
  EXPECT_EQ(slot->DirtyBits(), 0xFF);
}

}  // namespace
