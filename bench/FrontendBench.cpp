// The showcase frame: what the front end costs to draw it (offscreen, SDL's software
// renderer, 540 x 960) beside what the engine costs to run it headless. Counters:
// median_us and p99_us over the measured frames (each timed on its own).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Core/CoreComponents.h"
#include "Engine/Application.h"
#include "Engine/Scene/SceneManager.h"
#include "Frontend/Display.h"

namespace {

struct Showcase {
  Showcase() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    Engine::ApplicationSettings settings;
    settings.ContentDir = std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data";
    settings.DataDir = std::filesystem::temp_directory_path() / "mergecamp-bench";
    app = std::make_unique<Engine::Application>(settings);
    Core::RegisterCoreComponents(app->Components());
    std::string error;
    display = Frontend::Display::OpenOffscreen(*app, error);
    if (!display || !app->Scenes().LoadSceneNow("Showcase").Loaded) std::abort();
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
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  const auto at = [&micros](double q) {
    return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * static_cast<double>(micros.size())))];
  };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
}

void ShowcaseDraw(benchmark::State& state) {
  Showcase showcase;
  Measure(state, [&] { showcase.display->Draw(); });
  const Frontend::FrameStats& frame = showcase.display->GetRenderer().LastFrame();
  state.counters["triangles"] = static_cast<double>(frame.Triangles);
  state.counters["world_shapes"] = static_cast<double>(frame.WorldShapes);
  state.counters["canvas_items"] = static_cast<double>(frame.CanvasItems);
}
BENCHMARK(ShowcaseDraw)->Unit(benchmark::kMicrosecond);

void ShowcaseHeadlessStep(benchmark::State& state) {
  Showcase showcase;
  Measure(state, [&] { showcase.app->Step(1.0f / 60.0f); });
}
BENCHMARK(ShowcaseHeadlessStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
