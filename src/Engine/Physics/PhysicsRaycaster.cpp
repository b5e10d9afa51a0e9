/*
 * Answers pointer queries by turning the event's screen position into a camera ray, collecting
 * collider hits from the PhysicsScene and appending them, nearest first, to the shared results.
 */
#include "Engine/Physics/PhysicsRaycaster.h"

#include "Engine/Application.h"
#include "Engine/Camera/Camera.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/PhysicsScene.h"

namespace Engine {

void PhysicsRaycaster::OnEnable() { GetApplication().Raycasters().Add(*this); }

void PhysicsRaycaster::OnDisable() { GetApplication().Raycasters().Remove(*this); }

void PhysicsRaycaster::Raycast(const PointerEventData& event, std::vector<RaycastResult>& results) {
  const Camera* camera = GetComponent<Camera>();
  if (camera == nullptr || !camera->IsActiveAndEnabled()) return;
  const Ray ray = camera->ScreenPointToRay(event.Position);
  const float reach = camera->FarClipPlane() - camera->NearClipPlane();
  // RaycastAll appends, so hits of the previous call must go first; clearing keeps the vector's
  // capacity for reuse.
  hits.clear();
  // A layer must be set in both masks to be tested.
  GetApplication().GetPhysics().RaycastAll(ray, hits, reach, eventMask & camera->CullingMask());
  for (const RaycastHit& hit : hits) {
    RaycastResult result;
    result.Object = hit.GetGameObject();
    result.WorldPosition = hit.Point;
    result.WorldNormal = hit.Normal;
    result.Distance = hit.Distance;
    results.push_back(result);
  }
}

}  // namespace Engine
