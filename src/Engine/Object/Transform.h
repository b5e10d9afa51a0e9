#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and its place among
// its siblings. Every GameObject has exactly one, created with it. World values are derived
// from the parent chain; the world matrix and its inverse are kept until a local value of the
// transform or of one above it changes (or it moves to another parent), since most transforms
// stand still while many readers ask for them every frame. Every change of a local value
// counts as a move in the application's SceneChanges (the event system casts its rays again).
//
// Axes: +X right, +Y up, +Z forward.

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>

#include "Engine/Object/Component.h"

namespace Engine {

class Transform final : public Component {
 public:
  std::string_view TypeName() const override { return "Transform"; }

  const glm::vec3& LocalPosition() const { return localPosition; }
  void SetLocalPosition(const glm::vec3& value);
  const glm::quat& LocalRotation() const { return localRotation; }
  void SetLocalRotation(const glm::quat& value);
  const glm::vec3& LocalScale() const { return localScale; }
  void SetLocalScale(const glm::vec3& value);
  // Degrees (see Engine/Math/Euler.h for the order).
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  // The world scale as far as a vector can hold it (exact unless a parent is rotated
  // against a non-uniform scale).
  glm::vec3 LossyScale() const;

  glm::mat4 LocalToWorldMatrix() const;
  glm::mat4 WorldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  // Rotation only, for directions.
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

  glm::vec3 Forward() const;
  glm::vec3 Right() const;
  glm::vec3 Up() const;
  // Turns forward towards a world point, keeping worldUp as close to up as it can.
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  Transform* Parent() const;
  // Null parent: a root of the object's scene. worldPositionStays keeps the world position,
  // rotation and (as far as it can) scale; otherwise the local values are kept. Refuses
  // (with a logged error) to parent an object under itself or its own children.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  bool IsChildOf(const Transform& ancestor) const;
  Transform& Root() const;

  std::size_t ChildCount() const;
  Transform& GetChild(std::size_t index) const;
  // A descendant by name or by path ("Panel/Button"); null when there is none.
  Transform* Find(std::string_view path) const;

  // Place among the siblings (or among the scene's roots for a root object).
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

 private:
  friend class GameObject;
  Transform();
  void MarkMoved();
  // Forgets the kept world matrices of this transform and every one below it. A transform
  // whose matrix is stale has stale ones below it (a matrix is worked out from its parent's),
  // so the walk stops at the first one already stale.
  void InvalidateWorld();
  void InvalidateWorldBelow();

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};
  mutable glm::mat4 localToWorld{1.0f};
  mutable glm::mat4 worldToLocal{1.0f};
  mutable bool worldStale = true;
  mutable bool inverseStale = true;
};

}  // namespace Engine
