/*
 * Tests an entity by its transform's position, once null and destroyed entities have been ruled
 * out.
 */
#include "Game/Battle/ViewController/BattleArea.h"

#include "Game/Battle/ViewController/BattleEntity.h"

namespace Game::Battle::ViewController {

bool BattleArea::IsEntityInArea(const BattleEntity* entity) const {
  if (entity == nullptr || entity->IsDestroyed()) return false;
  return IsPositionInArea(entity->GetTransform().Position());
}

}  // namespace Game::Battle::ViewController
