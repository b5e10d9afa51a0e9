#pragma once
// Where a UI element sits inside its parent's rectangle: anchors (fractions of the parent),
// the anchored position of its pivot relative to the anchors, and the size delta (its size
// minus the anchors' span), with offsets as the other way to read and write the same thing.
//
// It lives beside the object's Transform rather than replacing it. The Transform stays the
// one source of world placement (rotation, scale, z, and what tweens and world anchors move);
// the RectTransform owns the Transform's local x and y: Apply writes them as the pivot's
// place in the parent rectangle's local space. A move of the Transform made elsewhere (a
// position tween) is taken into the anchored position the next time the RectTransform is
// read or applied, so both views agree. Setters apply at once, to the element and to the
// RectTransforms below it (their rectangles depend on this one), and note the change, so the
// canvases lay out around it again before events and before drawing (a layout group above
// re-arranges it).
//
// Add it before any graphic or layout component on the object, or get it with Of(), which
// adds one when there is none. A parent without a RectTransform counts as a zero-size
// rectangle at its origin.

#include <array>
#include <cstdint>
#include <tuple>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Object/Component.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/UI/Rect.h"

namespace Engine::UI {

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class Edge { Left, Right, Top, Bottom };

class RectTransform : public Component {
 public:
  static RectTransform& Of(GameObject& object);

  glm::vec2 AnchorMin() const { return anchorMin; }
  void SetAnchorMin(glm::vec2 value);
  glm::vec2 AnchorMax() const { return anchorMax; }
  void SetAnchorMax(glm::vec2 value);
  glm::vec2 AnchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 value);
  glm::vec2 SizeDelta() const { return sizeDelta; }
  void SetSizeDelta(glm::vec2 value);
  glm::vec2 Pivot() const { return pivot; }
  // The pivot stays at the anchored position, so the rectangle moves around it.
  void SetPivot(glm::vec2 value);
  // Lower-left and upper-right corners relative to the anchored corners.
  glm::vec2 OffsetMin() const;
  void SetOffsetMin(glm::vec2 value);
  glm::vec2 OffsetMax() const;
  void SetOffsetMax(glm::vec2 value);

  // Size in the element's own units.
  glm::vec2 Size() const;
  // The rectangle in the element's local space (the pivot at the origin).
  Rect GetRect() const;
  // Bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(std::array<glm::vec3, 4>& corners) const;
  void GetWorldCorners(std::array<glm::vec3, 4>& corners) const;

  // The parent object's RectTransform, or null.
  RectTransform* ParentRect() const;

  // Sets the size along one axis, keeping the anchors (and the pivot's place).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors the element to one parent edge at inset from it, with the given size along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Writes the Transform's local x and y, then applies the RectTransforms below.
  void Apply();

  static constexpr auto Fields() {
    return std::tuple{Field("anchorMin", &RectTransform::anchorMin), Field("anchorMax", &RectTransform::anchorMax),
                      Field("anchoredPosition", &RectTransform::anchoredPosition),
                      Field("sizeDelta", &RectTransform::sizeDelta), Field("pivot", &RectTransform::pivot)};
  }

 protected:
  void Awake() override { Apply(); }

 private:
  friend class LayoutRebuilder;

  // Takes a move of the Transform made elsewhere into anchoredPosition.
  void Sync() const;
  void ApplySelf();
  void ApplyBelow(GameObject& object);
  // Where the pivot is with a zero anchored position, in the parent's local space.
  glm::vec2 AnchorReference() const;
  glm::vec2 ParentSize() const;
  // Notes a change of the anchors or the size delta: a layout change, and every kept size
  // below may be stale.
  void MarkSizeChanged();

  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  mutable glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};
  glm::vec2 pivot{0.5f};
  // The local x and y it wrote last and the parent it wrote them under.
  mutable glm::vec2 written{0.0f};
  mutable const Transform* writtenParent = nullptr;
  mutable bool applied = false;
  // Size() as last worked out, with what it was worked out from: the scene's UI structure and
  // rect-size counts (any parent's size or the parent itself changing moves one of them) and
  // the element's own anchors and size delta. Reading a size walks up to the canvas otherwise.
  mutable glm::vec2 keptSize{0.0f};
  mutable glm::vec2 keptSpan{0.0f};
  mutable glm::vec2 keptSizeDelta{0.0f};
  mutable std::uint64_t keptStructure = 0;
  mutable std::uint64_t keptSizes = 0;
  mutable bool sizeKept = false;
};

}  // namespace Engine::UI
