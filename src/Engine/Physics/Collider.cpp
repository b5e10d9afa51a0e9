/*
 * Ties a collider's enabled state to its membership of the PhysicsScene, and wraps the virtual
 * shape test so that each hit names its collider.
 */
#include "Engine/Physics/Collider.h"

#include "Engine/Application.h"
#include "Engine/Physics/PhysicsScene.h"

namespace Engine {

GameObject* RaycastHit::GetGameObject() const {
  const Engine::Collider* collider = Collider.Get();
  return collider != nullptr ? &collider->GetGameObject() : nullptr;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
  // The shape fills a local hit, so a miss leaves the caller's hit untouched.
  RaycastHit found;
  if (!RaycastShape(ray, found, maxDistance)) return false;
  found.Collider = this;
  hit = found;
  return true;
}

void Collider::OnEnable() { GetApplication().GetPhysics().Add(*this); }

void Collider::OnDisable() { GetApplication().GetPhysics().Remove(*this); }

}  // namespace Engine
