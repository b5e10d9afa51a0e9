#pragma once
// A colour ramp over 0..1 made of keys (a colour at a time), blended linearly between the
// two keys around t; before the first key and after the last the nearest key's colour holds.
// Keys may be authored in any order. Without keys it reads as white. Evaluating allocates
// nothing, so per-frame animations may call it.
//
//   "colorRange": {"colorKeys": [{"color": "#808080", "time": 0}, {"color": "#30C050", "time": 1}]}

#include <tuple>
#include <vector>

#include "Engine/Math/Color.h"
#include "Engine/Reflection/Fields.h"

namespace Engine {

struct GradientColorKey {
  Color Value;
  float Time = 0;

  static constexpr auto Fields() {
    return std::tuple{Field("color", &GradientColorKey::Value), Field("time", &GradientColorKey::Time)};
  }
};

struct Gradient {
  std::vector<GradientColorKey> ColorKeys;

  Gradient() = default;
  Gradient(std::vector<GradientColorKey> keys) : ColorKeys(std::move(keys)) {}  // NOLINT: a list of keys is a gradient
  // From a at 0 to b at 1.
  static Gradient Between(const Color& a, const Color& b) { return Gradient({{a, 0}, {b, 1}}); }

  Color Evaluate(float t) const;

  static constexpr auto Fields() { return std::tuple{Field("colorKeys", &Gradient::ColorKeys)}; }
};

}  // namespace Engine
