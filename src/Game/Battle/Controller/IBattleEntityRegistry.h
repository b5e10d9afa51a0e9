#pragma once
// IBattleEntityRegistry: what damage and hit points need of the location's registry of battle
// entities: the entities a splash reaches, and removing a dead one. BattleEntityController
// implements it; until one is registered, a splash hits only its target and a dead entity's
// object is simply destroyed.

#include <vector>

#include <glm/vec3.hpp>

namespace Game::Battle::ViewController {
class BattleEntity;
}

namespace Game::Battle::Controller {

class IBattleEntityRegistry {
 public:
  virtual ~IBattleEntityRegistry() = default;
  // Every entity of the target's side inside the battle area closer than radius to position,
  // the target included when it is inside the area.
  virtual std::vector<ViewController::BattleEntity*> FindAoeTargets(ViewController::BattleEntity& target,
                                                                     const glm::vec3& position, float radius) = 0;
  // The same into a list the caller keeps (cleared first), so repeated splashes reuse its room.
  virtual void CollectAoeTargets(ViewController::BattleEntity& target, const glm::vec3& position, float radius,
                                 std::vector<ViewController::BattleEntity*>& into) {
    into = FindAoeTargets(target, position, radius);
  }
  // Takes the entity out of the registry and destroys its object.
  virtual void DespawnEntity(ViewController::BattleEntity& entity) = 0;
};

}  // namespace Game::Battle::Controller
