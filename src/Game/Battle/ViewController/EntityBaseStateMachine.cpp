/*
 * Drives an entity through idling, chasing, attacking and following orders, one state per Update.
 * Idle takes queued orders first and otherwise looks for an opponent; Chase and Attack hand over
 * to each other by distance, and both fall back to Idle when the target is gone. A changed state
 * runs only from the next Update: an opponent found in one frame is chased in the second and
 * attacked in the third at the earliest, even if it is already in range. Movement, attack and
 * ability are optional parts, checked before use.
 */
#include "Game/Battle/ViewController/EntityBaseStateMachine.h"

#include <glm/geometric.hpp>
#include <limits>

#include "Engine/Navigation/NavMeshAgent.h"
#include "Game/Battle/Controller/BattleEntityController.h"
#include "Game/Battle/ViewController/EntityAbility.h"
#include "Game/Battle/ViewController/EntityAttack.h"
#include "Game/Battle/ViewController/EntityHitPoints.h"
#include "Game/Battle/ViewController/EntityMovement.h"

namespace Game::Battle::ViewController {

namespace StateMachineRules {

// An entity without hit points counts as alive, since nothing can mark it dead; a null entity does
// not.
bool IsAlive(const BattleEntity* entity) {
  if (entity == nullptr) return false;
  const EntityHitPoints* hitPoints = entity->HitPoints();
  return hitPoints == nullptr || !hitPoints->IsDead();
}

}  // namespace StateMachineRules

void EntityBaseStateMachine::Inject(Engine::DI::Resolver& resolver) {
  battleEntityController = resolver.TryResolve<Controller::BattleEntityController>();
}

void EntityBaseStateMachine::Awake() {
  entity = GetComponent<BattleEntity>();
  StartPosition = GetTransform().Position();
}

// The flag is set even when there is no movement component to tell.
void EntityBaseStateMachine::GrabToDrag() {
  if (BattleEntity* self = entity.Get()) {
    if (EntityMovement* movement = self->Movement()) movement->GrabToDrag();
  }
  EntityDragged = true;
}

void EntityBaseStateMachine::PutBack() {
  if (BattleEntity* self = entity.Get()) {
    if (EntityMovement* movement = self->Movement()) movement->PutBack();
  }
  EntityDragged = false;
}

// The 0 for a missing target would pass as being in range, so Chase and Attack test the target
// before they ask for the distance.
float EntityBaseStateMachine::DistanceToTarget() const {
  const BattleEntity* opponent = target.Get();
  if (opponent == nullptr) return 0;
  return glm::distance(GetTransform().Position(), opponent->GetTransform().Position());
}

glm::vec3 EntityBaseStateMachine::TargetPosition() const {
  const BattleEntity* opponent = target.Get();
  return opponent != nullptr ? opponent->GetTransform().Position() : GetTransform().Position();
}

void EntityBaseStateMachine::Update() {
  // A dying entity (its death animation still playing) neither moves nor fights.
  if (!StateMachineRules::IsAlive(entity.Get())) return;
  switch (state) {
    case EntityState::ChaseTarget:
      StopLooking();
      TryUseAbility();
      Chase();
      break;
    case EntityState::AttackTarget:
      LookAtTarget();
      TryUseAbility();
      Attack();
      break;
    case EntityState::LookAtPosition:
      LookAtPosition();
      break;
    case EntityState::GoingToPosition:
      StopLooking();
      GoToPosition();
      break;
    case EntityState::Idle:
    default:
      StopLooking();
      Idle();
      // Idle may just have taken an order or found a target, so state and target are tested again
      // before the waiting behaviour runs.
      if (state == EntityState::Idle && target.Get() == nullptr) IdleWithoutTarget();
      break;
  }
}

void EntityBaseStateMachine::Idle() {
  // Orders come before the search for opponents and leave the queue one at a time; the next one
  // waits until the state is Idle again.
  if (!orders.empty()) {
    const EntityOrders order = orders.front();
    orders.pop_front();
    state = order.State;
    orderPosition = order.Position;
    return;
  }
  if (!EntityInBattle || battleEntityController == nullptr) return;
  const BattleEntity* self = entity.Get();
  if (self == nullptr) return;
  float range = 0;
  // The search result replaces the old target even when it is null, so a dead or lost opponent is
  // not kept.
  target = battleEntityController->FindTarget(*self, EntityEnemiesTargetType(), false, range);
  if (target.Get() != nullptr) state = EntityState::ChaseTarget;
}

void EntityBaseStateMachine::Chase() {
  BattleEntity* opponent = target.Get();
  if (opponent == nullptr) {
    state = EntityState::Idle;
    return;
  }
  const BattleEntity* self = entity.Get();
  EntityAttack* attack = self != nullptr ? self->Attack() : nullptr;
  EntityMovement* movement = self != nullptr ? self->Movement() : nullptr;
  // Without an attack component the distance is 0, so the entity keeps walking until it stands
  // exactly on the target.
  const float attackDistance = attack != nullptr ? attack->AttackDistance() : 0.0f;
  // With an attack distance of 2, an opponent at 2.5 is followed, with the destination renewed
  // each frame as it moves; at exactly 2 the entity stops and switches to attacking.
  if (DistanceToTarget() > attackDistance) {
    if (movement != nullptr) movement->MoveTo(opponent->GetTransform().Position());
    return;
  }
  if (movement != nullptr) movement->StopMoving();
  state = EntityState::AttackTarget;
}

void EntityBaseStateMachine::Attack() {
  BattleEntity* opponent = target.Get();
  if (opponent == nullptr) {
    state = EntityState::Idle;
    return;
  }
  const BattleEntity* self = entity.Get();
  EntityAttack* attack = self != nullptr ? self->Attack() : nullptr;
  const float attackDistance = attack != nullptr ? attack->AttackDistance() : 0.0f;
  // Same limit as in Chase, so a target that steps out of range is followed again before any hit
  // is tried.
  if (DistanceToTarget() > attackDistance) {
    state = EntityState::ChaseTarget;
    return;
  }
  if (attack != nullptr) attack->TryAttack(opponent);
  // The hit may have destroyed the target's object already.
  opponent = target.Get();
  // A null opponent also counts as not alive, so a destroyed target and a dying one both lead back
  // to Idle and a new search.
  if (!StateMachineRules::IsAlive(opponent)) state = EntityState::Idle;
}

void EntityBaseStateMachine::LookAtTarget() {
  const BattleEntity* opponent = target.Get();
  const BattleEntity* self = entity.Get();
  if (opponent == nullptr || self == nullptr) return;
  if (EntityMovement* movement = self->Movement()) movement->LookTo(opponent->GetTransform().Position());
}

void EntityBaseStateMachine::TryUseAbility() {
  const BattleEntity* self = entity.Get();
  if (self == nullptr) return;
  if (EntityAbility* ability = self->Ability()) ability->TryUseAbility();
}

void EntityBaseStateMachine::GoToPosition() {
  // Battle overrides a walking order: the destination is dropped, and Idle can look for an
  // opponent in the next Update.
  if (EntityInBattle) {
    orderPosition.reset();
    state = EntityState::Idle;
    return;
  }
  const BattleEntity* self = entity.Get();
  EntityMovement* movement = self != nullptr ? self->Movement() : nullptr;
  // An order is handled in two phases. The first Update passes the position on and clears it;
  // later ones find it empty and wait for the movement to stop. Returning here keeps the stop test
  // from running in the same frame as the request.
  if (orderPosition) {
    if (movement != nullptr) movement->MoveTo(*orderPosition);
    orderPosition.reset();
    return;
  }
  if (movement == nullptr || movement->IsMovingStopped()) state = EntityState::Idle;
}

void EntityBaseStateMachine::LookAtPosition() {
  const BattleEntity* self = entity.Get();
  EntityMovement* movement = self != nullptr ? self->Movement() : nullptr;
  // The turn may already be under way when battle begins, so it is stopped before the order is
  // dropped.
  if (EntityInBattle) {
    if (movement != nullptr) movement->StopLooking();
    orderPosition.reset();
    state = EntityState::Idle;
    return;
  }
  // Works in the same two phases as GoToPosition, but waits for the rotation to finish.
  if (orderPosition) {
    if (movement != nullptr) movement->LookTo(*orderPosition);
    orderPosition.reset();
    return;
  }
  if (movement == nullptr || movement->IsLookRotationStopped()) state = EntityState::Idle;
}

void EntityBaseStateMachine::StopLooking() {
  const BattleEntity* self = entity.Get();
  if (self == nullptr) return;
  if (EntityMovement* movement = self->Movement()) movement->StopLooking();
}

}  // namespace Game::Battle::ViewController
