// The camp's frame: the shipped Location_1 booted headless as the game boots it (storage,
// balance, the location scope), the tycoon started, all three buildings bought and nine
// workers hired and assigned, three a building, walking and working; against the same scene
// booted the same way with the tycoon started and nothing bought. The difference is what the
// tycoon costs a frame. Counters: median_us and p99_us over the measured frames (each timed on
// its own) and allocs_per_frame (also as allocs/op), the heap allocations inside them (a
// counting operator new); after the warm-up both rows allocate nothing.
//
// Saving is pushed out of the measured frames (MERGECAMP_SAVE_PERIOD): a save pass is disk
// work, measured by PersistenceBench.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Game/GameComponents.h"

#define MERGECAMP_COUNT_ALLOCATIONS
#include "../tests/Support/AllocationCounter.h"
#include "../tests/Game/Tycoon/CampPlay.h"

namespace {

namespace fs = std::filesystem;

struct BootedCamp {
  explicit BootedCamp(bool busy) {
    ::setenv("MERGECAMP_SAVE_PERIOD", "86400", 1);
    folder = fs::temp_directory_path() / ("mergecamp-camp-bench-" + std::to_string(::getpid()) + (busy ? "-busy" : "-idle"));
    fs::remove_all(folder);
    Engine::ApplicationSettings settings;
    settings.ContentDir = fs::path(MERGECAMP_SOURCE_DIR) / "data";
    settings.DataDir = folder;
    app = std::make_unique<Engine::Application>(settings);
    Game::RegisterGameTypes(*app);
    camp = CampTesting::Camp::Boot(*app);
    if (!camp.Complete()) std::abort();
    if (busy) {
      camp.Resources->SetResource("coin", 1e9);
      camp.Resources->TryAddResource("wood", 1e6);
      for (const auto& building : camp.Buildings->Buildings()) {
        if (building.Get() == nullptr || !CampTesting::Camp::PressButton(*building)) std::abort();
      }
      for (int i = 0; i < 9; ++i) camp.Workers->OnBuyClick();
      CampTesting::Run(*app, 1.0f);
      for (const auto& building : camp.Buildings->Buildings()) {
        for (int i = 0; i < 3; ++i) CampTesting::Camp::PressPlus(*building);
      }
      if (camp.Workers->WorkersCount() != 9 || camp.Workers->HasFreeWorker()) std::abort();
    }
    // Past the first walks, so every figure is in its circle (working, carrying, returning).
    CampTesting::Run(*app, 20.0f);
  }
  ~BootedCamp() {
    app->Quitting.Invoke();
    app.reset();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  fs::path folder;
  std::unique_ptr<Engine::Application> app;
  CampTesting::Camp camp;
};

template <class Frame>
void Measure(benchmark::State& state, Frame&& frame) {
  std::vector<double> micros;
  micros.reserve(1 << 16);
  long frameAllocations = 0;
  long framesWithAllocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = Support::AllocationCount().load(std::memory_order_relaxed);
    const auto start = std::chrono::steady_clock::now();
    frame();
    const auto end = std::chrono::steady_clock::now();
    const std::uint64_t made = Support::AllocationCount().load(std::memory_order_relaxed) - before;
    frameAllocations += static_cast<long>(made);
    framesWithAllocations += made > 0 ? 1 : 0;
    if (micros.size() < micros.capacity()) {
      micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
  }
  std::sort(micros.begin(), micros.end());
  const auto at = [&micros](double q) {
    return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * static_cast<double>(micros.size())))];
  };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(frameAllocations), benchmark::Counter::kAvgIterations);
  // The same under the name bench/run.sh checks a goal's allocations by.
  state.counters["allocs/op"] =
      benchmark::Counter(static_cast<double>(frameAllocations), benchmark::Counter::kAvgIterations);
  state.counters["frames_allocating"] =
      benchmark::Counter(static_cast<double>(framesWithAllocations), benchmark::Counter::kAvgIterations);
}

void CampFrameNineWorkers(benchmark::State& state) {
  BootedCamp camp(true);
  Measure(state, [&] { camp.app->Step(CampTesting::Frame); });
}
BENCHMARK(CampFrameNineWorkers)->Unit(benchmark::kMicrosecond);

// The floor under the row above: the same location with the tycoon started and nothing bought.
void CampFrameEmpty(benchmark::State& state) {
  BootedCamp camp(false);
  Measure(state, [&] { camp.app->Step(CampTesting::Frame); });
}
BENCHMARK(CampFrameEmpty)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
