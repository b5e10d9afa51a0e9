#pragma once
// An infinite plane: the points p with dot(Normal, p) + Distance = 0. The camera pans on the
// ground plane with it; PlaneCollider uses it for picking.

#include <glm/vec3.hpp>

#include "Engine/Physics/Ray.h"

namespace Engine {

struct Plane {
  glm::vec3 Normal{0.0f, 1.0f, 0.0f};
  float Distance = 0;

  Plane() = default;
  // The normal is normalised.
  Plane(const glm::vec3& normal, const glm::vec3& point);
  Plane(const glm::vec3& normal, float distance);

  float GetDistanceToPoint(const glm::vec3& point) const;
  bool GetSide(const glm::vec3& point) const { return GetDistanceToPoint(point) > 0.0f; }
  glm::vec3 ClosestPointOnPlane(const glm::vec3& point) const;

  // True when the ray meets the plane in front of its origin; enter is the distance along the
  // ray. A ray parallel to the plane gives false and enter 0; a plane behind the origin gives
  // false and the (negative) distance, as callers tell "behind" from "parallel" by it.
  bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace Engine
