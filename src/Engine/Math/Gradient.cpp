#include "Engine/Math/Gradient.h"

namespace Engine {

Color Gradient::Evaluate(float t) const {
  if (ColorKeys.empty()) return Color::White();
  // The nearest key at or below t and the nearest at or above it; one scan, any key order.
  const GradientColorKey* below = nullptr;
  const GradientColorKey* above = nullptr;
  for (const GradientColorKey& key : ColorKeys) {
    if (key.Time <= t && (below == nullptr || key.Time >= below->Time)) below = &key;
    if (key.Time >= t && (above == nullptr || key.Time < above->Time)) above = &key;
  }
  // Neither only for a t that compares with nothing (NaN).
  if (below == nullptr) return above != nullptr ? above->Value : ColorKeys.front().Value;
  if (above == nullptr || above->Time <= below->Time) return below->Value;
  const float f = (t - below->Time) / (above->Time - below->Time);
  const Color& a = below->Value;
  const Color& b = above->Value;
  return {a.R + (b.R - a.R) * f, a.G + (b.G - a.G) * f, a.B + (b.B - a.B) * f, a.A + (b.A - a.A) * f};
}

}  // namespace Engine
