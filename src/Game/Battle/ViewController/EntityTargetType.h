#pragma once
// EntityTargetType: a side of the battle, named by the state machine that marks it: Unit for
// entities with a UnitStateMachine (the player's), Enemy for an EnemyStateMachine. Targeting
// asks the registry for the entities of one side; None asks for nothing.

namespace Game::Battle::ViewController {

enum class EntityTargetType {
  None = 0,
  Unit = 1,
  Enemy = 2,
};

}  // namespace Game::Battle::ViewController
