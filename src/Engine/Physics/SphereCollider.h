#pragma once
// A sphere around center (local space). Its world radius grows with the largest axis of the
// object's scale, so it stays a sphere under uneven scale.

#include <tuple>

#include <glm/vec3.hpp>

#include "Engine/Physics/Collider.h"
#include "Engine/Reflection/Fields.h"

namespace Engine {

class SphereCollider : public Collider {
 public:
  const glm::vec3& Center() const { return center; }
  void SetCenter(const glm::vec3& value) { center = value; }
  float Radius() const { return radius; }
  void SetRadius(float value) { radius = value; }

  static constexpr auto Fields() {
    return std::tuple{Field("center", &SphereCollider::center), Field("radius", &SphereCollider::radius)};
  }

 protected:
  bool RaycastShape(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

 private:
  glm::vec3 center{0.0f};
  float radius = 0.5f;
};

}  // namespace Engine
