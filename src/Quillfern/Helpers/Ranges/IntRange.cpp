/*
 * Handles a closed integer interval with its arithmetic arranged to avoid signed overflow at the
 * limits of int.
 */
#include "Quillfern/Helpers/Ranges/IntRange.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Quillfern/Helpers/Utils/GameRandom.h"

namespace Quillfern::Helpers::Ranges {

IntRange::IntRange(int aMin, int aMax) : min(std::min(aMin, aMax)), max(std::max(aMin, aMax)) {}

int IntRange::Magnitude() const {
  const auto low = std::min(min, max);
  const auto high = std::max(min, max);
  // Unsigned subtraction keeps the wrap well defined; the full int range yields -1.
  return static_cast<int>(static_cast<std::uint32_t>(high) - static_cast<std::uint32_t>(low));
}

int IntRange::GetRandom() const { return GetRandom(Utils::GameRandom()); }

int IntRange::GetRandom(Engine::Random& random) const {
  constexpr int top = std::numeric_limits<int>::max();
  // The engine's draw excludes its upper end, so 1 to 5 asks for Range(1, 6).
  if (max < top) return random.Range(min, max + 1);
  // max + 1 does not exist: every int, or the range shifted down by one.
  if (min == std::numeric_limits<int>::min()) return static_cast<int>(random.NextBits());
  // The check above ensures min - 1 exists. With both ends at top, this draws top - 1 and returns
  // top.
  return random.Range(min - 1, max) + 1;
}

int IntRange::Clamp(int targetValue) const {
  if (targetValue < min) return min;
  if (targetValue > max) return max;
  return targetValue;
}

bool IntRange::Contains(int targetValue) const { return min <= targetValue && targetValue <= max; }

}  // namespace Quillfern::Helpers::Ranges
