#include "Game/Battle/ViewController/BattleArea.h"

#include "Game/Battle/ViewController/BattleEntity.h"

namespace Game::Battle::ViewController {

bool BattleArea::IsEntityInArea(const BattleEntity* entity) const {
  if (entity == nullptr || entity->IsDestroyed()) return false;
  return IsPositionInArea(entity->GetTransform().Position());
}

bool BattleArea::IsPositionInArea(const glm::vec3& position) const {
  const float halfX = size.x / 2;
  const float halfZ = size.z / 2;
  return center.x - halfX < position.x && position.x < center.x + halfX && center.z - halfZ < position.z &&
         position.z < center.z + halfZ;
}

}  // namespace Game::Battle::ViewController
