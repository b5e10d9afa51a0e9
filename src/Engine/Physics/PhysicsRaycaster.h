#pragma once
// Lets the event system find world objects under the pointer: on a camera's object, it casts
// the camera's ray through the pointer against the colliders on the layers of eventMask that
// the camera sees, from the near plane to the far plane. Hits carry the collider's object and
// the world point.

#include <tuple>
#include <vector>

#include "Engine/Input/PointerEvents.h"
#include "Engine/Object/Component.h"
#include "Engine/Physics/RaycastHit.h"
#include "Engine/Reflection/Fields.h"

namespace Engine {

class PhysicsRaycaster : public Component, public IRaycaster {
 public:
  unsigned EventMask() const { return eventMask; }
  void SetEventMask(unsigned mask) { eventMask = mask; }

  void Raycast(const PointerEventData& event, std::vector<RaycastResult>& results) override;
  bool IsUI() const override { return false; }

  static constexpr auto Fields() { return std::tuple{Field("eventMask", &PhysicsRaycaster::eventMask)}; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  unsigned eventMask = ~0u;
  std::vector<RaycastHit> hits;
};

}  // namespace Engine
