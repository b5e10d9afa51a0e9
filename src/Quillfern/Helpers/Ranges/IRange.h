#pragma once
// A closed range of numbers [Min, Max].

#include "Engine/Math/Random.h"

namespace Quillfern::Helpers::Ranges {

template <class T>
class IRange {
 public:
  virtual ~IRange() = default;

  virtual T Min() const = 0;
  virtual T Max() const = 0;
  // Max - Min, never negative.
  virtual T Magnitude() const = 0;
  // Uniform in [Min, Max], both ends included; from the game's generator or the one given.
  virtual T GetRandom() const = 0;
  virtual T GetRandom(Engine::Random& random) const = 0;
  virtual T Clamp(T targetValue) const = 0;
  // Both ends included.
  virtual bool Contains(T targetValue) const = 0;

 protected:
  IRange() = default;
  IRange(const IRange&) = default;
  IRange& operator=(const IRange&) = default;
};

}  // namespace Quillfern::Helpers::Ranges
