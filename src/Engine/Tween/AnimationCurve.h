#pragma once
// An authored curve (keyframes with tangents) that a tween can use as its ease: the curve is
// read at the tween's progress 0..1. Outside its keys the curve holds the first or last value.

#include <tuple>
#include <vector>

#include "Engine/Reflection/Fields.h"

namespace Engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  // Slopes (value per unit of time) leaving the key toward the left and the right; read by
  // Hermite interpolation only.
  float inTangent = 0;
  float outTangent = 0;

  friend bool operator==(const Keyframe&, const Keyframe&) = default;

  static constexpr auto Fields() {
    return std::tuple{Field("time", &Keyframe::time), Field("value", &Keyframe::value),
                      Field("inTangent", &Keyframe::inTangent), Field("outTangent", &Keyframe::outTangent)};
  }
};

enum class CurveInterpolation : int { Linear = 0, Hermite = 1 };

struct AnimationCurve {
  // Sorted by time (Evaluate assumes it; Sort() restores it after hand edits).
  std::vector<Keyframe> keys;
  CurveInterpolation interpolation = CurveInterpolation::Hermite;

  AnimationCurve() = default;
  AnimationCurve(std::vector<Keyframe> keyframes, CurveInterpolation mode = CurveInterpolation::Hermite)
      : keys(std::move(keyframes)), interpolation(mode) {}

  // A straight line from (0, 0) to (1, 1).
  static AnimationCurve Linear();
  // A smooth S from (0, 0) to (1, 1) with flat ends.
  static AnimationCurve EaseInOut();

  bool Empty() const { return keys.empty(); }
  void Sort();
  // 0 for a curve without keys.
  float Evaluate(float time) const;

  static constexpr auto Fields() {
    return std::tuple{Field("keys", &AnimationCurve::keys), Field("interpolation", &AnimationCurve::interpolation)};
  }
};

}  // namespace Engine
