#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Engine/Time/Time.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace TimeTests {

using Engine::Time;

// One frame as the loop runs it; returns how many fixed steps it made.
int Frame(Time& time, float realDelta) {
  time.BeginFrame(realDelta);
  int steps = 0;
  while (time.NextFixedStep()) ++steps;
  time.EndFixedSteps();
  return steps;
}

TEST(Time, FixedStepsFollowScaledTime) {
  struct Case {
    float frameTime;
    float timeScale;
    int frames;
    int steps;
  };
  const Case cases[] = {
      {1.0f / 60, 1, 60, 50},   // one second of 0.02 s steps
      {1.0f / 60, 0.5f, 60, 25},
      {1.0f / 60, 2, 60, 100},
      {1.0f / 60, 0, 60, 0},
      {1.0f / 30, 1, 30, 50},
      {1.0f / 120, 1, 120, 50},
      {0.02f, 1, 50, 50},  // a step as long as the frame: exactly one per frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frameTime << " s frames at scale " << c.timeScale);
    Time time;
    time.SetTimeScale(c.timeScale);
    int steps = 0;
    for (int i = 0; i < c.frames; ++i) steps += Frame(time, c.frameTime);
    EXPECT_EQ(steps, c.steps);
    EXPECT_NEAR(time.FixedTime(), c.steps * 0.02, 1e-6);
  }
}

TEST(Time, StepsAtSixtyFramesComeOneFramePerStepAfterTheFirst) {
  Time time;
  std::vector<int> perFrame;
  for (int i = 0; i < 6; ++i) perFrame.push_back(Frame(time, 1.0f / 60));
  EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 1, 1, 1, 1}));
}

TEST(Time, StallIsCappedByMaximumDeltaTime) {
  Time time;
  EXPECT_EQ(Frame(time, 5.0f), 16);  // 1/3 s of 0.02 s steps, not 250
  EXPECT_FLOAT_EQ(time.DeltaTime(), 1.0f / 3.0f);
  EXPECT_NEAR(time.TimeSinceStart(), 1.0 / 3.0, 1e-6);
  EXPECT_NEAR(time.RealtimeSinceStartup(), 5.0, 1e-9);
  // The 1/75 s left over is carried into the next frame.
  EXPECT_EQ(Frame(time, 1.0f / 60), 1);

  Time shorter;
  shorter.SetMaximumDeltaTime(0.1f);
  EXPECT_EQ(Frame(shorter, 5.0f), 5);
  EXPECT_FLOAT_EQ(shorter.DeltaTime(), 0.1f);
}

// The first frame is taken as it is; after that one slow frame moves the average by a fifth of
// the difference only.
TEST(Time, TheSmoothedFrameTimeFollowsSlowly) {
  Time time;
  Frame(time, 0.1f);
  EXPECT_FLOAT_EQ(time.SmoothDeltaTime(), 0.1f);
  for (int i = 0; i < 60; ++i) Frame(time, 1.0f / 60);
  EXPECT_NEAR(time.SmoothDeltaTime(), 1.0f / 60, 1e-5);
  Frame(time, 0.3f);
  EXPECT_NEAR(time.SmoothDeltaTime(), 1.0f / 60 + Time::SmoothingWeight * (0.3f - 1.0f / 60), 1e-5);
  time.SetTimeScale(0);
  for (int i = 0; i < 60; ++i) Frame(time, 1.0f / 60);
  EXPECT_NEAR(time.SmoothDeltaTime(), 0, 1e-5);
}

TEST(Time, PausedTimeStopsScaledClocksButNotRealTime) {
  Time time;
  Frame(time, 1.0f / 60);
  time.SetTimeScale(0);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(Frame(time, 1.0f / 60), 0);
  EXPECT_EQ(time.DeltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 1.0f / 60);
  EXPECT_NEAR(time.TimeSinceStart(), 1.0 / 60, 1e-7);
  EXPECT_NEAR(time.RealtimeSinceStartup(), 31.0 / 60, 1e-6);
  EXPECT_EQ(time.FrameCount(), 31);
}

TEST(Time, FixedTimeNeverRunsAheadOfScaledTime) {
  // Frames a hair shorter than a step land within the rounding tolerance each time; the steps
  // they take must be paid back later instead of adding up to extra time.
  Time time;
  const float frame = 0.02f - 5e-8f;
  for (int i = 0; i < 100000; ++i) {
    Frame(time, frame);
    ASSERT_LE(time.FixedTime(), time.TimeSinceStart() + 1e-6) << "frame " << i;
    ASSERT_GT(time.FixedTime(), time.TimeSinceStart() - 0.02 - 1e-6) << "frame " << i;
  }
}

TEST(Time, RejectsUnusableSettingsAndFrameTimes) {
  Time time;
  time.SetTimeScale(-1);
  time.SetTimeScale(std::numeric_limits<float>::quiet_NaN());
  time.SetFixedDeltaTime(0);
  time.SetMaximumDeltaTime(-2);
  EXPECT_EQ(time.TimeScale(), 1.0f);
  EXPECT_EQ(time.FixedDeltaTime(), Time::DefaultFixedDeltaTime);
  EXPECT_EQ(time.MaximumDeltaTime(), Time::DefaultMaximumDeltaTime);

  for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    Frame(time, bad);
    EXPECT_EQ(time.DeltaTime(), 0.0f);
  }
  EXPECT_EQ(time.RealtimeSinceStartup(), 0.0);
}

}  // namespace
