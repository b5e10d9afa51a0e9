/*
 * Stores position, rotation and scale relative to the parent and derives the world values from
 * them. A setter that changes a local value marks the cached matrices of the object and its
 * subtree stale, and the next read rebuilds them, going up through the parents. World setters
 * convert into the parent's space and end in the local setters. Re-parenting and sibling order
 * edit the owning lists of the game objects directly and report to the application's change
 * record.
 */
#include "Engine/Object/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "Engine/Application.h"
#include "Engine/Math/Euler.h"
#include "Engine/Scene/Scene.h"

namespace Engine {

namespace {

// Scale applies first, then rotation, then translation: unrotated, with scale 2 and position (1,
// 0, 0), the local point (1, 0, 0) lands at (3, 0, 0).
glm::mat4 LocalMatrix(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), scale);
}

// A zero, infinite or NaN length fails the test and yields fallback, so SetLocalRotation ignores
// such a value and keeps the rotation it had.
glm::quat Normalized(const glm::quat& value, const glm::quat& fallback) {
  const float length = glm::length(value);
  return length > 1e-12f && std::isfinite(length) ? value / length : fallback;
}

}  // namespace

Transform::Transform() = default;

void Transform::MarkMoved() {
  InvalidateWorld();
  GetApplication().Changes().MarkMoved();
}

void Transform::InvalidateWorld() {
  // Below a stale transform everything is stale already, because rebuilding a child's matrix
  // rebuilds its parents' first. The walk can therefore stop here, and repeated moves between two
  // reads do not visit the subtree again.
  if (worldStale) return;
  worldStale = true;
  inverseStale = true;
  InvalidateWorldBelow();
}

void Transform::InvalidateWorldBelow() {
  const GameObject& self = GetGameObject();
  for (std::size_t i = 0; i < self.ChildCount(); ++i) self.GetChild(i).GetTransform().InvalidateWorld();
}

void Transform::SetLocalPosition(const glm::vec3& value) {
  if (localPosition == value) return;
  localPosition = value;
  MarkMoved();
}

void Transform::SetLocalRotation(const glm::quat& value) {
  const glm::quat normalized = Normalized(value, localRotation);
  if (localRotation == normalized) return;
  localRotation = normalized;
  MarkMoved();
}

void Transform::SetLocalScale(const glm::vec3& value) {
  if (localScale == value) return;
  localScale = value;
  MarkMoved();
}

glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  const glm::quat rotation = EulerToQuat(degrees);
  // Unchanged angles are not a move, so a resting pointer is not cast again for them.
  if (rotation == localRotation) return;
  localRotation = rotation;
  MarkMoved();
}

Transform* Transform::Parent() const {
  GameObject* parent = GetGameObject().GetParent();
  return parent != nullptr ? &parent->GetTransform() : nullptr;
}

// Const, yet it writes the cached matrices, so threads must not share a stale transform without
// locking. The recursion ends at the root or at the first parent whose matrix is still current.
glm::mat4 Transform::LocalToWorldMatrix() const {
  if (worldStale) {
    const glm::mat4 local = LocalMatrix(localPosition, localRotation, localScale);
    const Transform* parent = Parent();
    localToWorld = parent != nullptr ? parent->LocalToWorldMatrix() * local : local;
    worldStale = false;
    inverseStale = true;
  }
  return localToWorld;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
  if (worldStale || inverseStale) {
    worldToLocal = glm::inverse(LocalToWorldMatrix());
    // Cleared only after the call above, which sets the flag again when it rebuilds.
    inverseStale = false;
  }
  return worldToLocal;
}

// Needs only the parent's matrix, so this object's own matrix may stay stale.
glm::vec3 Transform::Position() const {
  const Transform* parent = Parent();
  return parent != nullptr ? glm::vec3(parent->LocalToWorldMatrix() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

// With an unrotated parent at (10, 0, 0) and scale 2, the world point (14, 0, 0) becomes the local
// position (2, 0, 0).
void Transform::SetPosition(const glm::vec3& world) {
  const Transform* parent = Parent();
  SetLocalPosition(parent != nullptr ? glm::vec3(parent->WorldToLocalMatrix() * glm::vec4(world, 1.0f)) : world);
}

// Multiplies the rotations up the chain instead of reading them out of the matrix, where scale is
// mixed in. Nothing is cached, so each call visits every parent.
glm::quat Transform::Rotation() const {
  const Transform* parent = Parent();
  return parent != nullptr ? parent->Rotation() * localRotation : localRotation;
}

// Solves parent * local = world for local, hence the inverse on the left.
void Transform::SetRotation(const glm::quat& world) {
  const Transform* parent = Parent();
  SetLocalRotation(parent != nullptr ? glm::inverse(parent->Rotation()) * world : world);
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::LossyScale() const {
  // Undo the world rotation; what is left on the diagonal is the scale.
  const glm::mat3 rotationAndScale(LocalToWorldMatrix());
  // Under a rotated child of an unevenly scaled parent the product also holds skew off the
  // diagonal; that part is dropped, so the result is then an approximation.
  const glm::mat3 scale = glm::transpose(glm::mat3_cast(Rotation())) * rotationAndScale;
  return {scale[0][0], scale[1][1], scale[2][2]};
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

// Rotation alone, so position and scale leave a direction's length unchanged.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(Rotation()) * world;
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  const glm::vec3 direction = worldTarget - Position();
  // Written as a negated comparison so that NaN also returns. A target at the object's own
  // position gives no direction and leaves the rotation alone.
  if (!(glm::length(direction) > 1e-6f)) return;
  const glm::vec3 forward = glm::normalize(direction);
  glm::vec3 up = worldUp;
  // Looking straight along up has no horizon; any perpendicular up will do.
  if (!(glm::length(glm::cross(up, forward)) > 1e-6f))
    up = std::abs(forward.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
  // The left-handed form turns +Z towards the target, which is the axis Forward() reports.
  SetRotation(glm::quatLookAtLH(forward, up));
}

// Counts the transform itself as its own child; SetParent relies on that to refuse an object as
// its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const GameObject* object = &GetGameObject(); object != nullptr; object = object->GetParent()) {
    if (&object->GetTransform() == &ancestor) return true;
  }
  return false;
}

Transform& Transform::Root() const {
  const GameObject* object = &GetGameObject();
  while (object->GetParent() != nullptr) object = object->GetParent();
  return object->GetTransform();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject& self = GetGameObject();
  GameObject* target = newParent != nullptr ? &newParent->GetGameObject() : nullptr;
  // Also keeps the sibling place: setting the same parent again does not move the object to the
  // end of the list.
  if (target == self.parent) return;
  if (self.destroyed) {
    GetLogger().LogError("Cannot re-parent \"" + self.GetName() + "\": it is being destroyed", &self);
    return;
  }
  if (newParent != nullptr && newParent->IsChildOf(*this)) {
    GetLogger().LogError("Cannot parent \"" + self.GetName() + "\" under \"" + target->GetName() +
                             "\": that is the object itself or one of its children",
                         &self);
    return;
  }
  if (target != nullptr && &target->GetApplication() != &GetApplication()) {
    GetLogger().LogError("Cannot parent \"" + self.GetName() + "\" under an object of another application", &self);
    return;
  }

  // Inactive UI is collected by no raycaster; it counts when it switches on.
  const bool wasActive = self.ActiveInHierarchy();
  // The world pose has to be read before the move, while it still follows from the old parent.
  const glm::vec3 worldPosition = Position();
  const glm::quat worldRotation = Rotation();
  const glm::vec3 worldScale = LossyScale();

  GameObject* oldParent = self.parent;
  // Detach finds the owning list through parent and scene, so it runs before either changes. Until
  // the push below, owned is what keeps the object alive.
  std::unique_ptr<GameObject> owned = self.Detach();
  Scene& newScene = target != nullptr ? target->GetScene() : self.GetScene();
  if (&newScene != self.scene) self.SetSceneRecursive(newScene);
  self.parent = target;
  (target != nullptr ? target->children : newScene.roots).push_back(std::move(owned));
  // Another parent: this matrix and those below no longer follow from the kept ones.
  worldStale = true;
  inverseStale = true;
  // Called directly, since InvalidateWorld would return at once with worldStale already set.
  InvalidateWorldBelow();
  // A UI element moved, or moved into or out of one, changes a layout.
  self.MarkStructureChanged(self.HoldsUiElement() || (target != nullptr && target->IsUiElement()) ||
                            (oldParent != nullptr && oldParent->IsUiElement()));
  // MarkStructureChanged looks only at the current parent, by now the new one, so the old one is
  // noted here.
  if (oldParent != nullptr && oldParent->IsUiElement()) GetApplication().Changes().MarkLayout(oldParent->GetId(), true);
  if (wasActive && self.HoldsUiElement()) GetApplication().Changes().MarkRaycastTargets();
  if (target != nullptr && target->destroyed) self.MarkDestroyed();

  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const glm::vec3 parentScale = newParent != nullptr ? newParent->LossyScale() : glm::vec3(1.0f);
    for (int axis = 0; axis < 3; ++axis) {
      // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5. Where the
      // parent's scale is about zero no quotient exists, and that axis keeps its local scale.
      if (std::abs(parentScale[axis]) > 1e-12f) localScale[axis] = worldScale[axis] / parentScale[axis];
    }
    MarkMoved();
  }
  // Comes last because it can run life-cycle calls, which then find the new parent, lists and pose
  // in place.
  self.RefreshActive();
}

std::size_t Transform::ChildCount() const { return GetGameObject().ChildCount(); }

Transform& Transform::GetChild(std::size_t index) const { return GetGameObject().GetChild(index).GetTransform(); }

// Matches one level of children per segment: "A/B" looks for A among the direct children, then for
// B among A's. The first child of a name is taken without backtracking, so a B under a second A is
// not found.
Transform* Transform::Find(std::string_view path) const {
  const GameObject* current = &GetGameObject();
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const std::string_view segment = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    // Catches an empty path as well as a leading, trailing or doubled slash. After a trailing
    // slash start equals the path's length, which substr still accepts.
    if (segment.empty()) return nullptr;
    const GameObject* next = nullptr;
    for (const auto& child : current->children) {
      if (child->GetName() == segment) {
        next = child.get();
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
    if (slash == std::string_view::npos) return &current->GetTransform();
    start = slash + 1;
  }
}

int Transform::GetSiblingIndex() const {
  const GameObject& self = GetGameObject();
  const auto& list = self.OwnerList();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == &self) return static_cast<int>(i);
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto& list = GetGameObject().OwnerList();
  const int from = GetSiblingIndex();
  // The list holds at least this object, so the upper bound is not below 0, as clamp requires.
  const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from != to) {
    const bool uiElement = GetGameObject().IsUiElement();
    GetGameObject().MarkStructureChanged(uiElement);
    // The UI below now draws (and is hit) in another order.
    if (GetGameObject().HoldsUiElement()) {
      // MarkStructureChanged(false) left the UI out, but there are UI elements further down.
      if (!uiElement) GetApplication().Changes().MarkUiStructure();
      GetApplication().Changes().MarkRaycastTargets();
    }
  }
  // Only the span between the two places shifts and the others keep their order: in A B C D,
  // moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C.
  if (from < to) {
    std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
  } else if (to < from) {
    std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
  }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(GetGameObject().OwnerList().size()) - 1); }

}  // namespace Engine
