// The showcase frame: what the front end costs to draw it (offscreen, SDL's software
// renderer, 540 x 960) beside what the engine costs to run it headless, and the headless
// frame of an empty scene in the same run as its floor. Counters: median_us and p99_us over
// the measured frames (each timed on its own), and allocs_per_frame, the heap allocations
// inside the measured frames (a counting global operator new), which must stay 0 headless.

#include <benchmark/benchmark.h>

#include <cstdint>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "Core/CoreComponents.h"
#include "Engine/Application.h"
#include "Engine/Scene/SceneManager.h"
#include "Frontend/Display.h"

#define MERGECAMP_COUNT_ALLOCATIONS
#include "../tests/Support/AllocationCounter.h"

namespace {

// An application with the offscreen display open (so texts are measured by the real font),
// the scene loaded and ten frames run and drawn. Null scene text: the shipped Showcase.
struct LoadedScene {
  explicit LoadedScene(const char* sceneText = nullptr) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    Engine::ApplicationSettings settings;
    settings.ContentDir = std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data";
    settings.DataDir = std::filesystem::temp_directory_path() / "mergecamp-bench";
    app = std::make_unique<Engine::Application>(settings);
    Core::RegisterCoreComponents(app->Components());
    std::string error;
    display = Frontend::Display::OpenOffscreen(*app, error);
    if (!display) std::abort();
    const bool loaded = sceneText == nullptr
                            ? app->Scenes().LoadSceneNow("Showcase").Loaded
                            : app->Scenes().LoadSceneFromText("Empty", sceneText, "Empty.json").Loaded;
    if (!loaded) std::abort();
    for (int i = 0; i < 10; ++i) {
      app->Step(1.0f / 60.0f);
      display->Draw();
    }
  }
  std::unique_ptr<Engine::Application> app;
  std::unique_ptr<Frontend::Display> display;
};

template <class Frame>
void Measure(benchmark::State& state, Frame&& frame) {
  std::vector<double> micros;
  micros.reserve(4096);
  // Only what the frame allocates counts, not the growth of the list of timings.
  long frameAllocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = Support::AllocationCount().load(std::memory_order_relaxed);
    const auto start = std::chrono::steady_clock::now();
    frame();
    const auto end = std::chrono::steady_clock::now();
    frameAllocations += Support::AllocationCount().load(std::memory_order_relaxed) - before;
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  std::sort(micros.begin(), micros.end());
  const auto at = [&micros](double q) {
    return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * static_cast<double>(micros.size())))];
  };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(frameAllocations), benchmark::Counter::kAvgIterations);
}

void ShowcaseDraw(benchmark::State& state) {
  LoadedScene showcase;
  Measure(state, [&] { showcase.display->Draw(); });
  const Frontend::FrameStats& frame = showcase.display->GetRenderer().LastFrame();
  state.counters["triangles"] = static_cast<double>(frame.Triangles);
  state.counters["world_shapes"] = static_cast<double>(frame.WorldShapes);
  state.counters["canvas_items"] = static_cast<double>(frame.CanvasItems);
}
BENCHMARK(ShowcaseDraw)->Unit(benchmark::kMicrosecond);

void ShowcaseHeadlessStep(benchmark::State& state) {
  LoadedScene showcase;
  Measure(state, [&] { showcase.app->Step(1.0f / 60.0f); });
}
BENCHMARK(ShowcaseHeadlessStep)->Unit(benchmark::kMicrosecond);

// The same frame with the mouse moving over the panel every frame, so the event system casts
// its rays each time (a steady frame skips them).
void ShowcaseHeadlessStepPointerMoving(benchmark::State& state) {
  LoadedScene showcase;
  int frame = 0;
  Measure(state, [&] {
    showcase.app->GetInput().SetMousePosition({200.0f + static_cast<float>(frame++ % 100), 500.0f});
    showcase.app->Step(1.0f / 60.0f);
  });
}
BENCHMARK(ShowcaseHeadlessStepPointerMoving)->Unit(benchmark::kMicrosecond);

// The floor under the row above: the same application and display with an empty scene.
void EmptySceneHeadlessStep(benchmark::State& state) {
  LoadedScene empty(R"({"objects": []})");
  Measure(state, [&] { empty.app->Step(1.0f / 60.0f); });
}
BENCHMARK(EmptySceneHeadlessStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
