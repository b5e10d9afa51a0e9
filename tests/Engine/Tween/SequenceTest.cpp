/*
 * Builds sequences of tweens, intervals and callbacks, moves time forward by hand and checks the
 * animated floats and a text log after the steps. Tweens write straight into local variables, and
 * callbacks append a word to the log, so comparing the whole log checks both what ran and in which
 * order. A sequence has to be fully built before its first update, as later additions are refused.
 * Once complete it stops being active unless auto-kill is turned off, so tests that reuse a
 * finished sequence turn it off first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Tween/TweenFixture.h"
#include "Engine/Tween/TweenManager.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace SequenceTests {

using Engine::Ease;
using Engine::LoopType;
using Engine::Sequence;
using Engine::Tween;
using TweenTesting::TweenFixture;

// The test framework makes a new fixture object for each test, so the log starts out empty.
class SequenceTest : public TweenFixture {
 protected:
  // Both lambdas keep a reference to v, so the variable must outlive the tween's updates. No start
  // value is passed: the getter supplies it when the tween starts. The linear ease makes the
  // expected values simple fractions of the time.
  Tween Linear(float& v, float end, float duration) {
    return tweens.To([&v] { return v; }, [&v](float n) { v = n; }, end, duration).SetEase(Ease::Linear);
  }
  std::vector<std::string> log;
  std::function<void()> Note(std::string text) {
    // The text is copied into the callback, which runs long after this call has returned.
    // Capturing this ties the callback to the fixture's lifetime.
    return [this, text] { log.push_back(text); };
  }
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceTweensOnTheTimeline) {
  float a = 0, b = 0, c = 0, d = 0;
  Sequence seq = tweens.CreateSequence();
  // Join starts together with the tween appended last, not at the end of the timeline. Neither
  // Join nor Insert moves the end here, so the interval begins at 2.
  seq.Append(Linear(a, 1, 1))          // 0 .. 1
      .Append(Linear(b, 1, 1))         // 1 .. 2
      .Join(Linear(c, 1, 0.5f))        // 1 .. 1.5, with b
      .Insert(0.5f, Linear(d, 1, 1))   // 0.5 .. 1.5
      .AppendInterval(0.5f)            // 2 .. 2.5
      .AppendCallback(Note("end"));    // 2.5
  seq.OnComplete(Note("complete"));
  EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

  struct Expect {
    float a, b, c, d;
  };
  // Row i is the state after i + 1 frames of 0.25 s. At 1.25, b is 0.25 in, c is at 0.25 / 0.5 =
  // 0.5 and d at 1.25 - 0.5 = 0.75.
  const Expect expected[] = {
      {0.25f, 0, 0, 0},      // 0.25
      {0.5f, 0, 0, 0},       // 0.5: d just starting
      {0.75f, 0, 0, 0.25f},  // 0.75
      {1, 0, 0, 0.5f},       // 1.0
      {1, 0.25f, 0.5f, 0.75f},
      {1, 0.5f, 1, 1},
      {1, 0.75f, 1, 1},
      {1, 1, 1, 1},  // 2.0
      {1, 1, 1, 1},  // 2.25: in the interval
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    Frame(0.25f);
    EXPECT_FLOAT_EQ(a, expected[i].a) << "frame " << i + 1;
    EXPECT_FLOAT_EQ(b, expected[i].b) << "frame " << i + 1;
    EXPECT_FLOAT_EQ(c, expected[i].c) << "frame " << i + 1;
    EXPECT_FLOAT_EQ(d, expected[i].d) << "frame " << i + 1;
  }
  EXPECT_TRUE(log.empty());
  Frame(0.25f);  // 2.5
  // A callback placed at the very end still runs before the sequence's own completion callback.
  EXPECT_EQ(log, (std::vector<std::string>{"end", "complete"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, CallbacksRunInTimeOrderEvenWithinOneLongFrame) {
  float x = 0;
  Sequence seq = tweens.CreateSequence();
  // The callbacks are deliberately added out of time order, with 0.25 after 1.
  seq.InsertCallback(0, Note("at 0"))
      .Append(Linear(x, 1, 1).OnStart(Note("tween start")).OnComplete(Note("tween done")))
      .InsertCallback(0.5f, Note("at 0.5"))
      .AppendCallback(Note("at 1"))
      .InsertCallback(0.25f, Note("at 0.25"));
  seq.OnStart(Note("sequence start")).OnComplete(Note("sequence done"));
  // One update jumps far past the 1 s length, so all the marks are crossed in a single call and
  // must be replayed by time.
  tweens.Update(5, 5);
  // Ties come out in the order of adding: "at 0" precedes the tween's start, and the tween's end
  // precedes "at 1".
  EXPECT_EQ(log, (std::vector<std::string>{"sequence start", "at 0", "tween start", "at 0.25", "at 0.5", "tween done",
                                           "at 1", "sequence done"}));
  EXPECT_FLOAT_EQ(x, 1);
}

TEST_F(SequenceTest, CallbacksFireOnTheFrameTheirTimeIsReached) {
  Sequence seq = tweens.CreateSequence();
  seq.AppendInterval(0.3f).AppendCallback(Note("a")).AppendInterval(0.2f).AppendCallback(Note("b"));
  std::vector<std::size_t> sizes;
  for (int i = 0; i < 6; ++i) {
    Frame(0.1f);
    // The log size after a frame shows on which frame a callback fired, which the final log alone
    // would not.
    sizes.push_back(log.size());
  }
  // 0.1 x 3 reaches 0.3 on frame 3 and 0.5 on frame 5 (float steps fall a hair short of both).
  EXPECT_EQ(sizes, (std::vector<std::size_t>{0, 0, 1, 1, 2, 2}));
}

TEST_F(SequenceTest, PrependMovesEverythingLater) {
  float x = 3, y = 0;
  Sequence seq = tweens.CreateSequence();
  // Whatever is prepended last comes first. x begins at 0, moves to 0.5 after the interval and to
  // 0.75 after y, and so ends at 1.75.
  seq.Append(Linear(x, 1, 1)).PrependInterval(0.5f).Prepend(Linear(y, 1, 0.25f));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.75f);
  Frame(0.25f);
  EXPECT_FLOAT_EQ(y, 1);
  EXPECT_FLOAT_EQ(x, 3) << "not started: untouched";
  Frame(0.75f);  // 1.0: x is a quarter in
  EXPECT_FLOAT_EQ(x, 2.5f);
}

TEST_F(SequenceTest, YoyoPulseLikeTheCellHighlight) {
  // Two axes scaled together from 0.8 to 1.2 and back, for ever, paused until enabled.
  float sx = 0.8f, sz = 0.8f;
  Sequence pulse = tweens.CreateSequence();
  // The later SetEase replaces the linear ease set by the helper.
  pulse.Append(Linear(sx, 1.2f, 0.5f).SetEase(Ease::InOutSine))
      .Join(Linear(sz, 1.2f, 0.5f).SetEase(Ease::InOutSine))
      .SetLoops(-1, LoopType::Yoyo);
  pulse.Pause();
  Frame(0.25f);
  EXPECT_FLOAT_EQ(sx, 0.8f);

  pulse.Restart();
  struct Expect {
    float time;
    float scale;
  };
  // 0.8 + 0.4 * InOutSine(u), running backward on odd loops.
  const Expect expected[] = {{0.125f, 0.858578644f}, {0.25f, 1.0f},         {0.5f, 1.2f}, {0.625f, 1.141421356f},
                             {0.75f, 1.0f},          {1.0f, 0.8f},          {1.125f, 0.858578644f},
                             {1.5f, 1.2f},           {2.375f, 1.141421356f}};
  float now = 0;
  for (const Expect& e : expected) {
    // The table holds absolute times and Frame takes a step, hence the difference. The last step,
    // from 1.5 to 2.375, crosses a loop boundary and lands three quarters into a forward loop.
    Frame(e.time - now);
    now = e.time;
    EXPECT_NEAR(sx, e.scale, 1e-5f) << "at " << e.time;
    EXPECT_NEAR(sz, e.scale, 1e-5f) << "at " << e.time;
  }
  EXPECT_TRUE(pulse.IsPlaying());

  // Disabled: paused where it is. Enabled again: from the beginning.
  pulse.Pause();
  Frame(0.3f);
  EXPECT_NEAR(sx, 1.141421356f, 1e-5f);
  pulse.Restart();
  // Restart puts the start value back at once, without waiting for a frame.
  EXPECT_FLOAT_EQ(sx, 0.8f);
  Frame(0.25f);
  EXPECT_NEAR(sx, 1.0f, 1e-5f);
}

TEST_F(SequenceTest, SeveralTweensOfOneValueHandOverInEveryDirection) {
  float x = 0;
  Sequence seq = tweens.CreateSequence();
  // Without auto-kill turned off, the sequence would be gone after its second loop, and the Goto
  // and Rewind calls below would have nothing to act on.
  seq.Append(Linear(x, 1, 1)).Append(Linear(x, 3, 1)).SetLoops(2, LoopType::Yoyo).SetAutoKill(false);
  const float forward[] = {0.5f, 1, 2, 3};  // 0.5 .. 2.0
  for (float expected : forward) {
    Frame(0.5f);
    EXPECT_FLOAT_EQ(x, expected);
  }
  const float backward[] = {2, 1, 0.5f, 0};  // 2.5 .. 4.0, the second tween started from 1
  for (float expected : backward) {
    Frame(0.5f);
    EXPECT_FLOAT_EQ(x, expected);
  }
  EXPECT_TRUE(seq.IsComplete());

  // At 1.5 the second tween is halfway from 1 to 3. The time counts across loops, so 2.5 further
  // down lies half a second into the reversed loop and shows the same 2.
  seq.Goto(1.5f);
  EXPECT_FLOAT_EQ(x, 2);
  seq.Goto(0.5f);
  EXPECT_FLOAT_EQ(x, 0.5f) << "the later tween shows its start first, the earlier one wins";
  seq.Goto(2.5f);
  EXPECT_FLOAT_EQ(x, 2) << "second loop, running back";
  seq.Rewind();
  EXPECT_FLOAT_EQ(x, 0);
}

TEST_F(SequenceTest, RestartLoopsReplayChildrenAndCallbacks) {
  float x = 0;
  int calls = 0;
  int steps = 0;
  Sequence seq = tweens.CreateSequence();
  // The callback sits at time 0 of the timeline, so it fires at the start of each loop, while the
  // step callback fires at the end of each.
  seq.AppendCallback([&] { ++calls; }).Append(Linear(x, 1, 0.5f)).SetLoops(3).OnStepComplete([&] { ++steps; });
  Frame(0.25f);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(x, 0.5f);
  Frame(0.375f);  // 0.625: the second loop an eighth in
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(steps, 1);
  // 0.125 s into a 0.5 s tween is a quarter. The value began again from 0 instead of carrying on
  // from 1.
  EXPECT_FLOAT_EQ(x, 0.25f);
  // Reaches 1.625, past the total of 1.5. This one frame ends the second loop and runs the whole
  // third, so no callback is lost.
  Frame(1);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(steps, 3);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, NestedSequencesAndKillingTheWhole) {
  float a = 0, b = 0;
  Sequence inner = tweens.CreateSequence();
  Tween aTween = Linear(a, 1, 1);
  inner.Append(aTween);
  Sequence outer = tweens.CreateSequence();
  // The inner sequence takes up 0.5 to 1.5 of the outer one, so at 1.0 its tween is halfway.
  outer.Append(Linear(b, 1, 0.5f)).Append(inner).AppendCallback(Note("done"));
  EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
  EXPECT_TRUE(aTween.IsNested());
  EXPECT_TRUE(inner.IsNested());

  Frame(1);
  EXPECT_FLOAT_EQ(b, 1);
  EXPECT_FLOAT_EQ(a, 0.5f);
  // Nested tweens follow their sequence: controlling them alone does nothing.
  aTween.Kill();
  inner.Pause();
  EXPECT_TRUE(aTween.IsActive());
  Frame(0.25f);
  EXPECT_FLOAT_EQ(a, 0.75f);

  outer.Kill();
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FALSE(inner.IsActive());
  EXPECT_FALSE(aTween.IsActive());
  Frame(1);
  // Killing without completing leaves the value where it was and skips the pending "done"
  // callback. It reaches down through both levels of nesting.
  EXPECT_FLOAT_EQ(a, 0.75f);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(SequenceTest, CompletingRunsTheRemainingCallbacksAndTargetsMatchTheSequenceOnly) {
  float x = 0;
  int owner = 0;
  Sequence seq = tweens.CreateSequence();
  seq.Append(Linear(x, 1, 1).SetTarget(&owner))
      .AppendCallback(Note("a"))
      .AppendInterval(1)
      .AppendCallback(Note("b"))
      .SetTarget(&owner);
  Frame(0.25f);
  // Passing true completes the sequence before removing it, so callbacks still ahead on the
  // timeline run in order. The result counts the sequence alone, although its tween has the same
  // target.
  EXPECT_EQ(tweens.Kill(&owner, true), 1) << "the nested tween is not matched on its own";
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, AdditionsAfterTheStartAndStartedTweensAreRefused) {
  float x = 0, y = 0;
  Tween running = Linear(y, 1, 1);
  Frame(0.25f);
  Sequence seq = tweens.CreateSequence();
  // This tween has already been updated once, so it is refused and the duration stays 0.
  seq.Append(running);
  EXPECT_FALSE(running.IsNested());
  EXPECT_FLOAT_EQ(seq.Duration(), 0);
  seq.Append(Linear(x, 1, 1));
  // A sequence inside itself would never end, so the call is ignored, and the duration stays at
  // the 1 s of x.
  seq.Append(seq);
  Frame(0.25f);
  // The frame above has started the sequence, so this tween is refused although it is itself still
  // fresh.
  Tween late = Linear(x, 5, 1);
  seq.Append(late);
  EXPECT_FALSE(late.IsNested());
  EXPECT_FLOAT_EQ(seq.Duration(), 1);
}

TEST_F(SequenceTest, AnEmptySequenceCompletesOnItsFirstUpdate) {
  Sequence seq = tweens.CreateSequence();
  seq.OnComplete(Note("done"));
  // The length is zero, so even a tiny step is enough to complete it.
  Frame(0.01f);
  EXPECT_EQ(log, (std::vector<std::string>{"done"}));
  EXPECT_FALSE(seq.IsActive());
}

}  // namespace
