#pragma once
// EnemyStateMachine: the state machine of the enemies (see EntityBaseStateMachine). Its allies
// are the enemies, its opponents the units; an idle enemy without a target waits where it is.

#include "Game/Battle/ViewController/EntityBaseStateMachine.h"

namespace Game::Battle::ViewController {

class EnemyStateMachine : public EntityBaseStateMachine {
 public:
  EntityTargetType EntityAlliesTargetType() const override { return EntityTargetType::Enemy; }
  EntityTargetType EntityEnemiesTargetType() const override { return EntityTargetType::Unit; }
};

}  // namespace Game::Battle::ViewController
