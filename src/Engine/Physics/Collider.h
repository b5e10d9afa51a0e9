#pragma once
// A shape on a scene object that rays can hit, for picking (pointer events on world objects,
// ground points under a finger). There is no simulation: colliders only answer ray casts.
//
// Enabled colliders on active objects join their application's PhysicsScene; the object's
// layer decides which masks see it. A ray that starts inside a shape does not hit it.

#include <glm/vec3.hpp>

#include "Engine/Object/Component.h"
#include "Engine/Physics/Ray.h"
#include "Engine/Physics/RaycastHit.h"

namespace Engine {

class Collider : public Component {
 public:
  // True, with the hit filled, when the ray meets the shape within maxDistance.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // The shape's own test; hit.Collider is filled by Raycast.
  virtual bool RaycastShape(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;
};

}  // namespace Engine
