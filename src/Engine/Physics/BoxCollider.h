#pragma once
// A box of size around center, both in the object's local space (so it turns and scales
// with the transform).

#include <tuple>

#include <glm/vec3.hpp>

#include "Engine/Physics/Collider.h"
#include "Engine/Reflection/Fields.h"

namespace Engine {

class BoxCollider : public Collider {
 public:
  const glm::vec3& Center() const { return center; }
  void SetCenter(const glm::vec3& value) { center = value; }
  const glm::vec3& Size() const { return size; }
  void SetSize(const glm::vec3& value) { size = value; }

  static constexpr auto Fields() {
    return std::tuple{Field("center", &BoxCollider::center), Field("size", &BoxCollider::size)};
  }

 protected:
  bool RaycastShape(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

 private:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
};

}  // namespace Engine
