/*
 * Holds the ray tests that Collider::Raycast calls for boxes, spheres and planes. Each reads the
 * object's transform at the time of the call, works out a distance along the ray in world units,
 * and fills the hit only once every check has passed.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Plane.h"
#include "Engine/Physics/PlaneCollider.h"
#include "Engine/Physics/SphereCollider.h"

namespace Engine {

namespace {

// Both ends count as within; a negative distance lies behind the origin, and NaN fails both
// comparisons.
bool Within(float distance, float maxDistance) { return distance >= 0.0f && distance <= maxDistance; }

}  // namespace

// Intersects the ray with the three pairs of parallel faces, keeping the latest entry and the
// earliest exit. For a unit box at the origin with an identity transform and a ray from (0, 0, -5)
// along +Z, x and y pass as parallel, z gives 4.5 and 5.5, and the hit is at 4.5 with normal (0,
// 0, -1).
bool BoxCollider::RaycastShape(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
  const glm::mat4 toLocal = glm::inverse(toWorld);
  // The direction is not normalised in local space, so the ray parameter stays the world
  // distance.
  const glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.Origin, 1.0f)) - center;
  const glm::vec3 direction = glm::vec3(toLocal * glm::vec4(ray.Direction, 0.0f));
  const glm::vec3 half = glm::abs(size) * 0.5f;

  float nearest = -std::numeric_limits<float>::infinity();
  float farthest = std::numeric_limits<float>::infinity();
  int nearAxis = -1;
  float nearSign = 0;
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to these faces never crosses them, so it misses unless it already runs
    // between them; dividing here could give infinity or NaN.
    if (std::abs(direction[axis]) < 1e-12f) {
      if (origin[axis] < -half[axis] || origin[axis] > half[axis]) return false;
      continue;
    }
    float t1 = (-half[axis] - origin[axis]) / direction[axis];
    float t2 = (half[axis] - origin[axis]) / direction[axis];
    // Entering through the -half face means the outward normal there points along -axis.
    float sign = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1;
    }
    if (t1 > nearest) {
      nearest = t1;
      nearAxis = axis;
      nearSign = sign;
    }
    farthest = std::min(farthest, t2);
    // The ray has left one pair of faces before entering another, so it passes the box by.
    if (nearest > farthest) return false;
  }
  // Starting inside (nearest < 0) is no hit.
  if (nearAxis < 0 || !Within(nearest, maxDistance)) return false;
  glm::vec3 localNormal(0.0f);
  localNormal[nearAxis] = nearSign;
  // The inverse transpose keeps the normal perpendicular to its face under non-uniform scale.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toWorld)));
  hit.Point = ray.GetPoint(nearest);
  hit.Normal = glm::normalize(normalMatrix * localNormal);
  hit.Distance = nearest;
  return true;
}

bool SphereCollider::RaycastShape(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  const Transform& transform = GetTransform();
  const glm::vec3 worldCenter = transform.TransformPoint(center);
  const glm::vec3 scale = glm::abs(transform.LossyScale());
  // The largest axis scale keeps the shape a sphere: radius 0.5 under scale (1, 2, 3) becomes 1.5.
  const float worldRadius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
  const glm::vec3 toOrigin = ray.Origin - worldCenter;
  const float b = glm::dot(toOrigin, ray.Direction);
  const float c = glm::dot(toOrigin, toOrigin) - worldRadius * worldRadius;
  // Inside (c < 0) is no hit; so is a sphere wholly behind the origin.
  if (c < 0.0f || b > 0.0f) return false;
  // The direction has unit length, so the quadratic is t² + 2bt + c = 0. A sphere of radius 1
  // centred 5 ahead gives b = -5, c = 24 and a discriminant of 1, so the nearer root is 4.
  const float discriminant = b * b - c;
  if (discriminant < 0.0f) return false;
  const float distance = -b - std::sqrt(discriminant);
  if (!Within(distance, maxDistance)) return false;
  hit.Point = ray.GetPoint(distance);
  // A sphere of radius zero has no outward direction, so the normal faces back along the ray.
  hit.Normal = worldRadius > 0.0f ? (hit.Point - worldCenter) / worldRadius : -ray.Direction;
  hit.Distance = distance;
  return true;
}

bool PlaneCollider::RaycastShape(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  const Transform& transform = GetTransform();
  const glm::vec3 up = transform.Up();
  const Plane plane(up, transform.TransformPoint(center));
  float distance = 0;
  if (!plane.Raycast(ray, distance) || !Within(distance, maxDistance)) return false;
  const glm::vec3 point = ray.GetPoint(distance);
  // The extent is checked in local space, so size follows the object's rotation and scale; a
  // size.x of 10 accepts local x from -5 to 5.
  const glm::vec3 local = transform.InverseTransformPoint(point) - center;
  if (size.x > 0.0f && std::abs(local.x) > size.x * 0.5f) return false;
  if (size.y > 0.0f && std::abs(local.z) > size.y * 0.5f) return false;
  hit.Point = point;
  hit.Normal = glm::dot(plane.Normal, ray.Direction) < 0.0f ? plane.Normal : -plane.Normal;
  hit.Distance = distance;
  return true;
}

}  // namespace Engine
