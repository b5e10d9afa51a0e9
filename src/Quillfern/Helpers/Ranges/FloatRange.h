#pragma once
// A float range authored as {"min": 1, "max": 2}; constructing it orders the two ends.

#include <tuple>

#include "Engine/Reflection/Fields.h"
#include "Quillfern/Helpers/Ranges/IRange.h"

namespace Quillfern::Helpers::Ranges {

class FloatRange final : public IRange<float> {
 public:
  FloatRange() = default;
  FloatRange(float aMin, float aMax);
  FloatRange(const FloatRange&) = default;
  FloatRange& operator=(const FloatRange&) = default;

  float Min() const override { return min; }
  float Max() const override { return max; }
  float Magnitude() const override;
  float GetRandom() const override;
  float GetRandom(Engine::Random& random) const override;
  float Clamp(float targetValue) const override;
  bool Contains(float targetValue) const override;

  // Min + clamp(t, 0, 1) * (Max - Min).
  float Lerp(float t) const;
  float LerpUnclamped(float t) const;
  // Where value lies, 0 at Min and 1 at Max, clamped to [0, 1]; 0 for a range narrower than
  // Const::Tiny.
  float InverseLerp(float value) const;
  float InverseLerpUnclamped(float value) const;

  friend bool operator==(const FloatRange& a, const FloatRange& b) { return a.min == b.min && a.max == b.max; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("min", &FloatRange::min), Engine::Field("max", &FloatRange::max)};
  }

 private:
  float min = 0;
  float max = 0;
};

}  // namespace Quillfern::Helpers::Ranges
