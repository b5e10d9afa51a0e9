// Waiting routines and pending timers must cost no allocation per frame: the game keeps many
// of them alive at once.

#include <gtest/gtest.h>

#include <array>

#include "Engine/Routines/Loop.h"
#include "Engine/Routines/RoutineRunner.h"
#include "Engine/Routines/Waits.h"
#include "Support/AllocationCounter.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace RoutineAllocationTests {

using Engine::Routine;
using EngineTests::Loop;
using EngineTests::TestObject;

Routine EveryFrame(int& count) {
  for (;;) {
    co_await Engine::NextFrame{};
    ++count;
  }
}

Routine FixedAndEndOfFrame(int& count) {
  for (;;) {
    co_await Engine::WaitForFixedUpdate{};
    co_await Engine::WaitForEndOfFrame{};
    ++count;
  }
}

Routine Nested(int& count) { co_await EveryFrame(count); }

Routine Sleeps() { co_await Engine::WaitForSeconds(1000); }

Routine Polls(const int& flag) {
  co_await Engine::WaitUntil([&flag] { return flag == 1; });
}

Routine Periodic(int& count) {
  for (;;) {
    co_await Engine::WaitForSecondsRealtime(0.1f);
    ++count;
  }
}

TEST(RoutineAllocation, SteadyStateFramesDoNotAllocate) {
  Loop loop;
  TestObject owner(loop.app, "Owner");
  Engine::RoutineRunner& runner = loop.runner;
  int frames = 0, steps = 0, nested = 0, periodic = 0, repeats = 0;
  const int never = 0;
  runner.Start(&owner, EveryFrame(frames));
  runner.Start(&owner, FixedAndEndOfFrame(steps));
  runner.Start(&owner, Nested(nested));
  runner.Start(&owner, Sleeps());
  runner.Start(nullptr, Polls(never));
  runner.Start(&owner, Periodic(periodic));
  runner.Invoke(&owner, 1000, [] {});
  // Captures too big for std::function's inline buffer: its storage must be moved, not copied.
  std::array<int, 16> big{};
  runner.InvokeRepeating(&owner, 0, 0.05f, [&repeats, big] { repeats += 1 + big[0]; });
  loop.Steps(5);

  const Support::AllocationScope allocations;
  loop.Steps(600);
  EXPECT_EQ(allocations.Count(), 0u);
  EXPECT_EQ(frames, 605);
  EXPECT_EQ(nested, 605);
  EXPECT_GT(steps, 400);
  EXPECT_GT(periodic, 90);
  EXPECT_GT(repeats, 190);
  EXPECT_EQ(runner.RunningCount(), 6);
}

}  // namespace
