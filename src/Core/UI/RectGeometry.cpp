/*
 * Does the arithmetic on anchors and offsets, where a corner lies at parentSize * anchor + offset.
 * Clamp builds on the two invariant setters to compare rectangles with different anchors, and Lerp
 * on LerpUnclamped.
 */
#include "Core/UI/RectGeometry.h"

#include <algorithm>

namespace Core::UI {

namespace {

// Tests the low limit first and, unlike std::clamp, stays defined when low is above high.
float ClampBetween(float value, float low, float high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

glm::vec2 ClampBetween(glm::vec2 value, glm::vec2 low, glm::vec2 high) {
  return {ClampBetween(value.x, low.x, high.x), ClampBetween(value.y, low.y, high.y)};
}

float SquaredLength(glm::vec2 v) { return v.x * v.x + v.y * v.y; }

}  // namespace

const RectGeometry RectGeometry::Full{glm::vec2(0, 0), glm::vec2(1, 1)};

void RectGeometry::SetAnchorX(const Quillfern::Helpers::Ranges::FloatRange& range) {
  anchorMin.x = range.Min();
  anchorMax.x = range.Max();
}

void RectGeometry::SetAnchorY(const Quillfern::Helpers::Ranges::FloatRange& range) {
  anchorMin.y = range.Min();
  anchorMax.y = range.Max();
}

void RectGeometry::SetInvariantAnchorMin(glm::vec2 newAnchorMin, glm::vec2 parentSize) {
  // The offset must change before the old anchor is overwritten. In a parent 200 wide, moving the
  // anchor from 0 to 0.5 turns offset 10 into 10 - 100 = -90, and the corner stays at 10.
  offsetMin += parentSize * (anchorMin - newAnchorMin);
  anchorMin = newAnchorMin;
}

void RectGeometry::SetInvariantAnchorMax(glm::vec2 newAnchorMax, glm::vec2 parentSize) {
  offsetMax += parentSize * (anchorMax - newAnchorMax);
  anchorMax = newAnchorMax;
}

float RectGeometry::SqrDistance(const RectGeometry& other, glm::vec2 parentSize) const {
  const glm::vec2 dMin = parentSize * (anchorMin - other.anchorMin) + (offsetMin - other.offsetMin);
  const glm::vec2 dMax = parentSize * (anchorMax - other.anchorMax) + (offsetMax - other.offsetMax);
  return SquaredLength(dMin) + SquaredLength(dMax);
}

void RectGeometry::Clamp(const RectGeometry& min, const RectGeometry& max, glm::vec2 parentSize) {
  RectGeometry low = min;
  RectGeometry high = max;
  // Offsets compare only on equal anchors, so the copies take this geometry's. With parent width
  // 100 and this anchor at 0.5, a limit of anchor 0 and offset 20 becomes offset -30, still the
  // point 20.
  low.SetInvariantAnchorMin(anchorMin, parentSize);
  low.SetInvariantAnchorMax(anchorMax, parentSize);
  high.SetInvariantAnchorMin(anchorMin, parentSize);
  high.SetInvariantAnchorMax(anchorMax, parentSize);
  offsetMin = ClampBetween(offsetMin, low.offsetMin, high.offsetMin);
  offsetMax = ClampBetween(offsetMax, low.offsetMax, high.offsetMax);
}

RectGeometry RectGeometry::Lerp(const RectGeometry& source, const RectGeometry& target, float t) {
  return LerpUnclamped(source, target, std::clamp(t, 0.0f, 1.0f));
}

// A t outside 0..1 continues past the ends, as an overshooting ease needs.
RectGeometry RectGeometry::LerpUnclamped(const RectGeometry& source, const RectGeometry& target, float t) {
  return {source.anchorMin + (target.anchorMin - source.anchorMin) * t,
          source.anchorMax + (target.anchorMax - source.anchorMax) * t,
          source.offsetMin + (target.offsetMin - source.offsetMin) * t,
          source.offsetMax + (target.offsetMax - source.offsetMax) * t};
}

}  // namespace Core::UI
