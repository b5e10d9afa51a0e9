#include "Game/Battle/ViewController/BattleEntity.h"

namespace Game::Battle::ViewController {

void BattleEntity::Init(EntityType entityType, int entityLevel) {
  type = entityType;
  level = entityLevel;
  statsModifier = GetComponent<EntityStatsModifier>();
}

}  // namespace Game::Battle::ViewController
