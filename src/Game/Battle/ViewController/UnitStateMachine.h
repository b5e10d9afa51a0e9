#pragma once
// UnitStateMachine: the state machine of the player's units (see EntityBaseStateMachine). Its
// allies are the units, its opponents the enemies; an idle unit without a target walks back to
// its start position (its grid cell), also in battle once no enemy is left in the area, unless
// the player is carrying it.

#include "Game/Battle/ViewController/EntityBaseStateMachine.h"

namespace Game::Battle::ViewController {

class UnitStateMachine : public EntityBaseStateMachine {
 public:
  EntityTargetType EntityAlliesTargetType() const override { return EntityTargetType::Unit; }
  EntityTargetType EntityEnemiesTargetType() const override { return EntityTargetType::Enemy; }

 protected:
  void IdleWithoutTarget() override;
};

}  // namespace Game::Battle::ViewController
