#include "Engine/Time/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Time::SetFixedDeltaTime(float seconds) {
  if (std::isfinite(seconds) && seconds > 0) fixedDeltaTime = seconds;
}

void Time::SetMaximumDeltaTime(float seconds) {
  if (std::isfinite(seconds) && seconds > 0) maximumDeltaTime = seconds;
}

void Time::SetTimeScale(float scale) {
  if (std::isfinite(scale) && scale >= 0) timeScale = scale;
}

void Time::BeginFrame(float realDelta) {
  if (!std::isfinite(realDelta) || realDelta < 0) realDelta = 0;
  realTime += realDelta;
  unscaledDeltaTime = std::min(realDelta, maximumDeltaTime);
  deltaTime = unscaledDeltaTime * timeScale;
  smoothDeltaTime = frameCount == 0 ? deltaTime : smoothDeltaTime + SmoothingWeight * (deltaTime - smoothDeltaTime);
  scaledTime += deltaTime;
  fixedAccumulator += deltaTime;
  ++frameCount;
}

bool Time::NextFixedStep() {
  // A small tolerance keeps 0.02 + 0.02 + ... from missing a step to rounding.
  if (fixedAccumulator + 1e-7 < fixedDeltaTime) {
    inFixedStep = false;
    return false;
  }
  // A step taken within the tolerance leaves a tiny debt; keeping it (instead of clamping to
  // 0) stops such steps from adding up to fixed time running ahead of scaled time.
  fixedAccumulator -= fixedDeltaTime;
  fixedTime += fixedDeltaTime;
  inFixedStep = true;
  return true;
}

}  // namespace Engine
