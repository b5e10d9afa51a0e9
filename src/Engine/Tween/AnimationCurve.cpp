#include "Engine/Tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AnimationCurve AnimationCurve::Linear() {
  return AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}, CurveInterpolation::Hermite);
}

AnimationCurve AnimationCurve::EaseInOut() {
  return AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}, CurveInterpolation::Hermite);
}

void AnimationCurve::Sort() {
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  if (!(time > keys.front().time)) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The first key after time; there is one before it because of the checks above.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Keyframe& key) { return t < key.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  const float span = k1.time - k0.time;
  if (!(span > 0)) return k1.value;
  const float s = (time - k0.time) / span;
  if (interpolation == CurveInterpolation::Linear) return k0.value + (k1.value - k0.value) * s;
  // An infinite tangent is a step: the left key's value holds until the next key.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

}  // namespace Engine
