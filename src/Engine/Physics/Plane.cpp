/*
 * Stores a plane as a unit normal and a signed offset, so that one dot product gives a point's
 * signed distance. The constructors normalise because the distance and projection methods rely on
 * unit length.
 */
#include "Engine/Physics/Plane.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace Engine {

namespace {
// Below this |cos| between ray and plane the two count as parallel.
constexpr float ParallelEpsilon = 1e-6f;

// A zero vector becomes +Y instead of being divided by zero.
glm::vec3 Normalised(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > 0.0f ? v / length : glm::vec3(0.0f, 1.0f, 0.0f);
}
}  // namespace

Plane::Plane(const glm::vec3& normal, const glm::vec3& point) : Normal(Normalised(normal)) {
  Distance = -glm::dot(Normal, point);
}

Plane::Plane(const glm::vec3& normal, float distance) : Normal(Normalised(normal)), Distance(distance) {}

float Plane::GetDistanceToPoint(const glm::vec3& point) const { return glm::dot(Normal, point) + Distance; }

glm::vec3 Plane::ClosestPointOnPlane(const glm::vec3& point) const {
  return point - Normal * GetDistanceToPoint(point);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
  const float along = glm::dot(ray.Direction, Normal);
  const float from = -glm::dot(ray.Origin, Normal) - Distance;
  if (std::abs(along) < ParallelEpsilon) {
    enter = 0;
    return false;
  }
  // For the plane y = 2 (Distance -2) and a ray going straight down from y = 5, from is -3 and
  // along is -1, so enter is 3.
  enter = from / along;
  return enter > 0.0f;
}

}  // namespace Engine
