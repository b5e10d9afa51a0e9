// Cost of a change notification against its peers, measured in the same run: a direct
// std::function call, a loop over a vector of them, and boost's signals. The allocs/op counter
// comes from a counting global operator new and must stay 0 on the engine's rows.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <boost/signals2/signal.hpp>

#include "Engine/Reflection/Fields.h"
#include "Quillfern/Helpers/Reactive/ReactiveDictionary.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"
#include "Quillfern/Persistence/SlotBase.h"

#define MERGECAMP_COUNT_ALLOCATIONS
#include "../tests/Support/AllocationCounter.h"

namespace {

using namespace Quillfern::Helpers::Reactive;

void ReportAllocations(benchmark::State& state, long before) {
  state.counters["allocs/op"] =
      benchmark::Counter(static_cast<double>(Support::AllocationCount().load() - before), benchmark::Counter::kAvgIterations);
}

// The peer: what a hand-written callback costs.
void StdFunctionCall(benchmark::State& state) {
  int sink = 0;
  std::function<void(int)> callback = [&sink](int value) { sink += value; };
  int next = 0;
  const std::uint64_t before = Support::AllocationCount().load();
  for (auto _ : state) {
    callback(++next);
    benchmark::DoNotOptimize(sink);
  }
  ReportAllocations(state, before);
}
BENCHMARK(StdFunctionCall);

// A dictionary change reaches the slot through two listeners by design (the value's watcher,
// then the dictionary's own listener): this is the hand-written floor of such a chain.
void ChainedStdFunctionCalls(benchmark::State& state) {
  int sink = 0;
  std::function<void()> markDirty = [&sink] { ++sink; };
  std::function<void(int)> watcher = [&markDirty](int) { markDirty(); };
  int next = 0;
  const std::uint64_t before = Support::AllocationCount().load();
  for (auto _ : state) {
    watcher(++next);
    benchmark::DoNotOptimize(sink);
  }
  ReportAllocations(state, before);
}
BENCHMARK(ChainedStdFunctionCalls);

// The argument of the raise rows is the number of listeners, all the same small lambda.
using IntListener = std::function<void(int)>;

IntListener Accumulate(int& sink) {
  return [&sink](int value) { sink += value; };
}

// The peer of a raise: what a hand-written list of callbacks costs.
void StdFunctionLoop(benchmark::State& state) {
  int sink = 0;
  std::vector<IntListener> listeners(static_cast<std::size_t>(state.range(0)), Accumulate(sink));
  int next = 0;
  const std::uint64_t before = Support::AllocationCount().load();
  for (auto _ : state) {
    ++next;
    for (const IntListener& listener : listeners) listener(next);
    benchmark::DoNotOptimize(sink);
  }
  ReportAllocations(state, before);
}
BENCHMARK(StdFunctionLoop)->Arg(1)->Arg(8);

// The engine event alone, with the same listeners: what any notification costs at least.
void EventInvoke(benchmark::State& state) {
  int sink = 0;
  Engine::Event<int> changed;
  for (int i = 0; i < state.range(0); ++i) changed.Add(Accumulate(sink));
  int next = 0;
  const std::uint64_t before = Support::AllocationCount().load();
  for (auto _ : state) {
    changed.Invoke(++next);
    benchmark::DoNotOptimize(sink);
  }
  ReportAllocations(state, before);
}
BENCHMARK(EventInvoke)->Arg(1)->Arg(8);

// The library peer: a thread-safe signal with the same listeners.
void Signals2Invoke(benchmark::State& state) {
  int sink = 0;
  boost::signals2::signal<void(int)> changed;
  for (int i = 0; i < state.range(0); ++i) changed.connect(Accumulate(sink));
  int next = 0;
  const std::uint64_t before = Support::AllocationCount().load();
  for (auto _ : state) {
    changed(++next);
    benchmark::DoNotOptimize(sink);
  }
  ReportAllocations(state, before);
}
BENCHMARK(Signals2Invoke)->Arg(1)->Arg(8);

// A view subscribing on enable and leaving on disable, with the argument's number of other
// listeners already there.
void EventAddRemove(benchmark::State& state) {
  int sink = 0;
  Engine::Event<int> changed;
  for (int i = 0; i < state.range(0); ++i) changed.Add(Accumulate(sink));
  const std::uint64_t before = Support::AllocationCount().load();
  for (auto _ : state) {
    const Engine::ListenerId id = changed.Add(Accumulate(sink));
    benchmark::DoNotOptimize(changed.Remove(id));
  }
  ReportAllocations(state, before);
}
BENCHMARK(EventAddRemove)->Arg(0)->Arg(4);

// Its peer: a vector of (id, callback) with room reserved, pushed onto and swap-removed by id.
void VectorPushSwapRemove(benchmark::State& state) {
  int sink = 0;
  std::vector<std::pair<std::uint64_t, IntListener>> listeners;
  listeners.reserve(16);
  std::uint64_t lastId = 0;
  for (int i = 0; i < state.range(0); ++i) listeners.emplace_back(++lastId, Accumulate(sink));
  const std::uint64_t before = Support::AllocationCount().load();
  for (auto _ : state) {
    const std::uint64_t id = ++lastId;
    listeners.emplace_back(id, Accumulate(sink));
    const auto found = std::find_if(listeners.begin(), listeners.end(), [id](const auto& entry) { return entry.first == id; });
    std::swap(*found, listeners.back());
    listeners.pop_back();
    benchmark::DoNotOptimize(listeners.data());
  }
  ReportAllocations(state, before);
}
BENCHMARK(VectorPushSwapRemove)->Arg(0)->Arg(4);

void ReactiveValueAssign(benchmark::State& state) {
  int sink = 0;
  ReactiveValue<int> coins;
  coins.OnChanged().Add(std::function<void(int)>([&sink](int value) { sink += value; }));
  int next = 0;
  const std::uint64_t before = Support::AllocationCount().load();
  for (auto _ : state) {
    coins = ++next;  // always a different value, so every assignment notifies
    benchmark::DoNotOptimize(sink);
  }
  ReportAllocations(state, before);
}
BENCHMARK(ReactiveValueAssign);

// A resource amount inside an economy slot's dictionary, the slot marking itself dirty through
// its field-table wiring, as during play.
class EconomyLikeSlot final : public Quillfern::Persistence::SlotBase<EconomyLikeSlot> {
 public:
  EconomyLikeSlot() { WireMembers(); }
  ReactiveDictionary<std::string, ReactiveValue<double>> Resources;
  static constexpr auto Fields() { return std::tuple{Engine::Field("Resources", &EconomyLikeSlot::Resources)}; }
};

std::unique_ptr<EconomyLikeSlot> MakeEconomy() {
  auto economy = Quillfern::Persistence::MakeSlot<EconomyLikeSlot>();
  for (const char* id : {"wood", "gem", "potion", "book"}) economy->Resources.Get(id, true);
  return economy;
}

void DictionaryValueChangeWithDirtyListener(benchmark::State& state) {
  const auto economy = MakeEconomy();
  const auto coin = economy->Resources.Get("coin", true);
  double next = 0;
  const std::uint64_t before = Support::AllocationCount().load();
  for (auto _ : state) {
    *coin = ++next;
    benchmark::DoNotOptimize(economy->DirtyBits());
  }
  ReportAllocations(state, before);
}
BENCHMARK(DictionaryValueChangeWithDirtyListener);

// The same with a view also following the entry (OnItemChanged looks the entry up).
void DictionaryValueChangeWithItemListener(benchmark::State& state) {
  const auto economy = MakeEconomy();
  const auto coin = economy->Resources.Get("coin", true);
  double shown = 0;
  economy->Resources.OnItemChanged().Add(
      std::function<void(const std::string&, const std::shared_ptr<ReactiveValue<double>>&)>(
          [&shown](const std::string&, const std::shared_ptr<ReactiveValue<double>>& value) {
            shown = value->Value();
          }));
  double next = 0;
  const std::uint64_t before = Support::AllocationCount().load();
  for (auto _ : state) {
    *coin = ++next;
    benchmark::DoNotOptimize(shown);
  }
  ReportAllocations(state, before);
}
BENCHMARK(DictionaryValueChangeWithItemListener);

// Assigning the stored value: one comparison, nothing raised.
void ReactiveValueAssignEqual(benchmark::State& state) {
  int sink = 0;
  ReactiveValue<int> coins(5);
  coins.OnChanged().Add(std::function<void(int)>([&sink](int value) { sink += value; }));
  const std::uint64_t before = Support::AllocationCount().load();
  for (auto _ : state) {
    coins = 5;
    benchmark::DoNotOptimize(sink);
  }
  ReportAllocations(state, before);
}
BENCHMARK(ReactiveValueAssignEqual);

}  // namespace

BENCHMARK_MAIN();
