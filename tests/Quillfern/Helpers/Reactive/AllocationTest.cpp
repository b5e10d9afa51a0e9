// Steady-state assignments must not touch the heap: a resource amount changes many times a
// second during play.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "Engine/Reflection/Fields.h"
#include "Quillfern/Helpers/Reactive/ReactiveDictionary.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"
#include "Quillfern/Persistence/SlotBase.h"
#include "Support/AllocationCounter.h"

namespace {

using namespace Quillfern::Helpers::Reactive;

// A slot holding a dictionary of reactive values. WireMembers in the constructor connects the
// dictionary to the slot, so a change of one amount marks the slot dirty.
class EconomyLikeSlot final : public Quillfern::Persistence::SlotBase<EconomyLikeSlot> {
 public:
  EconomyLikeSlot() { WireMembers(); }
  ReactiveDictionary<std::string, ReactiveValue<double>> Resources;
  static constexpr auto Fields() { return std::tuple{Engine::Field("Resources", &EconomyLikeSlot::Resources)}; }
};

TEST(ReactiveAllocations, AssigningAValueWithAListenerDoesNotAllocate) {
  ReactiveValue<int> coins;
  int heard = 0;
  coins.OnChanged().Add(std::function<void(int)>([&](int value) { heard += value; }));
  // One assignment before counting starts, so any set-up done on the first change is left out of
  // the measurement.
  coins = 1;

  const auto before = Support::AllocationCount().load();
  // Runs from 2 to 1001, so every assignment differs from the last and is a real change, not an
  // equal value that is skipped.
  for (int i = 2; i < 1002; ++i) coins = i;
  EXPECT_EQ(Support::AllocationCount().load() - before, 0u);
  EXPECT_GT(heard, 0);

  // The count is live: a listener added now does allocate.
  coins.OnChanged().Add(std::function<void(int)>([&](int value) { heard -= value; }));
  EXPECT_GT(Support::AllocationCount().load() - before, 0u);
}

TEST(ReactiveAllocations, ChangingADictionaryValueWatchedByASlotDoesNotAllocate) {
  const auto economy = Quillfern::Persistence::MakeSlot<EconomyLikeSlot>();
  // The second argument asks for the missing entry to be made, so this allocation also falls
  // before the count.
  const auto coin = economy->Resources.Get("coin", true);
  int itemChanges = 0;
  economy->Resources.OnItemChanged().AddBaseListener([&] { ++itemChanges; });
  *coin = 1.0;

  int markedDirty = 0;
  const auto before = Support::AllocationCount().load();
  for (int i = 2; i < 1002; ++i) {
    // Cleared on each pass, so a total of 1000 means that every single assignment marked the slot
    // again; without this, one early mark would satisfy the check.
    economy->UnsetDirty(0);
    *coin = i;
    markedDirty += economy->IsDirty(0) ? 1 : 0;
  }
  // Covers the whole path from the value through the dictionary's item event to the slot.
  EXPECT_EQ(Support::AllocationCount().load() - before, 0u);
  EXPECT_EQ(markedDirty, 1000);
  EXPECT_EQ(itemChanges, 1 + 1000);  // the first change above, then the loop's
}

}  // namespace
