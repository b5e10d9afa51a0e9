#pragma once
// EnemyPosition: one slot of the enemy formation. The battle walks a new enemy from the
// spawner to the slot's world position and turns it to face -z, where it waits for the fight;
// nothing else of the object is read.

#include <glm/vec3.hpp>

#include "Engine/Object/Component.h"

namespace Game::Battle::ViewController {

class EnemyPosition : public Engine::Component {
 public:
  glm::vec3 Position() const { return GetTransform().Position(); }
};

}  // namespace Game::Battle::ViewController
