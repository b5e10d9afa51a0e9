// Tween updates and rounded-rectangle meshes: the per-frame costs of animated UI.
// Counters: per_tween (time for one tween advanced by one frame), allocs_per_frame and
// allocs_per_build (heap allocations in the measured call, expected 0).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#define MERGECAMP_COUNT_ALLOCATIONS
#include "../tests/Support/AllocationCounter.h"

#include "Core/UI/RoundedRect.h"
#include "Engine/Application.h"
#include "Engine/Tween/TweenManager.h"

namespace {

// range(0) tweens; range(1) 0: every ease in turn, 1: all out-quad (the default).
void TweenUpdate(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const bool defaultEase = state.range(1) == 1;
  Engine::Application app{{}};
  Engine::TweenManager& tweens = app.Tweens();
  tweens.Reserve(count);
  std::vector<float> values(count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    float* v = &values[i];
    tweens.To([v] { return *v; }, [v](float n) { *v = n; }, 1.0f, 0.5f + 0.001f * static_cast<float>(i % 1000))
        .SetEase(defaultEase ? Engine::Ease::OutQuad : static_cast<Engine::Ease>(i % Engine::EaseCount))
        .SetLoops(-1, Engine::LoopType::Yoyo);
  }
  tweens.Update(1.0f / 60, 1.0f / 60);
  // Counted around the measured call only, so the benchmark library's own work stays out.
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const Support::AllocationScope frame;
    tweens.Update(1.0f / 60, 1.0f / 60);
    allocations += frame.Count();
    benchmark::DoNotOptimize(values.data());
  }
  // Seconds per tween per frame (printed with an SI prefix: 20n is 20 ns).
  state.counters["per_tween"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(TweenUpdate)->Args({1000, 0})->Args({1000, 1});

void RoundedRectBuild(benchmark::State& state) {
  Core::UI::RoundedRect rect;
  rect.SetRect({200, 80, {0.5f, 0.5f}});
  rect.SetRadius(12, 24, 6, 30);
  rect.SetSmoothEdge(true);
  rect.SetCanvasScaleFactor(1.0f);
  Engine::UI::Mesh mesh;
  rect.BuildMesh(mesh);
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const Support::AllocationScope build;
    rect.BuildMesh(mesh);
    allocations += build.Count();
    benchmark::DoNotOptimize(mesh.Vertices().data());
  }
  state.counters["vertices"] = static_cast<double>(mesh.VertexCount());
  state.counters["triangles"] = static_cast<double>(mesh.TriangleCount());
  state.counters["allocs_per_build"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(RoundedRectBuild);

}  // namespace

BENCHMARK_MAIN();
