// Steady-state assignments must not touch the heap: a resource amount changes many times a
// second during play.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "Engine/Reflection/Fields.h"
#include "Quillfern/Helpers/Reactive/ReactiveDictionary.h"
#include "Quillfern/Helpers/Reactive/ReactiveUtility.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"
#include "Support/AllocationCounter.h"

namespace {

using namespace Quillfern::Helpers::Reactive;

struct EconomyLike {
  ReactiveDictionary<std::string, ReactiveValue<double>> Resources;
  int dirty = 0;
  void SetDirty() { ++dirty; }
  static constexpr auto Fields() { return std::tuple{Engine::Field("Resources", &EconomyLike::Resources)}; }
};

TEST(ReactiveAllocations, AssigningAValueWithAListenerDoesNotAllocate) {
  ReactiveValue<int> coins;
  int heard = 0;
  coins.OnChanged().Add(std::function<void(int)>([&](int value) { heard += value; }));
  coins = 1;

  const auto before = Support::AllocationCount().load();
  for (int i = 2; i < 1002; ++i) coins = i;
  EXPECT_EQ(Support::AllocationCount().load() - before, 0u);
  EXPECT_GT(heard, 0);

  // The count is live: a listener added now does allocate.
  coins.OnChanged().Add(std::function<void(int)>([&](int value) { heard -= value; }));
  EXPECT_GT(Support::AllocationCount().load() - before, 0u);
}

TEST(ReactiveAllocations, ChangingADictionaryValueWatchedByASlotDoesNotAllocate) {
  EconomyLike economy;
  ReactiveUtility::ListenAllReactiveFields(economy, &economy, &EconomyLike::SetDirty, true);
  const auto coin = economy.Resources.Get("coin", true);
  int itemChanges = 0;
  economy.Resources.OnItemChanged().AddBaseListener([&] { ++itemChanges; });
  *coin = 1.0;

  const auto before = Support::AllocationCount().load();
  for (int i = 2; i < 1002; ++i) *coin = i;
  EXPECT_EQ(Support::AllocationCount().load() - before, 0u);
  EXPECT_EQ(economy.dirty, 1 + 1001);  // the Get that created the entry, then every change
  EXPECT_EQ(itemChanges, 1001);
}

}  // namespace
