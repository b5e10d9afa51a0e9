/*
 * Turns anchors, pivot, anchored position and size delta into the Transform's local position, and
 * folds moves made directly on the Transform back into the anchored position. Setters call Sync
 * before changing a field, because a pending move has to be read against the old values. They then
 * mark the change and apply it; marking comes first so that children do not reuse sizes kept from
 * before.
 */
#include "Engine/UI/RectTransform.h"

#include "Engine/Application.h"
#include "Engine/UI/LayoutRebuilder.h"

namespace Engine::UI {

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
  return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
  GameObject* parent = GetGameObject().GetParent();
  return parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
}

glm::vec2 RectTransform::ParentSize() const {
  const RectTransform* parent = ParentRect();
  // Without a parent rectangle the anchors add nothing and the size is sizeDelta alone.
  return parent != nullptr ? parent->Size() : glm::vec2(0.0f);
}

glm::vec2 RectTransform::Size() const {
  const SceneChanges& changes = GetApplication().Changes();
  const glm::vec2 span = anchorMax - anchorMin;
  // The element's own inputs are compared directly; changes further up are noticed through the two
  // SceneChanges values.
  if (sizeKept && keptStructure == changes.UiStructure() && keptSizes == changes.RectSizes() && keptSpan == span &&
      keptSizeDelta == sizeDelta) {
    return keptSize;
  }
  // A parent 200 wide, anchors 0.25 and 0.75 and a sizeDelta of 10 give 0.5 * 200 + 10 = 110.
  keptSize = span * ParentSize() + sizeDelta;
  keptSpan = span;
  keptSizeDelta = sizeDelta;
  keptStructure = changes.UiStructure();
  keptSizes = changes.RectSizes();
  sizeKept = true;
  return keptSize;
}

void RectTransform::MarkSizeChanged() {
  GetApplication().Changes().MarkRectSizes();
  LayoutRebuilder::MarkLayoutForRebuild(*this);
}

Rect RectTransform::GetRect() const {
  const glm::vec2 size = Size();
  return Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReference() const {
  const RectTransform* parent = ParentRect();
  if (parent == nullptr) return glm::vec2(0.0f);
  const Rect parentRect = parent->GetRect();
  // The point between the anchors picked by the pivot, in the parent's local space. For a parent
  // 200 wide with its left at -100, anchors 0 and 1 and pivot 0.25, x is -100 + 200 * 0.25 = -50.
  return parentRect.Min() + parentRect.Size() * (anchorMin + (anchorMax - anchorMin) * pivot);
}

void RectTransform::Sync() const {
  // Until the first ApplySelf there is no written position to compare with.
  if (!applied) return;
  const Transform& transform = GetTransform();
  const glm::vec2 local(transform.LocalPosition());
  if (transform.Parent() != writtenParent) {
    // Moved to another parent: it stays where the Transform put it.
    anchoredPosition = local - AnchorReference();
    writtenParent = transform.Parent();
    written = local;
    return;
  }
  // The Transform was moved from outside since the last write; the same distance goes into
  // anchoredPosition, or the next ApplySelf would undo the move.
  if (local != written) {
    anchoredPosition += local - written;
    written = local;
  }
}

void RectTransform::ApplySelf() {
  Sync();
  Transform& transform = GetTransform();
  const glm::vec2 target = AnchorReference() + anchoredPosition;
  const glm::vec3 local = transform.LocalPosition();
  // Only x and y belong to the layout; z is passed through.
  if (local.x != target.x || local.y != target.y) transform.SetLocalPosition(glm::vec3(target, local.z));
  written = target;
  writtenParent = transform.Parent();
  applied = true;
}

void RectTransform::ApplyBelow(GameObject& object) {
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    GameObject& child = object.GetChild(i);
    // The descent stops at a child without a RectTransform, so elements below it are not applied
    // from here.
    if (auto* rect = child.GetComponent<RectTransform>()) {
      rect->Apply();
    }
  }
}

void RectTransform::Apply() {
  ApplySelf();
  ApplyBelow(GetGameObject());
}

glm::vec2 RectTransform::AnchoredPosition() const {
  Sync();
  return anchoredPosition;
}

void RectTransform::SetAnchorMin(glm::vec2 value) {
  Sync();
  // The applied test lets a first call through even when it sets the default value, so the element
  // gets placed.
  if (applied && value == anchorMin) return;
  anchorMin = value;
  MarkSizeChanged();
  Apply();
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
  Sync();
  if (applied && value == anchorMax) return;
  anchorMax = value;
  MarkSizeChanged();
  Apply();
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
  Sync();
  if (applied && value == anchoredPosition) return;
  anchoredPosition = value;
  LayoutRebuilder::MarkLayoutForRebuild(*this);
  // Children sit in this element's local space: moving it leaves their local places alone.
  ApplySelf();
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
  Sync();
  if (applied && value == sizeDelta) return;
  sizeDelta = value;
  MarkSizeChanged();
  Apply();
}

void RectTransform::SetPivot(glm::vec2 value) {
  Sync();
  if (applied && value == pivot) return;
  pivot = value;
  // The size stays the same, but the rectangle shifts around its origin, so the children have to
  // be applied again.
  LayoutRebuilder::MarkLayoutForRebuild(*this);
  Apply();
}

// Distance of the lower-left corner from the lower-left anchor point; the parent's size cancels
// out.
glm::vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta * pivot; }

glm::vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + sizeDelta * (glm::vec2(1.0f) - pivot); }

void RectTransform::SetOffsetMin(glm::vec2 value) {
  // OffsetMin goes through AnchoredPosition, which does the Sync.
  const glm::vec2 change = value - OffsetMin();
  if (change != glm::vec2(0.0f)) MarkSizeChanged();
  sizeDelta -= change;
  // Holds the upper-right corner still. With sizeDelta 100, pivot 0.5 and position 0, moving the
  // minimum from -50 to -30 gives sizeDelta 80 and position 10, so the maximum stays at 50.
  anchoredPosition += change * (glm::vec2(1.0f) - pivot);
  Apply();
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
  const glm::vec2 change = value - OffsetMax();
  if (change != glm::vec2(0.0f)) MarkSizeChanged();
  sizeDelta += change;
  // The mirror case: moving by the pivot's share keeps the lower-left corner in place.
  anchoredPosition += change * pivot;
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  Sync();
  // Solves Size() for sizeDelta: 150 wanted in a parent of 200 with anchors 0.25 and 0.75 leaves
  // 50.
  const float wanted = size - ParentSize()[i] * (anchorMax[i] - anchorMin[i]);
  if (sizeDelta[i] != wanted) MarkSizeChanged();
  sizeDelta[i] = wanted;
  Apply();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  Sync();
  const float anchor = fromEnd ? 1.0f : 0.0f;
  // Places the pivot, not the edge: from the top with inset 10, size 40 and pivot 0.5 it is -10 -
  // 20 = -30, since y runs upwards here.
  const float position = fromEnd ? -inset - size * (1.0f - pivot[i]) : inset + size * pivot[i];
  // Placing a child exactly where it already is marks nothing, so a repeated layout pass with the
  // same result requests no further one.
  if (anchorMin[i] != anchor || anchorMax[i] != anchor || sizeDelta[i] != size) {
    MarkSizeChanged();
  } else if (anchoredPosition[i] != position) {
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  anchorMin[i] = anchor;
  anchorMax[i] = anchor;
  sizeDelta[i] = size;
  anchoredPosition[i] = position;
  Apply();
}

void RectTransform::GetLocalCorners(std::array<glm::vec3, 4>& corners) const {
  const Rect rect = GetRect();
  // Corners run lower left, upper left, upper right, lower right.
  corners[0] = glm::vec3(rect.X, rect.Y, 0.0f);
  corners[1] = glm::vec3(rect.X, rect.Y + rect.Height, 0.0f);
  corners[2] = glm::vec3(rect.X + rect.Width, rect.Y + rect.Height, 0.0f);
  corners[3] = glm::vec3(rect.X + rect.Width, rect.Y, 0.0f);
}

void RectTransform::GetWorldCorners(std::array<glm::vec3, 4>& corners) const {
  GetLocalCorners(corners);
  const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
  for (glm::vec3& corner : corners) corner = glm::vec3(toWorld * glm::vec4(corner, 1.0f));
}

}  // namespace Engine::UI
