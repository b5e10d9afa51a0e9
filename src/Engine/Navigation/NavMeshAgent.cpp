/*
 * Walks one agent in a straight line over x and z. SetDestination stores the goal and raises
 * hasPath; Move, run by the NavMesh for each registered agent, then adjusts the speed, steps and
 * turns the transform, and drops the path on arrival. The length of velocity is the speed carried
 * into the next step, so whatever zeroes it makes an accelerating agent start from rest.
 */
#include "Engine/Navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "Engine/Application.h"
#include "Engine/Log/Logger.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Object/Transform.h"

namespace Engine {

namespace {
// Closer than this to its stopping point an agent has arrived.
constexpr float ArrivalTolerance = 1e-4f;
}  // namespace

NavMeshAgent::~NavMeshAgent() {
  // The NavMesh keeps a raw pointer, so an agent destroyed while registered must take itself out
  // of the list.
  if (registered) GetApplication().Navigation().Remove(*this);
}

void NavMeshAgent::OnEnable() {
  if (registered) return;
  GetApplication().Navigation().Add(*this);
  registered = true;
}

void NavMeshAgent::OnDisable() {
  if (registered) GetApplication().Navigation().Remove(*this);
  registered = false;
  // isStopped is not reset here: an agent held before it was disabled is still held once enabled
  // again.
  hasPath = false;
  velocity = glm::vec3(0.0f);
}

bool NavMeshAgent::SetDestination(const glm::vec3& point) {
  if (!IsActiveAndEnabled()) {
    GetLogger().LogError("SetDestination needs an active and enabled NavMeshAgent (on \"" + GetName() + "\")", this);
    return false;
  }
  if (!GetApplication().Navigation().IsWalkable(point)) {
    // A refused point also ends the walk already under way.
    hasPath = false;
    pathStatus = NavMeshPathStatus::PathInvalid;
    velocity = glm::vec3(0.0f);
    return false;
  }
  destination = glm::vec3(point.x, GetTransform().Position().y, point.z);
  hasPath = true;
  pathStatus = NavMeshPathStatus::PathComplete;
  return true;
}

void NavMeshAgent::ResetPath() {
  hasPath = false;
  velocity = glm::vec3(0.0f);
}

void NavMeshAgent::Warp(const glm::vec3& position) {
  GetTransform().SetPosition(position);
  ResetPath();
}

float NavMeshAgent::RemainingDistance() const {
  if (!hasPath) return 0;
  const glm::vec3 position = GetTransform().Position();
  return glm::length(glm::vec2(destination.x - position.x, destination.z - position.z));
}

bool NavMeshAgent::IsOnNavMesh() const {
  return IsActiveAndEnabled() && GetApplication().Navigation().IsWalkable(GetTransform().Position());
}

void NavMeshAgent::SetIsStopped(bool value) {
  isStopped = value;
  if (value) velocity = glm::vec3(0.0f);
}

float NavMeshAgent::AvoidanceStrength() const {
  switch (obstacleAvoidanceType) {
    case ObstacleAvoidanceType::None:
      return 0;
    case ObstacleAvoidanceType::LowQuality:
      return 0.25f;
    case ObstacleAvoidanceType::MediumQuality:
      return 0.5f;
    case ObstacleAvoidanceType::GoodQuality:
      return 0.75f;
    case ObstacleAvoidanceType::HighQuality:
      return 1;
  }
  return 0;
}

void NavMeshAgent::Arrive() {
  hasPath = false;
  velocity = glm::vec3(0.0f);
}

void NavMeshAgent::Move(float deltaTime) {
  if (!hasPath || isStopped) {
    velocity = glm::vec3(0.0f);
    return;
  }
  Transform& transform = GetTransform();
  const glm::vec3 position = transform.Position();
  const glm::vec3 toTarget(destination.x - position.x, 0, destination.z - position.z);
  const float distance = glm::length(toTarget);
  // Measured to the stopping point: 5 away with stoppingDistance 2 leaves 3. Inside that distance
  // it is negative and the agent arrives without moving. Passing the test below also keeps
  // distance above zero for the division.
  const float toGo = distance - std::max(0.0f, stoppingDistance);
  if (toGo <= ArrivalTolerance) {
    Arrive();
    return;
  }
  const glm::vec3 direction = toTarget / distance;
  // With the default speed 3.5 and acceleration 8, the braking limit sqrt(16 * toGo) takes over
  // once toGo falls below about 0.77.
  float desired = std::max(0.0f, speed);
  // The fastest speed from which the agent can still stop in time.
  if (autoBraking && acceleration > 0) desired = std::min(desired, std::sqrt(2 * acceleration * toGo));
  float current = glm::length(velocity);
  if (acceleration > 0) {
    const float change = acceleration * deltaTime;
    // Approaches desired without passing it; at acceleration 8, a step of 0.02 s changes the speed
    // by at most 0.16.
    current = current < desired ? std::min(desired, current + change) : std::max(desired, current - change);
  } else {
    current = desired;
  }
  float step = current * deltaTime;
  const bool arrives = step >= toGo - ArrivalTolerance;
  // Lands exactly on the stopping point instead of overshooting it.
  if (arrives) step = toGo;
  transform.SetPosition(position + direction * step);
  velocity = direction * current;
  if (updateRotation && current > 0) TurnTowards(direction, deltaTime);
  if (arrives) Arrive();
}

void NavMeshAgent::TurnTowards(const glm::vec3& direction, float deltaTime) {
  Transform& transform = GetTransform();
  const glm::vec3 forward = transform.Forward();
  // A forward that points almost straight up or down has no usable heading, so yaw 0 stands in.
  const float currentYaw = std::abs(forward.x) + std::abs(forward.z) > 1e-6f ? std::atan2(forward.x, forward.z) : 0.0f;
  const float targetYaw = std::atan2(direction.x, direction.z);
  constexpr auto Pi = std::numbers::pi_v<float>;
  // Wraps the difference to the shorter way round: from 170 to -170 degrees it is 20, not -340.
  float turn = std::remainder(targetYaw - currentYaw, 2 * Pi);
  const float maximum = std::max(0.0f, angularSpeed) * (Pi / 180) * deltaTime;
  turn = std::clamp(turn, -maximum, maximum);
  // Built from yaw alone, so any pitch or roll the object had is lost.
  transform.SetRotation(glm::angleAxis(currentYaw + turn, glm::vec3(0, 1, 0)));
}

}  // namespace Engine
