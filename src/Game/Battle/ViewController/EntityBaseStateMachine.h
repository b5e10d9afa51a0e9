#pragma once
// EntityBaseStateMachine: decides each frame what an entity does. Its subclass marks the side:
// UnitStateMachine for the player's units, EnemyStateMachine for the enemies.
//
// 1. Inject: the location's BattleEntityController (targets are searched through it).
// 2. Awake: Entity = the own BattleEntity; StartPosition = where the object stands.
// 3. Update, by state:
//    ChaseTarget      stop looking; try the ability; chase
//    AttackTarget     look at the target; try the ability; attack
//    LookAtPosition   turn to the ordered position
//    GoingToPosition  stop looking; walk to the ordered position
//    Idle (any other) stop looking; idle; then, still Idle and without a live target,
//                     IdleWithoutTarget() (units walk back to StartPosition unless dragged)
//    Idle takes the next queued order; without one, in battle, the nearest living opponent in
//    the battle area becomes the target and the entity chases it. Chasing walks until the
//    straight-line distance is within the attack distance, then attacks; attacking hits at the
//    attack rate and goes back to Idle once the target is at 0 hit points.
// 4. Orders (go to a position, look at a position) run first-in first-out. In battle each is
//    dropped in the first frame it is active, so enemies spawned mid-fight join at once.
//
// A target that dies stays the target while its object exists (its death animation): the
// chase goes on until the distance is reached and the first attack then returns to Idle.

#include <deque>
#include <glm/vec3.hpp>
#include <optional>

#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EntityState.h"
#include "Game/Battle/ViewController/EntityTargetType.h"

namespace Game::Battle::Controller {
class BattleEntityController;
}

namespace Game::Battle::ViewController {

class EntityBaseStateMachine : public Engine::Component {
 public:
  struct EntityOrders {
    EntityState State = EntityState::Idle;
    std::optional<glm::vec3> Position;
  };

  void Inject(Engine::DI::Resolver& resolver);
  // Without a scope (tests, tools).
  void SetBattleEntityController(Controller::BattleEntityController* controller) {
    battleEntityController = controller;
  }

  void PrepareForBattle() { EntityInBattle = true; }
  void GrabToDrag();
  void PutBack();
  void SetStartPosition(const glm::vec3& position) { StartPosition = position; }
  void ChangeTarget(BattleEntity* newTarget) { target = newTarget; }

  // Straight-line distance to the target (x, y and z); 0 without one.
  float DistanceToTarget() const;
  // The target's position; the own position without one.
  glm::vec3 TargetPosition() const;

  EntityState State() const { return state; }
  BattleEntity* Target() const { return target.Get(); }
  BattleEntity* Entity() const { return entity.Get(); }
  std::deque<EntityOrders>& Orders() { return orders; }
  const std::deque<EntityOrders>& Orders() const { return orders; }

  virtual EntityTargetType EntityAlliesTargetType() const = 0;
  virtual EntityTargetType EntityEnemiesTargetType() const = 0;

  glm::vec3 StartPosition{0.0f};
  bool EntityInBattle = false;
  bool EntityDragged = false;

 protected:
  void Awake() override;
  void Update() override;
  // Units walk back to their cell; enemies wait.
  virtual void IdleWithoutTarget() {}

  Controller::BattleEntityController* BattleEntities() const { return battleEntityController; }

 private:
  void Idle();
  void Chase();
  void Attack();
  void LookAtTarget();
  void TryUseAbility();
  void GoToPosition();
  void LookAtPosition();
  void StopLooking();

  EntityState state = EntityState::Idle;
  Controller::BattleEntityController* battleEntityController = nullptr;
  Engine::Ref<BattleEntity> entity;
  Engine::Ref<BattleEntity> target;
  std::optional<glm::vec3> orderPosition;
  std::deque<EntityOrders> orders;
};

}  // namespace Game::Battle::ViewController
