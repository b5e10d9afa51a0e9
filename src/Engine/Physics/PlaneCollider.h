#pragma once
// A flat ground piece: the object's local XZ plane through center, facing the object's up.
// size gives its extent along local X and Z; an axis of size 0 (or less) is unbounded, so
// size (0, 0) is the whole infinite plane. Rays hit it from either side; the hit normal faces
// the ray's origin.

#include <tuple>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Physics/Collider.h"
#include "Engine/Reflection/Fields.h"

namespace Engine {

class PlaneCollider : public Collider {
 public:
  const glm::vec3& Center() const { return center; }
  void SetCenter(const glm::vec3& value) { center = value; }
  const glm::vec2& Size() const { return size; }
  void SetSize(const glm::vec2& value) { size = value; }

  static constexpr auto Fields() {
    return std::tuple{Field("center", &PlaneCollider::center), Field("size", &PlaneCollider::size)};
  }

 protected:
  bool RaycastShape(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

 private:
  glm::vec3 center{0.0f};
  glm::vec2 size{0.0f};
};

}  // namespace Engine
