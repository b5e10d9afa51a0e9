/*
 * Init seeds the average and must run before Refresh, which first moves the average toward a
 * reading and then tests the distance that is left.
 */
#include "Quillfern/TestingGameplay/ShakeDetector.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace Quillfern::TestingGameplay {

void ShakeDetector::Init(glm::vec3 acceleration) {
  // Squared once only: a second Init must not square the squared value again.
  if (!inited) shakeDetectionThreshold *= shakeDetectionThreshold;
  inited = true;
  lowPassFilterFactor =
      lowPassKernelWidthInSeconds > 0.0f ? accelerometerUpdateInterval / lowPassKernelWidthInSeconds : 1.0f;
  lowPassValue = acceleration;
}

void ShakeDetector::Refresh(glm::vec3 acceleration) {
  const float factor = std::clamp(lowPassFilterFactor, 0.0f, 1.0f);
  lowPassValue += (acceleration - lowPassValue) * factor;
  // With the default fields the factor is 1/60, so a jump of 3 g leaves 2.95 here.
  const glm::vec3 delta = acceleration - lowPassValue;
  if (glm::dot(delta, delta) >= shakeDetectionThreshold) OnShaked.Invoke();
}

}  // namespace Quillfern::TestingGameplay
