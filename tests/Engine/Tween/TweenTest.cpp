/*
 * Sets out the behaviour of single tweens: timing, easing, loops, delays, controls, targets, links
 * and callbacks. Tests bind a tween to a plain variable through a getter and a setter, step frames
 * of chosen length through the fixture, then compare the variable, the handle's state and callback
 * counters. The manager owns the tweens and a Tween is only a handle, which may outlive what it
 * points to. Lambdas capture locals by reference, so those locals have to live as long as the
 * tween can still run.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "Engine/Object/Object.h"
#include "Engine/Tween/TweenManager.h"
#include "Engine/Tween/TweenFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace TweenTests {

using Engine::Ease;
using Engine::LoopType;
using Engine::Tween;
using TweenTesting::TweenFixture;

class TweenTest : public TweenFixture {
 protected:
  float value = 0;
  // Animates the shared member from whatever it holds when the tween starts. Linear easing is not
  // set here, so tests that compare values in between choose an ease themselves.
  Tween ToValue(float end, float duration) {
    return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
};

// A tween of duration d completes on the first frame whose summed time reaches d.
struct FrameCase {
  float duration;
  float delta;
  int completingFrame;
};

TEST_F(TweenTest, CompletesOnTheFrameElapsedReachesTheDurationWithTheExactEndValue) {
  const FrameCase cases[] = {
      {1.0f, 1.0f / 60, 60},  // 60 x float(1/60) sums to a hair above 1
      {1.0f, 0.02f, 50},      // 50 x 0.02f sums to a hair below 1: still frame 50
      {0.05f, 0.02f, 3},      // 0.04 is short, 0.06 passes
      {0.5f, 0.1f, 5},
      {0.3f, 0.1f, 3},
      {0.0f, 0.02f, 1},       // no length: done on its first update
  };
  for (const FrameCase& c : cases) {
    value = 0.1f;
    // Zero means not completed yet, which works because frames are counted from 1.
    int completedOn = 0;
    int frame = 0;
    // OutBack overshoots, so only exact end handling lands on 0.7 exactly.
    ToValue(0.7f, c.duration).SetEase(Ease::OutBack).OnComplete([&] { completedOn = frame; });
    // The frame limit keeps a tween that never completes from hanging the test; it then fails on
    // the frame comparison below.
    while (completedOn == 0 && frame < 1000) {
      ++frame;
      Frame(c.delta);
      if (completedOn == 0) {
        // Landing on the end value early would mean the tween had finished its motion before its
        // reported completion.
        EXPECT_NE(value, 0.7f) << "duration " << c.duration << " frame " << frame;
      }
    }
    EXPECT_EQ(completedOn, c.completingFrame) << "duration " << c.duration << " step " << c.delta;
    EXPECT_EQ(value, 0.7f);
  }
}

TEST_F(TweenTest, ValuesFollowTheEaseAtKnownTimes) {
  value = 0;
  Tween linear = ToValue(10, 1).SetEase(Ease::Linear);
  float eased = 2;
  tweens.To([&] { return eased; }, [&](float v) { eased = v; }, 6.0f, 1.0f).SetEase(Ease::OutQuad);
  const float expectedLinear[] = {2.5f, 5, 7.5f, 10};
  // 2 + 4 * OutQuad(t) at t = 0.25, 0.5, 0.75, 1.
  const float expectedEased[] = {3.75f, 5, 5.75f, 6};
  for (int i = 0; i < 4; ++i) {
    Frame(0.25f);
    EXPECT_FLOAT_EQ(value, expectedLinear[i]) << i;
    EXPECT_FLOAT_EQ(eased, expectedEased[i]) << i;
  }
  EXPECT_FALSE(linear.IsActive()) << "auto-killed on completion";
}

TEST_F(TweenTest, EveryValueTypeInterpolatesAndLandsExactly) {
  int count = 0;
  double precise = 1;
  glm::vec2 v2(0);
  glm::vec3 v3(0);
  glm::vec4 v4(0);
  glm::quat rotation(1, 0, 0, 0);
  Engine::Color colour = Engine::Color::Clear();
  const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  tweens.To([&] { return count; }, [&](int v) { count = v; }, 7, 1.0f).SetEase(Ease::Linear);
  tweens.To([&] { return precise; }, [&](double v) { precise = v; }, 3.0, 1.0f).SetEase(Ease::Linear);
  tweens.To([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2(2, 4), 1.0f).SetEase(Ease::Linear);
  tweens.To([&] { return v3; }, [&](glm::vec3 v) { v3 = v; }, glm::vec3(2, 4, 6), 1.0f).SetEase(Ease::Linear);
  tweens.To([&] { return v4; }, [&](glm::vec4 v) { v4 = v; }, glm::vec4(1, 2, 3, 4), 1.0f).SetEase(Ease::Linear);
  tweens.To([&] { return rotation; }, [&](glm::quat q) { rotation = q; }, quarterTurn, 1.0f).SetEase(Ease::Linear);
  tweens.To([&] { return colour; }, [&](Engine::Color c) { colour = c; }, Engine::Color{1, 0.5f, 0.25f, 1}, 1.0f)
      .SetEase(Ease::Linear);

  // Two quarter-second frames put all the tweens at exactly one half, so each expected value is
  // the midpoint of its start and end.
  Frame(0.25f);
  Frame(0.25f);
  EXPECT_EQ(count, 4) << "3.5 rounds to 4";
  EXPECT_DOUBLE_EQ(precise, 2.0);
  EXPECT_EQ(v2, glm::vec2(1, 2));
  EXPECT_EQ(v3, glm::vec3(1, 2, 3));
  EXPECT_EQ(v4, glm::vec4(0.5f, 1, 1.5f, 2));
  EXPECT_NEAR(glm::degrees(glm::angle(rotation)), 45.0f, 1e-3f);
  EXPECT_NEAR(glm::axis(rotation).y, 1.0f, 1e-5f);
  EXPECT_EQ(colour, (Engine::Color{0.5f, 0.25f, 0.125f, 0.5f}));

  // At the end the values are compared exactly, the rotation included: the given end is stored
  // rather than an interpolated result near it.
  Frame(0.5f);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(precise, 3.0);
  EXPECT_EQ(v3, glm::vec3(2, 4, 6));
  EXPECT_EQ(rotation, quarterTurn);
  EXPECT_EQ(colour, (Engine::Color{1, 0.5f, 0.25f, 1}));
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheTweenStarts) {
  value = 0;
  int starts = 0;
  ToValue(10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
  Frame(0.25f);
  EXPECT_EQ(starts, 0);
  value = 6;  // moved by something else while the tween waits
  // This frame uses up the delay exactly. The tween starts with no time of its own elapsed and
  // writes the 6 it has just read.
  Frame(0.25f);
  EXPECT_EQ(starts, 1);
  EXPECT_FLOAT_EQ(value, 6);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(value, 8) << "halfway from 6 to 10";
  Frame(0.5f);
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(starts, 1);
}

struct LoopCase {
  const char* name;
  LoopType type;
  int loops;
  // Values after each 0.25 s frame of a linear 0 -> 10 tween of 1 s.
  std::vector<float> values;
  // Counts every finished loop, the last one included, so two loops give 2. The endless case runs
  // 13 frames, or 3.25 s, and finishes 3.
  int stepCompletes;
  bool completes;
};

TEST_F(TweenTest, LoopsRepeatReverseOrContinue) {
  const LoopCase cases[] = {
      // At the exact end of a loop the next loop's start shows; the last loop ends on its end.
      {"restart", LoopType::Restart, 2, {2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 10}, 2, true},
      {"yoyo", LoopType::Yoyo, 2, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0}, 2, true},
      {"yoyo three", LoopType::Yoyo, 3, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10}, 3, true},
      {"incremental", LoopType::Incremental, 3, {2.5f, 5, 7.5f, 10, 12.5f, 15, 17.5f, 20, 22.5f, 25, 27.5f, 30}, 3,
       true},
      {"endless yoyo", LoopType::Yoyo, -1, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10, 7.5f}, 3, false},
  };
  for (const LoopCase& c : cases) {
    // Each case has to start again from 0, because the tween reads its start value on its first
    // frame.
    value = 0;
    int steps = 0;
    int completes = 0;
    Tween tween = ToValue(10, 1)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      Frame(0.25f);
      EXPECT_FLOAT_EQ(value, c.values[i]) << c.name << " frame " << i + 1;
    }
    EXPECT_EQ(steps, c.stepCompletes) << c.name;
    EXPECT_EQ(completes, c.completes ? 1 : 0) << c.name;
    EXPECT_EQ(tween.IsActive(), !c.completes) << c.name;
    // Ends the endless case, which would otherwise keep writing into the shared value and into
    // counters that go out of scope. For the finished cases the handle is already inactive.
    tween.Kill();
  }
}

TEST_F(TweenTest, EndlessLoopsKeepRunningAndCountTheirLoops) {
  value = 0;
  Tween tween = ToValue(10, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  Frames(41, 0.25f);  // 10.25 s: ten loops done, the eleventh (forward) a quarter in
  EXPECT_TRUE(tween.IsPlaying());
  EXPECT_EQ(tween.CompletedLoops(), 10);
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_NEAR(tween.Elapsed(), 10.25f, 1e-4f);
  // A frame longer than a loop goes through several loops at once.
  tweens.Update(2.5f, 2.5f);
  // Elapsed time is now 12.75 s. Twelve loops are done and the thirteenth runs forward again,
  // three quarters through: 7.5.
  EXPECT_EQ(tween.CompletedLoops(), 12);
  EXPECT_FLOAT_EQ(value, 7.5f);
  // Completing an endless tween ends its current loop.
  tween.Complete();
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, EndlessLoopsOfNoLengthRunOneLoopPerUpdate) {
  // Thousands of loops of 1e-6 s would fit into one 0.02 s frame, and no number of loops fills it
  // when the length is 0. Endless loops this short are therefore held to one loop per update.
  for (const float duration : {0.0f, 1e-6f}) {
    value = 0;
    int steps = 0;
    Tween tween = ToValue(1, duration).SetLoops(-1).OnStepComplete([&] { ++steps; });
    Frames(3, 0.02f);
    EXPECT_EQ(steps, 3) << duration;
    // No length shows the end; a tiny length the next loop's start.
    EXPECT_EQ(value, duration == 0 ? 1 : 0) << duration;
    EXPECT_TRUE(tween.IsActive());
    tween.Kill();
  }
}

TEST_F(TweenTest, RelativeFromAndFromToChooseTheEnds) {
  value = 5;
  // Relative turns the end into an offset from the start: 5 + 3 = 8, with 6.5 halfway.
  ToValue(3, 1).SetRelative().SetEase(Ease::Linear);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(value, 6.5f);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(value, 8);

  // From: jumps to the given value at once and plays back to where it was.
  value = 1;
  ToValue(9, 1).SetEase(Ease::Linear).From();
  EXPECT_FLOAT_EQ(value, 9);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(value, 5);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(value, 1);

  // Relative From: from current + 2 back to current.
  value = 4;
  // Relative comes before From because From applies the start value at once: 4 + 2 = 6 shows
  // before any frame has run.
  ToValue(2, 1).SetEase(Ease::Linear).SetRelative().From();
  EXPECT_FLOAT_EQ(value, 6);
  Frame(1);
  EXPECT_FLOAT_EQ(value, 4);

  // FromTo ignores the current value and applies its start when it starts.
  value = 100;
  tweens.FromTo([this] { return value; }, [this](float v) { value = v; }, 0.0f, 2.0f, 1.0f).SetEase(Ease::Linear);
  EXPECT_FLOAT_EQ(value, 100);
  // The 100 plays no part: a quarter of the way from 0 to 2 is 0.5.
  Frame(0.25f);
  EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, ScaledTweensStopAtTimeScaleZeroAndRealTimeOnesRunOn) {
  value = 0;
  float real = 0;
  ToValue(1, 1).SetEase(Ease::Linear);
  tweens.To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  // At scale 0 the scaled tween gets frames of no length, while the one set to real time still
  // gets the full 0.25 s.
  app.GetTime().SetTimeScale(0);
  Frame(0.25f);
  Frame(0.25f);
  EXPECT_FLOAT_EQ(value, 0);
  EXPECT_FLOAT_EQ(real, 0.5f);
  app.GetTime().SetTimeScale(2);
  Frame(0.25f);
  EXPECT_FLOAT_EQ(value, 0.5f) << "scaled: 0.25 s at double speed";
  EXPECT_FLOAT_EQ(real, 0.75f);
}

TEST_F(TweenTest, DelayedCallsRunOnceOnTheirFrame) {
  int calls = 0;
  int realCalls = 0;
  tweens.DelayedCall(0.5f, [&] { ++calls; });
  tweens.DelayedCall(0.5f, [&] { ++realCalls; }).SetUpdate(true);
  // Adds 100 rather than 1, so a cancelled call that ran anyway could not be mistaken for the
  // expected one.
  Tween cancelled = tweens.DelayedCall(0.25f, [&] { calls += 100; });
  cancelled.Kill();
  app.GetTime().SetTimeScale(0);
  // Half a second of real time passes but no scaled time, so only the real-time call is due.
  Frames(2, 0.25f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(realCalls, 1);
  app.GetTime().SetTimeScale(1);
  Frame(0.25f);
  EXPECT_EQ(calls, 0);
  Frame(0.25f);
  EXPECT_EQ(calls, 1);
  // Another second of frames shows that neither call repeats.
  Frames(4, 0.25f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(realCalls, 1);
}

TEST_F(TweenTest, ControlsPauseRewindRestartAndGoto) {
  value = 0;
  int completes = 0;
  // Without auto-kill the tween outlives its completion, which the later Goto and Restart calls on
  // the same handle depend on.
  Tween tween = ToValue(10, 1).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completes; });
  Frame(0.25f);
  tween.Pause();
  EXPECT_FALSE(tween.IsPlaying());
  Frame(0.25f);
  EXPECT_FLOAT_EQ(value, 2.5f);
  tween.Play();
  Frame(0.25f);
  EXPECT_FLOAT_EQ(value, 5);

  // Goto sets the elapsed time and writes the value straight away, without waiting for a frame.
  tween.Goto(0.8f);
  EXPECT_FLOAT_EQ(value, 8);
  EXPECT_FALSE(tween.IsPlaying()) << "Goto pauses unless asked to play";
  EXPECT_NEAR(tween.Elapsed(), 0.8f, 1e-6f);
  tween.Goto(0.1f, true);
  EXPECT_FLOAT_EQ(value, 1);
  // Play goes on from the new position: 0.1 + 0.25 = 0.35 s, so 3.5.
  Frame(0.25f);
  EXPECT_FLOAT_EQ(value, 3.5f);

  // Rewind goes back to the start and stays paused; Restart does the same and plays.
  tween.Rewind();
  EXPECT_FLOAT_EQ(value, 0);
  EXPECT_FALSE(tween.IsPlaying());
  tween.Restart();
  EXPECT_TRUE(tween.IsPlaying());
  Frame(0.5f);
  EXPECT_FLOAT_EQ(value, 5);

  // A time past the end is cut to the 1 s duration and counts as completing, so the callback
  // fires.
  tween.Goto(5);
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(tween.IsActive()) << "auto-kill is off";
  // A completed tween can run again from the start, and it reports completion a second time.
  tween.Restart();
  Frame(1);
  EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, KillAndCompleteByTarget) {
  // Only the addresses of these two serve as targets; their values are never used.
  int a = 0;
  int b = 0;
  const Engine::ObjectId objectTarget{3, 1};
  float x = 0, y = 0, z = 0, w = 0;
  int completes = 0;
  int kills = 0;
  auto make = [&](float& v) {
    return tweens.To([&v] { return v; }, [&v](float n) { v = n; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  };
  Tween x1 = make(x).SetTarget(&a).OnKill([&] { ++kills; });
  Tween y1 = make(y).SetTarget(&a).OnComplete([&] { ++completes; });
  Tween z1 = make(z).SetTarget(&b).OnComplete([&] { ++completes; });
  Tween w1 = make(w).SetTarget(objectTarget).SetAutoKill(false);
  Frame(0.25f);
  EXPECT_TRUE(tweens.IsTweening(&a));

  // Both tweens on this target go, but only the first has a kill callback, hence one kill. Killing
  // alone does not count as completing.
  EXPECT_EQ(tweens.Kill(&a), 2);
  EXPECT_FALSE(x1.IsActive());
  EXPECT_FALSE(y1.IsActive());
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(completes, 0);
  EXPECT_FLOAT_EQ(x, 0.25f) << "killing leaves the value where it was";
  EXPECT_FALSE(tweens.IsTweening(&a));

  // With true the tween first jumps to its end and reports completion, and is then killed.
  EXPECT_EQ(tweens.Kill(&b, true), 1);
  EXPECT_FLOAT_EQ(z, 1);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(z1.IsActive());

  EXPECT_EQ(tweens.Complete(objectTarget), 1);
  EXPECT_FLOAT_EQ(w, 1);
  EXPECT_TRUE(w1.IsActive()) << "auto-kill off: completed but kept";
  EXPECT_TRUE(w1.IsComplete());
  EXPECT_EQ(tweens.Kill(objectTarget), 1);
  // The tweens of this target are already gone, so nothing matches and the count is 0.
  EXPECT_EQ(tweens.Kill(&a), 0);
  EXPECT_EQ(tweens.Kill(Engine::TweenTarget{}), 0) << "a null target matches nothing";
  Frame(0.25f);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

// A minimal engine object, used for its id and for a lifetime that a test can end while a tween is
// still writing to it.
class Probe final : public Engine::Object {
 public:
  explicit Probe(Engine::Application& app) : Object(app, "Probe") {}
  std::string_view TypeName() const override { return "Probe"; }
  float Value = 0;
};

TEST_F(TweenTest, LinkedTweenDiesWithItsObject) {
  auto probe = std::make_unique<Probe>(app);
  Probe* raw = probe.get();
  int writes = 0;
  int kills = 0;
  int completes = 0;
  // Writes through a raw pointer that dangles once the probe is destroyed. Counting the writes
  // shows whether the setter was called at all after that point.
  auto write = [raw, &writes](float v) { raw->Value = v, ++writes; };
  Tween tween = tweens.To([raw] { return raw->Value; }, write, 1.0f, 1.0f)
                    .SetLink(probe->GetId())
                    .OnKill([&] { ++kills; })
                    .OnComplete([&] { ++completes; });
  Frame(0.25f);
  EXPECT_EQ(writes, 1);
  probe.reset();
  EXPECT_TRUE(tween.IsActive()) << "noticed on the next update";
  // The tween still counts as active here, so completing it has to check the link before calling
  // the setter. Neither the write count nor the completion count may change.
  tween.Complete();  // must not write into the destroyed object either
  Frame(0.25f);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensDuringTheUpdate) {
  float first = 0, second = 0, third = 0, spawned = 0;
  auto make = [&](float& v) {
    return tweens.To([&v] { return v; }, [&v](float n) { v = n; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  };
  // Declared before the callback so the lambda can refer to it, and assigned only after the middle
  // tween exists. Creation order is update order here, so this one comes last in the frame.
  Tween later;
  Tween earlier = make(first);
  Tween spawnedTween;
  // The lambda captures the handle while it is still being initialised. That works because the
  // callback first runs inside Frame, after the assignment.
  Tween middle = make(second).OnUpdate([&] {
    // Kill one tween already updated this frame, one not yet updated, and itself; start one.
    earlier.Kill();
    later.Kill();
    spawnedTween = make(spawned);
    // The address of a variable matches only tweens given it with SetTarget; being the animated
    // variable does not make it a target.
    tweens.Kill(&second);  // nothing has this target: no effect
    middle.Kill();
  });
  later = make(third);
  Frame(0.25f);
  EXPECT_FLOAT_EQ(first, 0.25f);
  EXPECT_FLOAT_EQ(second, 0.25f);
  EXPECT_FLOAT_EQ(third, 0) << "killed before its turn";
  EXPECT_FLOAT_EQ(spawned, 0) << "made during the update: starts on the next one";
  EXPECT_FALSE(earlier.IsActive());
  EXPECT_FALSE(middle.IsActive());
  EXPECT_FALSE(later.IsActive());
  EXPECT_TRUE(spawnedTween.IsActive());
  // Only the spawned tween is left, and this is its first update: 0.25 of the way to 1.
  Frame(0.25f);
  EXPECT_FLOAT_EQ(spawned, 0.25f);
  EXPECT_FLOAT_EQ(first, 0.25f);
  EXPECT_EQ(tweens.ActiveCount(), 1);
}

TEST_F(TweenTest, CompletionCallbacksMayRestartOrChainTweens) {
  value = 0;
  std::vector<std::string> log;
  Tween tween = ToValue(1, 0.5f).SetEase(Ease::Linear);
  int restarts = 0;
  tween.OnComplete([&] {
    log.push_back("complete");
    if (++restarts < 2) tween.Restart();  // restarting from its own completion keeps it alive
  });
  tween.OnKill([&] { log.push_back("kill"); });
  // The first completion restarts the tween, so it is neither killed nor left at its end value.
  Frames(2, 0.25f);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_FLOAT_EQ(value, 0) << "restarted at the start value";
  // On the second completion the counter reaches 2 and nothing restarts it, so auto-kill follows
  // and the kill is logged once, after both completions.
  Frames(2, 0.25f);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(log, (std::vector<std::string>{"complete", "complete", "kill"}));

  // A callback that kills everything while others wait their turn.
  float a = 0, b = 0;
  // This tween is created first and finishes in its first frame. Its callback kills the other
  // before that one has had an update, so b stays 0.
  tweens.To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.25f).OnComplete([&] { tweens.KillAll(); });
  tweens.To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f);
  Frame(0.25f);
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, StaleHandlesStayInactiveWhenTheirSlotIsReused) {
  value = 0;
  Tween old = ToValue(1, 0.1f);
  Frame(0.25f);
  EXPECT_FALSE(old.IsActive());
  // Enough new tweens to reuse every free slot, the old one's included.
  std::vector<Tween> fresh;
  // The old tween is finished and nothing else is running, so as many new tweens as there are
  // slots must take over its slot too.
  for (std::size_t i = 0; i < tweens.Capacity(); ++i) fresh.push_back(ToValue(2, 10));
  EXPECT_FALSE(old.IsActive());
  // Calls through the stale handle must do nothing. If they reached the slot's new tween, the
  // count or the playing checks below would fail.
  old.Kill();
  old.Pause();
  EXPECT_EQ(tweens.ActiveCount(), static_cast<int>(fresh.size()));
  for (const Tween& t : fresh) EXPECT_TRUE(t.IsPlaying());
  // A handle that was never given a tween can be queried too: it is inactive and has zero
  // duration.
  EXPECT_FALSE(Tween{}.IsActive());
  EXPECT_EQ(Tween{}.Duration(), 0.0f);
}

TEST_F(TweenTest, AuthoredCurveEasesTheTween) {
  value = 0;
  ToValue(8, 1).SetEase(Engine::AnimationCurve::EaseInOut());
  Frame(0.25f);
  // The curve gives 3t^2 - 2t^3, which at 0.25 is 0.1875 - 0.03125 = 0.15625.
  EXPECT_FLOAT_EQ(value, 8 * 0.15625f);
  Frame(0.75f);
  EXPECT_FLOAT_EQ(value, 8);
}

}  // namespace
