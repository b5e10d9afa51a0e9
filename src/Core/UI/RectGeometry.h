#pragma once
// Where a UI rectangle sits in its parent: anchors (fractions of the parent) and offsets (parent
// units from the anchored points to the lower-left and upper-right corners). Switches animate
// their knob between two of these; the helpers keep a rectangle in place while its anchors
// change.

#include <concepts>
#include <tuple>

#include <glm/vec2.hpp>

#include "Engine/Reflection/Fields.h"
#include "Quillfern/Helpers/Ranges/FloatRange.h"

namespace Core::UI {

// The UI rectangle it reads from and writes to.
template <class R>
concept AnchoredRect = requires(R& r, const R& c, glm::vec2 v) {
  { c.AnchorMin() } -> std::convertible_to<glm::vec2>;
  { c.AnchorMax() } -> std::convertible_to<glm::vec2>;
  { c.OffsetMin() } -> std::convertible_to<glm::vec2>;
  { c.OffsetMax() } -> std::convertible_to<glm::vec2>;
  r.SetAnchorMin(v);
  r.SetAnchorMax(v);
  r.SetOffsetMin(v);
  r.SetOffsetMax(v);
};

struct RectGeometry {
  glm::vec2 anchorMin{0};
  glm::vec2 anchorMax{0};
  glm::vec2 offsetMin{0};
  glm::vec2 offsetMax{0};

  // Anchors (0, 0) and (1, 1), no offsets: the whole parent.
  static const RectGeometry Full;

  RectGeometry() = default;
  RectGeometry(glm::vec2 minAnchor, glm::vec2 maxAnchor) : anchorMin(minAnchor), anchorMax(maxAnchor) {}
  RectGeometry(glm::vec2 minAnchor, glm::vec2 maxAnchor, glm::vec2 minOffset, glm::vec2 maxOffset)
      : anchorMin(minAnchor), anchorMax(maxAnchor), offsetMin(minOffset), offsetMax(maxOffset) {}

  template <AnchoredRect R>
  explicit RectGeometry(const R& rect)
      : anchorMin(rect.AnchorMin()), anchorMax(rect.AnchorMax()), offsetMin(rect.OffsetMin()),
        offsetMax(rect.OffsetMax()) {}

  // Anchors first: a rectangle recomputes its offsets' meaning from them.
  template <AnchoredRect R>
  void Apply(R& target) const {
    target.SetAnchorMin(anchorMin);
    target.SetAnchorMax(anchorMax);
    target.SetOffsetMin(offsetMin);
    target.SetOffsetMax(offsetMax);
  }

  // The (anchorMin.x, anchorMax.x) pair; writing sets both ends.
  Quillfern::Helpers::Ranges::FloatRange AnchorX() const { return {anchorMin.x, anchorMax.x}; }
  void SetAnchorX(const Quillfern::Helpers::Ranges::FloatRange& range);
  Quillfern::Helpers::Ranges::FloatRange AnchorY() const { return {anchorMin.y, anchorMax.y}; }
  void SetAnchorY(const Quillfern::Helpers::Ranges::FloatRange& range);

  // Changes an anchor and moves the matching offset so that the corner stays where it was in a
  // parent of parentSize.
  void SetInvariantAnchorMin(glm::vec2 newAnchorMin, glm::vec2 parentSize);
  void SetInvariantAnchorMax(glm::vec2 newAnchorMax, glm::vec2 parentSize);

  // Sum of the squared corner distances in a parent of parentSize.
  float SqrDistance(const RectGeometry& other, glm::vec2 parentSize) const;

  // Keeps each offset between the matching offsets of min and max, both re-expressed on this
  // geometry's anchors first (min and max themselves are not changed).
  void Clamp(const RectGeometry& min, const RectGeometry& max, glm::vec2 parentSize);

  static RectGeometry Lerp(const RectGeometry& source, const RectGeometry& target, float t);
  static RectGeometry LerpUnclamped(const RectGeometry& source, const RectGeometry& target, float t);

  friend bool operator==(const RectGeometry&, const RectGeometry&) = default;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("anchorMin", &RectGeometry::anchorMin),
                      Engine::Field("anchorMax", &RectGeometry::anchorMax),
                      Engine::Field("offsetMin", &RectGeometry::offsetMin),
                      Engine::Field("offsetMax", &RectGeometry::offsetMax)};
  }
};

}  // namespace Core::UI
