// Steady-state assignments must not touch the heap: a resource amount changes many times a
// second during play. Counting replaces the global operator new for this test executable.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <tuple>

#include "Engine/Reflection/Fields.h"
#include "Quillfern/Helpers/Reactive/ReactiveDictionary.h"
#include "Quillfern/Helpers/Reactive/ReactiveUtility.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// The replacement pairs malloc with free by design; g++ cannot see that through the operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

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

  const long before = allocations.load();
  for (int i = 2; i < 1002; ++i) coins = i;
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_GT(heard, 0);

  // The count is live: a listener added now does allocate.
  coins.OnChanged().Add(std::function<void(int)>([&](int value) { heard -= value; }));
  EXPECT_GT(allocations.load() - before, 0);
}

TEST(ReactiveAllocations, ChangingADictionaryValueWatchedByASlotDoesNotAllocate) {
  EconomyLike economy;
  ReactiveUtility::ListenAllReactiveFields(economy, &economy, &EconomyLike::SetDirty, true);
  const auto coin = economy.Resources.Get("coin", true);
  int itemChanges = 0;
  economy.Resources.OnItemChanged().AddBaseListener([&] { ++itemChanges; });
  *coin = 1.0;

  const long before = allocations.load();
  for (int i = 2; i < 1002; ++i) *coin = i;
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_EQ(economy.dirty, 1 + 1001);  // the Get that created the entry, then every change
  EXPECT_EQ(itemChanges, 1001);
}

}  // namespace
