#pragma once
// What a ray cast met: the collider, the point, the surface normal there and the distance
// along the ray.

#include <glm/vec3.hpp>

#include "Engine/Object/Ref.h"

namespace Engine {

class Collider;
class GameObject;

struct RaycastHit {
  Ref<Engine::Collider> Collider;
  glm::vec3 Point{0.0f};
  glm::vec3 Normal{0.0f};
  float Distance = 0;

  // The collider's object; null for an empty hit.
  GameObject* GetGameObject() const;
};

}  // namespace Engine
