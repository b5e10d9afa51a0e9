#pragma once
// Ray casts against the colliders of the current application (Application::Current()); see
// PhysicsScene for the rules. Code that holds its application can ask app.GetPhysics().

#include <vector>

#include "Engine/Physics/PhysicsScene.h"
#include "Engine/Physics/RaycastHit.h"

namespace Engine {

class Physics {
 public:
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = PhysicsScene::Infinity,
                      unsigned layerMask = LayerMask::DefaultRaycastLayers);
  static int RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance = PhysicsScene::Infinity,
                        unsigned layerMask = LayerMask::DefaultRaycastLayers);
};

}  // namespace Engine
