/*
 * Checks that tweens stop using the heap once they are set up. Each test creates its tweens, runs
 * a few updates to get the starting work out of the way, then opens an allocation scope and
 * expects a count of zero while updates go on. The first covers endless tweens and sequences, the
 * second a steady turnover of short ones.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Engine/Tween/TweenFixture.h"
#include "Engine/Tween/TweenManager.h"
#include "Support/AllocationCounter.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace TweenAllocationTests {

using Engine::Ease;
using Engine::LoopType;
using TweenTesting::TweenFixture;

class TweenAllocationTest : public TweenFixture {};

TEST_F(TweenAllocationTest, RunningTweensAllocateNothingPerFrame) {
  std::vector<float> values(1000, 0);
  std::vector<glm::vec3> points(100, glm::vec3(0));
  int updates = 0;
  // Room for the 1000 value tweens, the 100 sequences and the 100 shakes inside them, made before
  // any is created.
  tweens.Reserve(1400);
  for (std::size_t i = 0; i < values.size(); ++i) {
    float* v = &values[i];
    // Durations run from 0.5 s to about 1.5 s, so the loops turn on different frames. The setter
    // keeps a pointer into the vector, which must not be resized from here on.
    auto tween = tweens.To([v] { return *v; }, [v](float n) { *v = n; }, 1.0f, 0.5f + 0.001f * i)
                     .SetEase(static_cast<Ease>(i % Engine::EaseCount))
                     .SetLoops(-1, LoopType::Yoyo);
    if (i % 10 == 0) tween.OnUpdate([&updates] { ++updates; });
  }
  for (std::size_t i = 0; i < points.size(); ++i) {
    glm::vec3* p = &points[i];
    auto sequence = tweens.CreateSequence();
    sequence.Append(tweens.Shake([p] { return *p; }, [p](glm::vec3 n) { *p = n; }, 0.4f, {}))
        .AppendCallback([&updates] { ++updates; })
        .SetLoops(-1, LoopType::Restart);
  }
  for (int i = 0; i < 3; ++i) tweens.Update(1.0f / 60, 1.0f / 60);

  Support::AllocationScope scope;
  for (int i = 0; i < 300; ++i) tweens.Update(1.0f / 60, 1.0f / 60);
  EXPECT_EQ(scope.Count(), 0u);
  // The 100 tweens with an update callback over 303 updates already give 30300, before the
  // sequences add theirs.
  EXPECT_GT(updates, 30000) << "the tweens really ran";
}

TEST_F(TweenAllocationTest, ReplacingFinishedTweensReusesSlotsWithoutAllocating) {
  std::vector<float> values(500, 0);
  auto start = [this](float* v) {
    tweens.To([v] { return *v; }, [v](float n) { *v = n; }, *v + 1, 0.05f);
  };
  for (float& v : values) start(&v);
  for (int i = 0; i < 5; ++i) tweens.Update(0.02f, 0.02f);

  Support::AllocationScope scope;
  // A 0.05 s tween finishes on its third update of 0.02 s. Starting a batch after every third
  // update therefore finds the previous batch finished and its slots free.
  for (int frame = 0; frame < 30; ++frame) {
    tweens.Update(0.02f, 0.02f);
    if (frame % 3 == 2) {
      for (float& v : values) start(&v);
    }
  }
  EXPECT_EQ(scope.Count(), 0u) << "small callables fit in the function objects; slots are reused";

  // The counter does see allocations: a callable too big for the function object's own room.
  Support::AllocationScope big;
  std::array<float, 16> payload{};
  tweens.To([payload] { return payload[0]; }, [](float) {}, 1.0f, 1.0f);
  EXPECT_GT(big.Count(), 0u);
  EXPECT_EQ(values.front(), values.back());
  // Ten batches have finished by now: the one before the scope and nine of the ten started inside
  // it. Each added exactly 1, and the last has not been updated yet.
  EXPECT_GE(values.front(), 10.0f);
}

}  // namespace
