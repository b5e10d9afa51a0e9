#pragma once
// ShakeDetector: tells a shake of the phone from its slow drift. It keeps a low-passed
// acceleration (a moving average over about lowPassKernelWidthInSeconds) and raises OnShaked
// on every reading that differs from that average by at least shakeDetectionThreshold g.
// Init squares the threshold (so the per-frame test needs no square root) and starts the
// average at the current reading, so a phone lying still never counts as a shake.
//
// Readings are in units of gravity and come from the engine's input (Input::Acceleration);
// a desktop reports none (a constant zero), so it never shakes there.

#include <glm/vec3.hpp>
#include <tuple>

#include "Engine/Core/Event.h"
#include "Engine/Reflection/Fields.h"

namespace Quillfern::TestingGameplay {

class ShakeDetector {
 public:
  void Init(glm::vec3 acceleration);
  void Refresh(glm::vec3 acceleration);

  float ShakeDetectionThreshold() const { return shakeDetectionThreshold; }
  float LowPassFilterFactor() const { return lowPassFilterFactor; }
  glm::vec3 LowPassValue() const { return lowPassValue; }

  Engine::Event<> OnShaked;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("accelerometerUpdateInterval", &ShakeDetector::accelerometerUpdateInterval),
                      Engine::Field("lowPassKernelWidthInSeconds", &ShakeDetector::lowPassKernelWidthInSeconds),
                      Engine::Field("shakeDetectionThreshold", &ShakeDetector::shakeDetectionThreshold)};
  }

 private:
  float accelerometerUpdateInterval = 1.0f / 60.0f;
  float lowPassKernelWidthInSeconds = 1.0f;
  float shakeDetectionThreshold = 2.0f;
  float lowPassFilterFactor = 0.0f;
  glm::vec3 lowPassValue{0.0f};
  bool inited = false;
};

}  // namespace Quillfern::TestingGameplay
