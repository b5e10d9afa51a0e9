/*
 * Pins down when the runner resumes routines and fires timers, and what happens when one is
 * stopped, throws or loses its owner. The tests drive a Loop, which steps time and the runner in a
 * fixed order, and routines log loop.Now() to show the frame and the part of it in which they went
 * on. With frames of 1/60 s, expected frame numbers follow from the waits: 0.5 s is 30 frames.
 * Routines and callbacks hold references to the test's locals, so whatever a routine still running
 * at the end touches on destruction must be declared before the loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Routines/RoutineRunner.h"
#include "Engine/Routines/Waits.h"
#include "Engine/Routines/Loop.h"

namespace {

using Engine::NextFrame;
using Engine::Routine;
using Engine::RoutineHandle;
using Engine::WaitForEndOfFrame;
using Engine::WaitForFixedUpdate;
using Engine::WaitForSeconds;
using Engine::WaitForSecondsRealtime;
using EngineTests::Loop;
using EngineTests::Moment;
using EngineTests::Moments;
using EngineTests::Phase;
using EngineTests::TestObject;

// The wait is copied into the routine's frame, while the loop and the log are references that have
// to outlive it. One entry in the log means one resumption.
template <class Wait>
Routine AwaitOnce(Wait wait, Loop& loop, Moments& log) {
  co_await wait;
  log.push_back(loop.Now());
}

// Sets a flag when the routine's frame is destroyed, whether it ended or was dropped.
struct FrameProbe {
  // Written when the frame is destroyed, which can be as late as the loop's own destruction, so
  // the flag has to live at least that long.
  bool* destroyed;
  ~FrameProbe() { *destroyed = true; }
};

// Never ends by itself. It waits before it counts, so after n frames from its start the count is
// n.
Routine CountFrames(int& count, bool& destroyed) {
  FrameProbe probe{&destroyed};
  for (;;) {
    co_await NextFrame{};
    ++count;
  }
}

// With framesFirst at 0 it throws before any wait, while Start is still running it.
Routine Throws(int framesFirst, std::string message) {
  for (int i = 0; i < framesFirst; ++i) co_await NextFrame{};
  throw std::runtime_error(message);
}

struct WaitCase {
  const char* name;
  // Makes a new routine on each call, since every case is started twice.
  std::function<Routine(Loop&, Moments&)> make;
  Moment fromSetup;    // started before the first frame
  Moment fromFrame10;  // started in the Update of frame 10
};

// A wait of zero or NaN seconds acts like NextFrame. The two condition cases go by the loop's
// Updates count, which reaches 3 in frame 3 and 13 in frame 13, and is raised before the runner
// ticks.
TEST(Routines, EachWaitResumesInItsPartOfTheFrame) {
  const WaitCase cases[] = {
      {"NextFrame", [](Loop& l, Moments& m) { return AwaitOnce(NextFrame{}, l, m); }, {1, Phase::Update},
       {11, Phase::Update}},
      {"WaitForSeconds(0)", [](Loop& l, Moments& m) { return AwaitOnce(WaitForSeconds(0), l, m); },
       {1, Phase::Update}, {11, Phase::Update}},
      {"WaitForSeconds(NaN)", [](Loop& l, Moments& m) { return AwaitOnce(WaitForSeconds(std::nanf("")), l, m); },
       {1, Phase::Update}, {11, Phase::Update}},
      {"WaitForSeconds(0.5)", [](Loop& l, Moments& m) { return AwaitOnce(WaitForSeconds(0.5f), l, m); },
       {30, Phase::Update}, {40, Phase::Update}},
      {"WaitForSeconds(1)", [](Loop& l, Moments& m) { return AwaitOnce(WaitForSeconds(1), l, m); },
       {60, Phase::Update}, {70, Phase::Update}},
      {"WaitForSecondsRealtime(0.25)",
       [](Loop& l, Moments& m) { return AwaitOnce(WaitForSecondsRealtime(0.25f), l, m); }, {15, Phase::Update},
       {25, Phase::Update}},
      // Steps of 0.02 s fall in frames 2-6, 8-12, ...: frame 10 has had its step before Update.
      {"WaitForFixedUpdate", [](Loop& l, Moments& m) { return AwaitOnce(WaitForFixedUpdate{}, l, m); },
       {2, Phase::Fixed}, {11, Phase::Fixed}},
      {"WaitForEndOfFrame", [](Loop& l, Moments& m) { return AwaitOnce(WaitForEndOfFrame{}, l, m); },
       {1, Phase::EndOfFrame}, {10, Phase::EndOfFrame}},
      {"WaitUntil",
       [](Loop& l, Moments& m) { return AwaitOnce(Engine::WaitUntil([&l] { return l.Updates % 10 == 3; }), l, m); },
       {3, Phase::Update}, {13, Phase::Update}},
      {"WaitWhile",
       [](Loop& l, Moments& m) { return AwaitOnce(Engine::WaitWhile([&l] { return l.Updates % 10 != 3; }), l, m); },
       {3, Phase::Update}, {13, Phase::Update}},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Loop loop;
    Moments fromSetup, fromFrame10;
    loop.OnUpdate = [&] {
      // Started in Update, just before the runner ticks in that same frame. NextFrame must not end
      // in that tick, hence frame 11, while WaitForEndOfFrame still ends in frame 10.
      if (loop.time.FrameCount() == 10) loop.runner.Start(nullptr, c.make(loop, fromFrame10));
    };
    loop.runner.Start(nullptr, c.make(loop, fromSetup));
    // Runs past the latest expected moment, frame 70, so that a second resumption would show up in
    // the logs.
    loop.Steps(80);
    EXPECT_EQ(fromSetup, Moments{c.fromSetup});
    EXPECT_EQ(fromFrame10, Moments{c.fromFrame10});
    EXPECT_EQ(loop.runner.RunningCount(), 0);
  }
}

TEST(Routines, FixedWaitFromInsideFixedUpdateEndsAfterThatStep) {
  Loop loop;
  Moments fixed, nextFrame;
  loop.OnFixedUpdate = [&] {
    // Frame 2 is the first with a fixed step and has just one: 2/60 = 0.033 s holds one step of
    // 0.02 s. Each routine is therefore started once.
    if (loop.time.FrameCount() != 2) return;
    loop.runner.Start(nullptr, AwaitOnce(WaitForFixedUpdate{}, loop, fixed));
    loop.runner.Start(nullptr, AwaitOnce(NextFrame{}, loop, nextFrame));
  };
  loop.Steps(4);
  // The runner ticks after OnFixedUpdate within the same step, so this wait ends there. NextFrame
  // passes over the Update of frame 2 and ends in frame 3.
  EXPECT_EQ(fixed, (Moments{{2, Phase::Fixed}}));
  EXPECT_EQ(nextFrame, (Moments{{3, Phase::Update}}));
}

// The condition is tested when it is awaited, so both routines finish inside Start, before a frame
// has been stepped.
TEST(Routines, ConditionThatAlreadyHoldsDoesNotWait) {
  Loop loop;
  Engine::RoutineRunner& runner = loop.runner;
  Moments log;
  runner.Start(nullptr, AwaitOnce(Engine::WaitUntil([] { return true; }), loop, log));
  runner.Start(nullptr, AwaitOnce(Engine::WaitWhile([] { return false; }), loop, log));
  EXPECT_EQ(log, (Moments{{0, Phase::Setup}, {0, Phase::Setup}}));
}

Routine Sequence(Loop& loop, Moments& log) {
  log.push_back(loop.Now());
  co_await NextFrame{};
  log.push_back(loop.Now());
  // Counted from frame 1, where the routine now is: 0.1 s is 6 frames, so it goes on in frame 7.
  co_await WaitForSeconds(0.1f);
  log.push_back(loop.Now());
  co_await WaitForEndOfFrame{};
  log.push_back(loop.Now());
  // Asked for at the end of frame 7, it ends in the fixed step of frame 8.
  co_await WaitForFixedUpdate{};
  log.push_back(loop.Now());
  co_await NextFrame{};  // from a fixed step: the next frame's Update, not this one's
  log.push_back(loop.Now());
  // Awaited in the Update of frame 9, it ends with that same frame.
  co_await WaitForEndOfFrame{};
  co_await WaitForEndOfFrame{};  // from the end of a frame: the next one's
  log.push_back(loop.Now());
}

TEST(Routines, WaitsChainFromWhereThePreviousOneResumed) {
  Loop loop;
  Engine::RoutineRunner& runner = loop.runner;
  Moments log;
  runner.Start(nullptr, Sequence(loop, log));
  EXPECT_EQ(log, (Moments{{0, Phase::Setup}}));  // the first part runs inside Start
  loop.Steps(12);
  EXPECT_EQ(log, (Moments{{0, Phase::Setup},
                          {1, Phase::Update},
                          {7, Phase::Update},
                          {7, Phase::EndOfFrame},
                          {8, Phase::Fixed},
                          {9, Phase::Update},
                          {10, Phase::EndOfFrame}}));
}

TEST(Routines, ScaledWaitsPauseWithTimeScaleZeroRealtimeOnesDoNot) {
  Loop loop;
  Engine::RoutineRunner& runner = loop.runner;
  Moments scaled, realtime;
  runner.Start(nullptr, AwaitOnce(WaitForSeconds(0.5f), loop, scaled));
  runner.Start(nullptr, AwaitOnce(WaitForSecondsRealtime(0.5f), loop, realtime));
  // Set after both routines began to wait, so the scale has to act on waits already under way.
  loop.time.SetTimeScale(0);
  loop.Steps(60);
  EXPECT_TRUE(scaled.empty());
  EXPECT_EQ(realtime, (Moments{{30, Phase::Update}}));
  loop.time.SetTimeScale(1);
  loop.Steps(30);
  // None of the 60 paused frames counted: the wait still needs its full 30 frames, and 60 + 30 =
  // 90.
  EXPECT_EQ(scaled, (Moments{{90, Phase::Update}}));
}

TEST(Routines, FrameTimesSummingToTheWaitAreNotAFrameLate) {
  // 25 frames of 0.02f add up to a hair under 0.5 s.
  Loop loop;
  Moments log;
  loop.runner.Start(nullptr, AwaitOnce(WaitForSeconds(0.5f), loop, log));
  for (int i = 0; i < 30; ++i) loop.Step(0.02f);
  // A plain comparison of the summed time with 0.5 would go on only in frame 26, so the runner has
  // to allow for rounding.
  EXPECT_EQ(log, (Moments{{25, Phase::Update}}));
}

TEST(Routines, ASharedConstWaitCanBeAwaitedAgainAndAgain) {
  Loop loop;
  Engine::RoutineRunner& runner = loop.runner;
  // Static, so the lambda below can use it without capturing it. Being const, it cannot hold the
  // progress of a wait; that must be kept apart for each routine.
  static constexpr WaitForSeconds second(1);
  Moments log;
  auto twice = [](Loop& l, Moments& out) -> Routine {
    co_await second;
    out.push_back(l.Now());
    co_await second;
    out.push_back(l.Now());
  };
  runner.Start(nullptr, twice(loop, log));
  loop.Steps(30);
  runner.Start(nullptr, twice(loop, log));
  loop.Steps(120);
  // The first routine starts at frame 0 and goes on at 60 and 120, the second starts at 30 and
  // goes on at 90 and 150. Their waits overlap on one object without disturbing each other.
  EXPECT_EQ(log, (Moments{{60, Phase::Update}, {90, Phase::Update}, {120, Phase::Update}, {150, Phase::Update}}));
}

// Takes two frames from start to end.
Routine Leaf(Loop& loop, std::vector<std::string>& log) {
  log.push_back("leaf begins " + std::to_string(loop.Now().Frame));
  co_await NextFrame{};
  co_await NextFrame{};
  log.push_back("leaf ends " + std::to_string(loop.Now().Frame));
}

// One round takes five frames: two for the leaf and three for the 0.05 s.
Routine Middle(Loop& loop, std::vector<std::string>& log) {
  log.push_back("middle begins " + std::to_string(loop.Now().Frame));
  co_await Leaf(loop, log);
  log.push_back("middle after leaf " + std::to_string(loop.Now().Frame));
  co_await WaitForSeconds(0.05f);
  log.push_back("middle ends " + std::to_string(loop.Now().Frame));
}

Routine Outer(Loop& loop, std::vector<std::string>& log) {
  co_await Middle(loop, log);
  log.push_back("outer after middle " + std::to_string(loop.Now().Frame));
  co_await Middle(loop, log);
  log.push_back("outer ends " + std::to_string(loop.Now().Frame));
}

TEST(Routines, NestedRoutinesRunToCompletionBeforeTheAwaitingOneGoesOn) {
  Loop loop;
  Engine::RoutineRunner& runner = loop.runner;
  std::vector<std::string> log;
  const RoutineHandle handle = runner.Start(nullptr, Outer(loop, log));
  // Start runs down through the nested routines until the innermost one waits.
  EXPECT_EQ(log, (std::vector<std::string>{"middle begins 0", "leaf begins 0"}));
  loop.Steps(20);
  // Going into a nested routine or coming back from it costs no frame: the leaf ends and the
  // middle goes on in frame 2, and the second round begins in frame 5, where the first ended.
  EXPECT_EQ(log, (std::vector<std::string>{"middle begins 0", "leaf begins 0", "leaf ends 2", "middle after leaf 2",
                                           "middle ends 5", "outer after middle 5", "middle begins 5",
                                           "leaf begins 5", "leaf ends 7", "middle after leaf 7", "middle ends 10",
                                           "outer ends 10"}));
  // The handle stands for the outer routine, which counts as running until its whole chain has
  // ended.
  EXPECT_FALSE(runner.IsRunning(handle));
}

Routine CatchesChild(std::vector<std::string>& log) {
  try {
    co_await Throws(1, "child failed");
  } catch (const std::runtime_error& failure) {
    log.push_back(std::string("caught ") + failure.what());
  }
  // Placed after the handler, since C++ allows no co_await inside a catch block. It shows that a
  // routine can wait again after catching a child's exception.
  co_await NextFrame{};
  log.push_back("went on");
}

Routine LetsChildThrow(std::vector<std::string>& log) {
  co_await Throws(1, "child failed");
  log.push_back("unreachable");
}

TEST(Routines, NestedExceptionReachesTheAwaitingRoutine) {
  Loop loop;
  Engine::RoutineRunner& runner = loop.runner;
  std::vector<std::string> log;
  TestObject owner(loop.app, "Spawner");
  runner.Start(&owner, CatchesChild(log));
  runner.Start(&owner, LetsChildThrow(log));
  // The children throw in frame 1, and the routine that caught its exception goes on in frame 2.
  loop.Steps(3);
  EXPECT_EQ(log, (std::vector<std::string>{"caught child failed", "went on"}));
  ASSERT_EQ(loop.Logged.size(), 1u);  // the uncaught one, once
  EXPECT_EQ(loop.Logged[0].Type, Engine::LogType::Exception);
  EXPECT_EQ(loop.Logged[0].Message, "child failed");
  // The child has no owner of its own, so the log names the owner of the routine that awaited it.
  EXPECT_EQ(loop.Logged[0].Context, owner.GetId());
  EXPECT_EQ(runner.RunningCount(), 0);
}

TEST(Routines, FirstPartRunsInsideStart) {
  Loop loop;
  Engine::RoutineRunner& runner = loop.runner;
  int ran = 0;
  auto immediate = [](int& out) -> Routine {
    ++out;
    // Makes the lambda a coroutine although it never waits.
    co_return;
  };
  const RoutineHandle handle = runner.Start(nullptr, immediate(ran));
  EXPECT_EQ(ran, 1);
  // A routine that has already ended still gets a real handle; the empty Routine below gets a null
  // one.
  EXPECT_FALSE(handle.IsNull());
  EXPECT_FALSE(runner.IsRunning(handle));  // it already ended
  EXPECT_EQ(runner.RunningCount(), 0);
  EXPECT_TRUE(runner.Start(nullptr, Routine{}).IsNull());
}

TEST(Routines, StopByHandleDropsTheRoutineAtOnce) {
  // Outlives the loop: the routine still running at the end sets it when the loop drops it.
  bool otherDestroyed = false;
  Loop loop;
  Engine::RoutineRunner& runner = loop.runner;
  int count = 0;
  bool destroyed = false;
  const RoutineHandle handle = runner.Start(nullptr, CountFrames(count, destroyed));
  loop.Steps(3);
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(runner.Stop(handle));
  // The frame is destroyed before Stop returns, without waiting for another tick.
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(runner.IsRunning(handle));
  // Stopping the same routine again is harmless and returns false.
  EXPECT_FALSE(runner.Stop(handle));
  loop.Steps(3);
  EXPECT_EQ(count, 3);

  // A handle of a stopped routine does not reach the routine that reuses its slot.
  int other = 0;
  const RoutineHandle next = runner.Start(nullptr, CountFrames(other, otherDestroyed));
  // The slot number is the same, so the handle must carry something more than the index to tell
  // the two routines apart.
  EXPECT_EQ(next.Index, handle.Index);
  EXPECT_FALSE(runner.Stop(handle));
  EXPECT_TRUE(runner.IsRunning(next));
}

TEST(Routines, StopAllStopsOnlyThatOwnersRoutines) {
  // Outlives the loop: B's routine is still running at the end and sets its flag when dropped.
  bool gone[3] = {};
  Loop loop;
  Engine::RoutineRunner& runner = loop.runner;
  TestObject a(loop.app, "A"), b(loop.app, "B");
  int countA1 = 0, countA2 = 0, countB = 0;
  runner.Start(&a, CountFrames(countA1, gone[0]));
  runner.Start(&a, CountFrames(countA2, gone[1]));
  runner.Start(&b, CountFrames(countB, gone[2]));
  loop.Steps(2);
  // Returns how many routines it stopped, so a second call finds none.
  EXPECT_EQ(runner.StopAll(a), 2);
  EXPECT_EQ(runner.StopAll(a), 0);
  loop.Steps(2);
  EXPECT_EQ(countA1, 2);
  EXPECT_EQ(countA2, 2);
  // B's routine goes on through all four frames, while A's stay at the two they had counted.
  EXPECT_EQ(countB, 4);
  EXPECT_TRUE(gone[0] && gone[1]);
  EXPECT_FALSE(gone[2]);
}

// The handle is a reference because its value is known only when Start returns. The routine reads
// it after its first wait, by which time the test has assigned it.
Routine StopsItself(Engine::RoutineRunner& runner, const RoutineHandle& self, std::vector<std::string>& log) {
  co_await NextFrame{};
  // The routine's frame is in use while this call runs, so it cannot be destroyed yet: the routine
  // carries on and is dropped at its next wait.
  runner.Stop(self);
  log.push_back("runs on to its next wait");
  co_await NextFrame{};
  log.push_back("never");
}

TEST(Routines, RoutineStoppingItselfEndsAtItsNextWait) {
  Loop loop;
  Engine::RoutineRunner& runner = loop.runner;
  std::vector<std::string> log;
  RoutineHandle self;
  self = runner.Start(nullptr, StopsItself(runner, self, log));
  loop.Steps(3);
  EXPECT_EQ(log, std::vector<std::string>{"runs on to its next wait"});
  EXPECT_EQ(runner.RunningCount(), 0);
}

TEST(Routines, DestroyedOwnerStopsItsRoutinesWithoutResuming) {
  Loop loop;
  Engine::RoutineRunner& runner = loop.runner;
  auto owner = std::make_unique<TestObject>(loop.app, "Unit");
  Moments resumed;
  bool destroyed = false;
  auto guarded = [](Loop& l, Moments& out, bool& gone) -> Routine {
    FrameProbe probe{&gone};
    co_await WaitForSeconds(0.5f);
    out.push_back(l.Now());
  };
  runner.Start(owner.get(), guarded(loop, resumed, destroyed));
  int fired = 0;
  runner.Invoke(owner.get(), 0.5f, [&fired] { ++fired; });
  loop.Steps(10);
  // In frame 10, with the routine and the timer both due in frame 30. The 40 frames after it run
  // well past that.
  owner.reset();
  loop.Steps(40);
  EXPECT_TRUE(resumed.empty());
  // The frame was still destroyed, so its locals are cleaned up although the code after the wait
  // never ran.
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(runner.RunningCount(), 0);
}

TEST(Routines, ExceptionIsLoggedWithTheOwnerAndStopsOnlyThatRoutine) {
  // Outlives the loop: the counting routine is still running at the end and sets it when dropped.
  bool destroyed = false;
  Loop loop;
  Engine::RoutineRunner& runner = loop.runner;
  TestObject owner(loop.app, "Building");
  int count = 0;
  runner.Start(&owner, CountFrames(count, destroyed));
  runner.Start(&owner, Throws(2, "no worker left"));
  // Its message is first in the log, ahead of routines started earlier, because it throws before
  // the first frame.
  runner.Start(&owner, Throws(0, "thrown inside Start"));  // Start itself does not throw
  int checks = 0;
  Moments never;
  runner.Start(&owner, AwaitOnce(Engine::WaitUntil([&checks]() -> bool {
                                   // Thrown from the condition and not from the routine's own
                                   // code. The routine ends all the same and never gets to its log
                                   // entry.
                                   if (++checks == 3) throw std::logic_error("bad predicate");
                                   return false;
                                 }),
                                 loop, never));
  loop.Steps(5);
  EXPECT_EQ(count, 5);
  EXPECT_TRUE(never.empty());
  // Only the counting routine is left, though it shares its owner with the three that failed.
  EXPECT_EQ(runner.RunningCount(), 1);
  ASSERT_EQ(loop.Logged.size(), 3u);
  EXPECT_EQ(loop.Logged[0].Message, "thrown inside Start");
  EXPECT_EQ(loop.Logged[1].Message, "no worker left");
  EXPECT_EQ(loop.Logged[2].Message, "bad predicate");
  for (const auto& message : loop.Logged) {
    EXPECT_EQ(message.Type, Engine::LogType::Exception);
    EXPECT_EQ(message.Context, owner.GetId());
    EXPECT_EQ(message.ContextName, "Building");
  }
}

TEST(Routines, InactiveOwnerStopsItsRoutinesAndCannotStartOne) {
  Loop loop;
  Engine::RoutineRunner& runner = loop.runner;
  // The runner asks this function whether an owner is active. Objects of other types count as
  // active here.
  runner.SetOwnerActivePredicate([](const Engine::Object& object) {
    const auto* test = dynamic_cast<const TestObject*>(&object);
    return test == nullptr || test->Active;
  });
  TestObject owner(loop.app, "Panel");
  int count = 0;
  bool destroyed = false;
  const RoutineHandle handle = runner.Start(&owner, CountFrames(count, destroyed));
  loop.Steps(2);
  // Changing the flag tells the runner nothing; it has to ask the predicate before it resumes the
  // routine, so the count stays at 2.
  owner.Active = false;
  loop.Steps(2);
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(runner.IsRunning(handle));

  int never = 0;
  bool neverDestroyed = false;
  // Refused with a null handle and a warning, and the routine's body never begins.
  EXPECT_TRUE(runner.Start(&owner, CountFrames(never, neverDestroyed)).IsNull());
  // Becoming active again brings back neither the stopped routine nor the refused one.
  owner.Active = true;
  loop.Steps(2);
  EXPECT_EQ(never, 0);
  EXPECT_EQ(runner.RunningCount(), 0);
  // The one message is the refusal: stopping the routines of an inactive owner is not logged.
  ASSERT_EQ(loop.Logged.size(), 1u);
  EXPECT_EQ(loop.Logged[0].Type, Engine::LogType::Warning);
  EXPECT_EQ(loop.Logged[0].Context, owner.GetId());
}

TEST(Routines, StartAndStopFromInsideRoutinesAndPredicates) {
  Loop loop;
  Engine::RoutineRunner& runner = loop.runner;
  // Growing and freeing the routine table while it is being walked.
  int count = 0;
  bool destroyed = false;
  std::vector<RoutineHandle> started;
  // Starts one counter a frame, in frames 0 to 19, and so adds to the table both inside Start and
  // during a tick. The counters share one count and one flag.
  auto spawner = [](Engine::RoutineRunner& r, std::vector<RoutineHandle>& out, int& n, bool& d) -> Routine {
    for (int i = 0; i < 20; ++i) {
      out.push_back(r.Start(nullptr, CountFrames(n, d)));
      co_await NextFrame{};
    }
    for (RoutineHandle h : out) r.Stop(h);
  };
  runner.Start(nullptr, spawner(runner, started, count, destroyed));
  Moments log;
  RoutineHandle self;
  self = runner.Start(nullptr, AwaitOnce(Engine::WaitUntil([&] {
                                           // Stops the routine whose frame holds this predicate.
                                           if (!runner.IsRunning(self)) return false;
                                           runner.Stop(self);
                                           // Even with a true result the routine must not go on,
                                           // since it was stopped a line earlier; the empty log
                                           // below checks that.
                                           return true;
                                         }),
                                         loop, log));
  loop.Steps(25);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(runner.RunningCount(), 0);
  // The i-th counter starts in frame i and counts frames i + 1 to 19: the spawner, resumed
  // first in frame 20, stops them all before they count it.
  EXPECT_EQ(count, 19 * 20 / 2);
}

TEST(Routines, TimersFireOnTheirFrames) {
  Loop loop;
  Engine::RoutineRunner& runner = loop.runner;
  TestObject owner(loop.app, "Timer owner");
  Moments once, repeating, realtime;
  runner.Invoke(&owner, 0.5f, [&] { once.push_back(loop.Now()); });
  runner.InvokeRepeating(&owner, 0.1f, 0.25f, [&] { repeating.push_back(loop.Now()); });
  // On the real-time clock, though with a time scale of 1 it keeps pace with the scaled timers:
  // 0.25 s is frame 15.
  runner.Invoke(&owner, 0.25f, [&] { realtime.push_back(loop.Now()); }, Engine::TimerClock::Realtime);
  loop.Steps(60);
  EXPECT_EQ(once, (Moments{{30, Phase::Update}}));
  // The delay sets the first call and the interval the later ones: 0.1 s is frame 6, then 15
  // frames each time. The next call would be in frame 66.
  EXPECT_EQ(repeating, (Moments{{6, Phase::Update}, {21, Phase::Update}, {36, Phase::Update}, {51, Phase::Update}}));
  EXPECT_EQ(realtime, (Moments{{15, Phase::Update}}));
  EXPECT_TRUE(runner.IsInvoking(owner));  // the repeating one
}

// A timer that falls behind is called several times in one frame, once for each due time passed. A
// NaN delay counts as zero, so with 0.5 s between calls it fires at 0, 0.5 and 1 s. With a delay
// of 0.5 s and no interval it fires in each of frames 30 to 60, which is 31 calls.
TEST(Routines, RepeatingTimersCatchUpOrRunEveryFrame) {
  struct Case {
    float delay, interval;
    int frames, calls;
  };
  const Case cases[] = {
      {0, 0.005f, 1, 4},     // 0, 0.005, 0.010, 0.015 have passed by 1/60 s
      {0, 0.005f, 60, 201},  // every 0.005 s from 0 to 1 s
      {0, 0, 60, 60},        // no interval: once a frame
      {0, 1e-30f, 60, 60},   // too short to move the due time on: the same
      {std::nanf(""), 0.5f, 60, 3},
      {0.5f, 0, 60, 31},
      {2, 1, 60, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.delay << " / " << c.interval);
    Loop loop;
    int calls = 0;
    loop.runner.InvokeRepeating(nullptr, c.delay, c.interval, [&calls] { ++calls; });
    loop.Steps(c.frames);
    EXPECT_EQ(calls, c.calls);
  }
}

TEST(Routines, ScaledTimersPauseRealtimeTimersDoNot) {
  Loop loop;
  Engine::RoutineRunner& runner = loop.runner;
  int scaled = 0, realtime = 0;
  runner.InvokeRepeating(nullptr, 0.1f, 0.1f, [&scaled] { ++scaled; });
  runner.InvokeRepeating(nullptr, 0.1f, 0.1f, [&realtime] { ++realtime; }, Engine::TimerClock::Realtime);
  loop.time.SetTimeScale(0);
  loop.Steps(60);
  EXPECT_EQ(scaled, 0);
  // The 60 frames make 1 s of real time, with calls due at 0.1, 0.2 and so on up to 1.0.
  EXPECT_EQ(realtime, 10);
}

TEST(Routines, CancelInvokeByHandleOwnerAndFromTheCallback) {
  Loop loop;
  Engine::RoutineRunner& runner = loop.runner;
  TestObject a(loop.app, "A"), b(loop.app, "B");
  int aCalls = 0, bCalls = 0, selfCancelling = 0, chained = 0;
  const Engine::TimerHandle first = runner.InvokeRepeating(&a, 0, 0.1f, [&aCalls] { ++aCalls; });
  runner.InvokeRepeating(&a, 0, 0.1f, [&aCalls] { ++aCalls; });
  runner.InvokeRepeating(&b, 0, 0.1f, [&bCalls] { ++bCalls; });
  // Captured by reference below, because the callback needs a handle that exists only once
  // InvokeRepeating has returned. The callback first runs in a later frame.
  Engine::TimerHandle self;
  self = runner.InvokeRepeating(nullptr, 0, 0.1f, [&] {
    if (++selfCancelling == 2) runner.CancelInvoke(self);
  });
  // A callback that schedules another timer while the table is walked.
  std::function<void()> chain = [&] {
    // The callback refers to the chain variable itself, so that variable has to outlive the
    // timers.
    if (++chained < 5) runner.Invoke(nullptr, 0, chain);
  };
  runner.Invoke(nullptr, 0, chain);

  loop.Steps(1);
  EXPECT_TRUE(runner.CancelInvoke(first));
  EXPECT_FALSE(runner.CancelInvoke(first));
  EXPECT_FALSE(runner.IsInvoking(first));
  loop.Steps(6);  // 0.1 s: the second due time
  // Both of A's timers fired in frame 1, and only the one left fired again at 0.1 s: 2 + 1 = 3.
  EXPECT_EQ(aCalls, 3);
  // Counts just the timers still pending, so the one cancelled by its handle is not included.
  EXPECT_EQ(runner.CancelInvoke(a), 1);
  EXPECT_FALSE(runner.IsInvoking(a));
  EXPECT_TRUE(runner.IsInvoking(b));
  loop.Steps(60);
  EXPECT_EQ(aCalls, 3);
  // By now 67 frames, or about 1.117 s, have passed, with calls due at 0, 0.1 and so on up to 1.1
  // s.
  EXPECT_EQ(bCalls, 12);
  // The second call cancels the timer from within its own callback, and no third one follows.
  EXPECT_EQ(selfCancelling, 2);
  EXPECT_EQ(chained, 5);  // one link a frame
}

TEST(Routines, TimerExceptionIsLoggedAndTheTimerKeepsRepeating) {
  Loop loop;
  Engine::RoutineRunner& runner = loop.runner;
  TestObject owner(loop.app, "Shop");
  int calls = 0;
  runner.InvokeRepeating(&owner, 0, 0.1f, [&calls] {
    ++calls;
    throw std::runtime_error("price missing");
  });
  loop.Steps(13);  // due at 0, 0.1, 0.2
  EXPECT_EQ(calls, 3);
  // One message for each call that threw: the exception ends that call and leaves the timer in
  // place.
  ASSERT_EQ(loop.Logged.size(), 3u);
  EXPECT_EQ(loop.Logged[0].Type, Engine::LogType::Exception);
  EXPECT_EQ(loop.Logged[0].Message, "price missing");
  EXPECT_EQ(loop.Logged[0].Context, owner.GetId());
}

}  // namespace

namespace {

// A routine stopped while it waits on a condition must destroy the condition (and what it
// holds) exactly once: the shared count shows a double destruction as a count below one.
// The wait is named first: g++ 12 destroys a lambda written inside a co_await expression a
// second time when the routine is stopped there (see Waits.h).
Routine WaitOnShared(std::shared_ptr<int> token) {
  // Captured by value, so the predicate holds a share of its own beside the routine's parameter.
  auto wait = Engine::WaitUntil([token] { return *token > 0; });
  co_await wait;
}

TEST(Routines, StoppingAConditionWaitReleasesItsPredicateOnce) {
  Loop loop;
  // The value stays 0, so the condition never holds and the routine can end only by being stopped.
  auto token = std::make_shared<int>(0);
  const auto handle = loop.runner.Start(nullptr, WaitOnShared(token));
  loop.Steps(2);
  EXPECT_EQ(token.use_count(), 3);  // ours, the routine's parameter, the predicate's copy
  EXPECT_TRUE(loop.runner.Stop(handle));
  // Gives the runner a frame in which it would touch the stopped wait if it still had it listed.
  loop.Steps(1);
  // The parameter's share and the predicate's are both gone, and the test's own is left.
  EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
