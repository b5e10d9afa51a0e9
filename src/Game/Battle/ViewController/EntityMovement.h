#pragma once
// EntityMovement: walks an entity with its navigation agent and turns it towards a look
// request.
//
// 1. Awake: finds the agent on the object, switches it off and remembers its authored
//    avoidance mode, then sets it to none: a unit standing on the grid pushes nobody.
// 2. MoveTo switches the agent on, restores the avoidance mode and sets the destination.
// 3. Each physics step: at 0 hit points the path is dropped and nothing else happens.
//    Otherwise a pending look request turns the forward vector towards it by at most the
//    agent's angular speed (degrees per second) times the step, and the animator's "Velocity"
//    is set to the agent's speed over its top speed (0 for a top speed of 0).
// 4. The look request is done once the new forward, as a unit vector, is within 0.001 of the
//    wanted direction's on x and on z.
// GrabToDrag switches the agent off while the player carries the unit; PutBack on again.

#include <glm/vec3.hpp>
#include <optional>

#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Game/Battle/Data/BattleEntityInfo.h"

namespace Game::Battle::ViewController {

class BattleEntity;

class EntityMovement : public Engine::Component {
 public:
  static constexpr float LookDoneThreshold = 0.001f;

  void Init(const Data::BattleEntityInfo& info);
  void MoveTo(const glm::vec3& targetPosition);
  void StopMoving();
  bool IsMovingStopped() const;
  void LookTo(const glm::vec3& position) { lookToDirection = position; }
  void StopLooking() { lookToDirection.reset(); }
  bool IsLookRotationStopped() const { return !lookToDirection.has_value(); }
  void GrabToDrag();
  void PutBack();
  void LookToDirection(const glm::vec3& direction, float deltaTime);

  Engine::NavMeshAgent* Agent() const { return navMeshAgent.Get(); }
  const std::optional<glm::vec3>& LookRequest() const { return lookToDirection; }

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  void SwitchAgentOn();

  Engine::Ref<BattleEntity> entity;
  Engine::Ref<Engine::NavMeshAgent> navMeshAgent;
  std::optional<glm::vec3> lookToDirection;
  Engine::ObstacleAvoidanceType cachedObstacleAvoidanceType = Engine::ObstacleAvoidanceType::None;
};

}  // namespace Game::Battle::ViewController
