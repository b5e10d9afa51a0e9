/*
 * Tests, limits, draws and interpolates numbers over a closed interval; the two-argument
 * constructor sorts its ends, so the comparisons can take min as the lower one.
 */
#include "Quillfern/Helpers/Ranges/FloatRange.h"

#include <algorithm>
#include <cmath>

#include "Quillfern/Helpers/Utils/Const.h"
#include "Quillfern/Helpers/Utils/GameRandom.h"

namespace Quillfern::Helpers::Ranges {

FloatRange::FloatRange(float aMin, float aMax) : min(std::min(aMin, aMax)), max(std::max(aMin, aMax)) {}

float FloatRange::Magnitude() const { return std::abs(max - min); }

float FloatRange::GetRandom() const { return GetRandom(Utils::GameRandom()); }

float FloatRange::GetRandom(Engine::Random& random) const { return random.Range(min, max); }

float FloatRange::Clamp(float targetValue) const {
  // A NaN fails both comparisons and comes back unchanged, whereas Contains rejects it.
  if (targetValue < min) return min;
  if (targetValue > max) return max;
  return targetValue;
}

bool FloatRange::Contains(float targetValue) const { return min <= targetValue && targetValue <= max; }

float FloatRange::Lerp(float t) const { return min + std::clamp(t, 0.0f, 1.0f) * (max - min); }

float FloatRange::LerpUnclamped(float t) const { return min + t * (max - min); }

float FloatRange::InverseLerp(float value) const {
  if (Magnitude() < Utils::Const::Tiny) return 0.0f;
  return std::clamp(InverseLerpUnclamped(value), 0.0f, 1.0f);
}

float FloatRange::InverseLerpUnclamped(float value) const {
  // Must precede the division, which a zero-width range would turn into a division by zero. On 2
  // to 6, value 8 gives 6 / 4 = 1.5, which InverseLerp cuts to 1.
  if (Magnitude() < Utils::Const::Tiny) return 0.0f;
  return (value - min) / (max - min);
}

}  // namespace Quillfern::Helpers::Ranges
