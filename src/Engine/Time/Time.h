#pragma once
// Frame clock of one application: scaled and real time, the fixed physics step and its
// accumulator. The loop calls BeginFrame once per frame, then runs FixedUpdate while
// NextFixedStep() says so.

#include <cstdint>

namespace Engine {

class Time {
 public:
  static constexpr float DefaultFixedDeltaTime = 0.02f;
  // A stall longer than this is not caught up with, so a long pause cannot spiral into
  // ever more fixed steps.
  static constexpr float DefaultMaximumDeltaTime = 1.0f / 3.0f;

  // Scaled seconds of the current frame (0 while paused with TimeScale 0).
  float DeltaTime() const { return deltaTime; }
  // The frame's seconds before scaling, capped by MaximumDeltaTime like DeltaTime.
  float UnscaledDeltaTime() const { return unscaledDeltaTime; }
  // DeltaTime averaged over the last frames (each frame weighs SmoothingWeight), so a single
  // slow frame does not jolt what is timed by it; the first frame's DeltaTime as it is.
  float SmoothDeltaTime() const { return smoothDeltaTime; }
  static constexpr float SmoothingWeight = 0.2f;
  // Inside FixedUpdate DeltaTime-style code should use FixedDeltaTime.
  float FixedDeltaTime() const { return fixedDeltaTime; }
  void SetFixedDeltaTime(float seconds);
  float MaximumDeltaTime() const { return maximumDeltaTime; }
  void SetMaximumDeltaTime(float seconds);

  // Scaled seconds since start, this frame's DeltaTime included.
  double TimeSinceStart() const { return scaledTime; }
  // Real seconds since start, never capped (also advances while TimeScale is 0).
  double RealtimeSinceStartup() const { return realTime; }
  // Scaled time of the current fixed step.
  double FixedTime() const { return fixedTime; }

  float TimeScale() const { return timeScale; }
  void SetTimeScale(float scale);

  std::int64_t FrameCount() const { return frameCount; }
  bool InFixedStep() const { return inFixedStep; }

  // Starts a frame that took realDelta seconds of real time.
  void BeginFrame(float realDelta);
  // True when one more fixed step is due this frame; advances FixedTime.
  bool NextFixedStep();
  void EndFixedSteps() { inFixedStep = false; }

 private:
  float deltaTime = 0;
  float smoothDeltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = DefaultFixedDeltaTime;
  float maximumDeltaTime = DefaultMaximumDeltaTime;
  float timeScale = 1;
  double scaledTime = 0;
  double realTime = 0;
  double fixedTime = 0;
  double fixedAccumulator = 0;
  std::int64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace Engine
