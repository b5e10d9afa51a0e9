/*
 * Sends an idle unit back to StartPosition, and does nothing while it is dragged or lacks an
 * entity or movement.
 */
#include "Game/Battle/ViewController/UnitStateMachine.h"

#include "Game/Battle/ViewController/EntityMovement.h"

namespace Game::Battle::ViewController {

void UnitStateMachine::IdleWithoutTarget() {
  if (EntityDragged) return;
  const BattleEntity* self = Entity();
  if (self == nullptr) return;
  if (EntityMovement* movement = self->Movement()) movement->MoveTo(StartPosition);
}

}  // namespace Game::Battle::ViewController
