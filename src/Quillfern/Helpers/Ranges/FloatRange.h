#pragma once
// A closed range of floats, authored as its two ends; the ends are kept in order.

#include <algorithm>
#include <cmath>
#include <tuple>

#include "Engine/Reflection/Fields.h"

namespace Quillfern::Helpers::Ranges {

struct FloatRange {
  float min = 0;
  float max = 0;

  FloatRange() = default;
  FloatRange(float a, float b) : min(std::min(a, b)), max(std::max(a, b)) {}

  float Min() const { return min; }
  float Max() const { return max; }
  float Magnitude() const { return std::abs(max - min); }
  float Clamp(float value) const { return value < min ? min : (value > max ? max : value); }
  bool Contains(float value) const { return min <= value && value <= max; }
  // Uniform in [min, max], both ends possible: random is the engine's generator (anything
  // with an inclusive Range(float, float)).
  template <class Generator>
  float GetRandom(Generator& random) const {
    return random.Range(min, max);
  }

  float Lerp(float t) const { return min + std::clamp(t, 0.0f, 1.0f) * (max - min); }
  float LerpUnclamped(float t) const { return min + t * (max - min); }
  // 0 for a range shorter than 2^-12, where the division would only amplify noise.
  float InverseLerp(float value) const { return std::clamp(InverseLerpUnclamped(value), 0.0f, 1.0f); }
  float InverseLerpUnclamped(float value) const {
    if (Magnitude() < 0.000244140625f) return 0;
    return (value - min) / (max - min);
  }

  friend bool operator==(const FloatRange&, const FloatRange&) = default;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("min", &FloatRange::min), Engine::Field("max", &FloatRange::max)};
  }
};

}  // namespace Quillfern::Helpers::Ranges
