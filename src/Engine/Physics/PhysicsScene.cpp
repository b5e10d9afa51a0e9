/*
 * Keeps a flat list of collider pointers and answers a ray cast by testing each one whose layer is
 * in the mask. Colliders add and remove themselves from OnEnable and OnDisable, so list order is
 * the order of enabling. The static Physics functions forward to the current application's scene.
 */
#include "Engine/Physics/PhysicsScene.h"

#include <algorithm>

#include "Engine/Application.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/RaycastHit.h"

namespace Engine {

namespace {
// Layer 3 has bit 8, so mask 12 lets it through and mask 4 does not.
bool InMask(const Collider& collider, unsigned layerMask) {
  return (layerMask & LayerMask::Of(collider.GetGameObject().GetLayer())) != 0;
}
}  // namespace

void PhysicsScene::Add(Collider& collider) {
  // A second entry for the same collider would make RaycastAll report it twice.
  if (std::find(colliders.begin(), colliders.end(), &collider) == colliders.end()) colliders.push_back(&collider);
}

void PhysicsScene::Remove(Collider& collider) { std::erase(colliders, &collider); }

bool PhysicsScene::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, unsigned layerMask) const {
  bool found = false;
  RaycastHit candidate;
  for (Collider* collider : colliders) {
    if (!InMask(*collider, layerMask)) continue;
    if (!collider->Raycast(ray, candidate, maxDistance)) continue;
    // The caller's old hit is not read until found is set; the strict comparison keeps the earlier
    // collider on a tie.
    if (!found || candidate.Distance < hit.Distance) {
      hit = candidate;
      found = true;
    }
  }
  return found;
}

int PhysicsScene::RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance,
                             unsigned layerMask) const {
  const std::size_t first = out.size();
  RaycastHit candidate;
  for (Collider* collider : colliders) {
    if (InMask(*collider, layerMask) && collider->Raycast(ray, candidate, maxDistance)) out.push_back(candidate);
  }
  // Insertion sort: stable, and unlike std::stable_sort it never asks for a buffer, so a
  // steady frame of pointer ray casts allocates nothing. Hit lists are short.
  for (std::size_t i = first + 1; i < out.size(); ++i) {
    // Only the entries from first on are sorted: appended distances 5, 2, 3 become 2, 5, 3 and
    // then 2, 3, 5.
    for (std::size_t j = i; j > first && out[j].Distance < out[j - 1].Distance; --j) std::swap(out[j], out[j - 1]);
  }
  return static_cast<int>(out.size() - first);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, unsigned layerMask) {
  Application* app = Application::Current();
  // Without a current application this is a miss, and hit is left as it was.
  return app != nullptr && app->GetPhysics().Raycast(ray, hit, maxDistance, layerMask);
}

int Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance, unsigned layerMask) {
  Application* app = Application::Current();
  return app != nullptr ? app->GetPhysics().RaycastAll(ray, out, maxDistance, layerMask) : 0;
}

}  // namespace Engine
