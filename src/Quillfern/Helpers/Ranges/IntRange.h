#pragma once
// An integer range authored as {"min": 1, "max": 5}; constructing it orders the two ends.
// Unlike the engine's integer draw, GetRandom includes Max.

#include <tuple>

#include "Engine/Reflection/Fields.h"
#include "Quillfern/Helpers/Ranges/IRange.h"

namespace Quillfern::Helpers::Ranges {

class IntRange final : public IRange<int> {
 public:
  IntRange() = default;
  IntRange(int aMin, int aMax);
  IntRange(const IntRange&) = default;
  IntRange& operator=(const IntRange&) = default;

  int Min() const override { return min; }
  int Max() const override { return max; }
  // Wraps around (in 32 bits) for ranges wider than the largest int.
  int Magnitude() const override;
  int GetRandom() const override;
  int GetRandom(Engine::Random& random) const override;
  int Clamp(int targetValue) const override;
  bool Contains(int targetValue) const override;

  friend bool operator==(const IntRange& a, const IntRange& b) { return a.min == b.min && a.max == b.max; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("min", &IntRange::min), Engine::Field("max", &IntRange::max)};
  }

 private:
  int min = 0;
  int max = 0;
};

}  // namespace Quillfern::Helpers::Ranges
