#pragma once
// EntityState: what an entity's state machine is doing this frame. The numbers are what an
// order stores; the battle queues GoingToPosition (4) then LookAtPosition (3) for a new enemy.

#include <array>

#include "Engine/Serialization/FieldJson.h"

namespace Game::Battle::ViewController {

enum class EntityState {
  Idle = 0,
  ChaseTarget = 1,
  AttackTarget = 2,
  LookAtPosition = 3,
  GoingToPosition = 4,
};

constexpr auto EnumEntries(EntityState) {
  return std::array{Engine::EnumEntry{"Idle", EntityState::Idle},
                    Engine::EnumEntry{"ChaseTarget", EntityState::ChaseTarget},
                    Engine::EnumEntry{"AttackTarget", EntityState::AttackTarget},
                    Engine::EnumEntry{"LookAtPosition", EntityState::LookAtPosition},
                    Engine::EnumEntry{"GoingToPosition", EntityState::GoingToPosition}};
}

}  // namespace Game::Battle::ViewController
