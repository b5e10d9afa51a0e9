#include "Game/Battle/ViewController/EntityMovement.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "Engine/Time/Time.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EntityAnimatorViewController.h"
#include "Game/Battle/ViewController/EntityHitPoints.h"

namespace Game::Battle::ViewController {

void EntityMovement::Awake() {
  entity = GetComponent<BattleEntity>();
  navMeshAgent = GetComponent<Engine::NavMeshAgent>();
  if (Engine::NavMeshAgent* agent = navMeshAgent.Get()) {
    agent->SetEnabled(false);
    cachedObstacleAvoidanceType = agent->GetObstacleAvoidanceType();
    agent->SetObstacleAvoidanceType(Engine::ObstacleAvoidanceType::None);
  }
}

void EntityMovement::Init(const Data::BattleEntityInfo& info) {
  if (Engine::NavMeshAgent* agent = navMeshAgent.Get()) agent->SetSpeed(info.Speed);
}

void EntityMovement::SwitchAgentOn() {
  Engine::NavMeshAgent* agent = navMeshAgent.Get();
  if (agent == nullptr) return;
  if (!agent->IsEnabled()) agent->SetEnabled(true);
  agent->SetObstacleAvoidanceType(cachedObstacleAvoidanceType);
}

void EntityMovement::MoveTo(const glm::vec3& targetPosition) {
  Engine::NavMeshAgent* agent = navMeshAgent.Get();
  if (agent == nullptr) return;
  SwitchAgentOn();
  if (agent->IsActiveAndEnabled()) agent->SetDestination(targetPosition);
}

void EntityMovement::StopMoving() {
  if (Engine::NavMeshAgent* agent = navMeshAgent.Get()) agent->ResetPath();
}

bool EntityMovement::IsMovingStopped() const {
  const Engine::NavMeshAgent* agent = navMeshAgent.Get();
  return agent == nullptr || !agent->HasPath();
}

void EntityMovement::GrabToDrag() {
  if (Engine::NavMeshAgent* agent = navMeshAgent.Get()) agent->SetEnabled(false);
}

void EntityMovement::PutBack() {
  if (Engine::NavMeshAgent* agent = navMeshAgent.Get()) agent->SetEnabled(true);
}

void EntityMovement::FixedUpdate() {
  const BattleEntity* self = entity.Get();
  const EntityHitPoints* hitPoints = self != nullptr ? self->HitPoints() : nullptr;
  Engine::NavMeshAgent* agent = navMeshAgent.Get();
  if (hitPoints != nullptr && hitPoints->IsDead()) {
    if (agent != nullptr) agent->ResetPath();
    return;
  }
  if (lookToDirection) {
    LookToDirection(*lookToDirection - GetTransform().Position(), GetTime().FixedDeltaTime());
  }
  if (agent == nullptr || self == nullptr) return;
  if (EntityAnimatorViewController* animator = self->AnimatorViewController()) {
    const float topSpeed = agent->Speed();
    animator->SetVelocity(topSpeed > 0 ? glm::length(agent->Velocity()) / topSpeed : 0.0f);
  }
}

void EntityMovement::LookToDirection(const glm::vec3& direction, float deltaTime) {
  const float angularSpeed = navMeshAgent.Get() != nullptr ? navMeshAgent->AngularSpeed() : 0.0f;
  const float maxRadians = angularSpeed * glm::pi<float>() / 180.0f * deltaTime;
  const glm::vec3 forward = GetTransform().Forward();
  const float forwardLength = glm::length(forward);
  const float directionLength = glm::length(direction);
  glm::vec3 turned = forward;
  bool turnedNow = false;
  if (directionLength > 0 && forwardLength > 0) {
    // Rotate forward towards direction by at most maxRadians, keeping forward's length.
    const glm::vec3 from = forward / forwardLength;
    const glm::vec3 to = direction / directionLength;
    const float cosine = std::clamp(glm::dot(from, to), -1.0f, 1.0f);
    // The arc cosine of every float below 1 is above 3e-4, so "facing" (an angle under 1e-6)
    // is a cosine of exactly 1 and needs no arc cosine.
    const float angle = cosine >= 1.0f ? 0.0f : std::acos(cosine);
    if (angle < 1e-6f) {
      // Facing it already (a fighter keeps looking at its target every step): the rotation
      // stays as it is.
      turned = forward;
    } else if (angle <= maxRadians) {
      turned = to * forwardLength;
    } else {
      glm::vec3 axis = glm::cross(from, to);
      if (glm::length(axis) < 1e-6f) {
        // Opposite directions: turn about the up axis (or any axis normal to forward).
        axis = std::abs(from.y) < 0.999f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        axis = glm::normalize(axis - from * glm::dot(axis, from));
      } else {
        axis = glm::normalize(axis);
      }
      // Rodrigues' rotation of from about axis by maxRadians.
      const float c = std::cos(maxRadians);
      const float s = std::sin(maxRadians);
      const glm::vec3 rotated = from * c + glm::cross(axis, from) * s + axis * glm::dot(axis, from) * (1 - c);
      turned = rotated * forwardLength;
    }
    if (turned != forward) {
      GetTransform().LookAt(GetTransform().Position() + turned);
      turnedNow = true;
    }
  }
  // Done once the facing matches the wanted direction on the ground plane, compared as unit
  // vectors and in absolute terms (a signed test of the raw direction would end most turns
  // at once); a zero direction has nothing to turn to.
  if (directionLength <= 0) {
    lookToDirection.reset();
    return;
  }
  const glm::vec3 wanted = direction / directionLength;
  // Unturned, the facing is the forward read above.
  const glm::vec3 facing = glm::normalize(turnedNow ? GetTransform().Forward() : forward);
  if (std::abs(wanted.x - facing.x) < LookDoneThreshold && std::abs(wanted.z - facing.z) < LookDoneThreshold) {
    lookToDirection.reset();
  }
}

}  // namespace Game::Battle::ViewController
