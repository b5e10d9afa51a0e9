#pragma once
// Walks its object over the ground plane (y up, at the object's own height) towards a
// destination. The application's NavMesh moves every enabled agent once per fixed step,
// after FixedUpdate (see NavMesh.h); time scale 0 therefore freezes agents.
//
// Per step: the speed approaches `speed` at `acceleration` (m/s²) and, with autoBraking,
// slows down so as to stop exactly `stoppingDistance` short of the destination; the
// object's forward turns towards the direction of travel at up to `angularSpeed` degrees per
// second (with updateRotation). Arriving (within stoppingDistance) clears the path and sets
// the velocity to zero. isStopped holds the agent where it is, path kept.
//
// Avoidance: after all agents moved, any two agents that both avoid (avoidance type other
// than None) and overlap (closer than the sum of their radii) are pushed apart along the
// line between them, by the share of the overlap their quality gives (Low 1/4, Medium 1/2,
// Good 3/4, High all of it; two qualities average). An agent with None neither pushes nor is
// pushed. Agents do not plan around each other; they only keep apart.
//
// Disabling the agent (or its object) drops its path; while disabled the transform can be
// moved freely, and the agent walks on from wherever it is enabled again.

#include <array>
#include <glm/vec3.hpp>
#include <string_view>
#include <tuple>

#include "Engine/Object/Component.h"
#include "Engine/Serialization/FieldJson.h"

namespace Engine {

enum class ObstacleAvoidanceType { None, LowQuality, MediumQuality, GoodQuality, HighQuality };

constexpr auto EnumEntries(ObstacleAvoidanceType) {
  return std::array{EnumEntry{"None", ObstacleAvoidanceType::None},
                    EnumEntry{"LowQuality", ObstacleAvoidanceType::LowQuality},
                    EnumEntry{"MediumQuality", ObstacleAvoidanceType::MediumQuality},
                    EnumEntry{"GoodQuality", ObstacleAvoidanceType::GoodQuality},
                    EnumEntry{"HighQuality", ObstacleAvoidanceType::HighQuality}};
}

enum class NavMeshPathStatus { PathComplete, PathInvalid };

class NavMeshAgent final : public Component {
 public:
  ~NavMeshAgent() override;

  static constexpr auto Fields() {
    return std::tuple{Field("speed", &NavMeshAgent::speed),
                      Field("angularSpeed", &NavMeshAgent::angularSpeed),
                      Field("acceleration", &NavMeshAgent::acceleration),
                      Field("stoppingDistance", &NavMeshAgent::stoppingDistance),
                      Field("autoBraking", &NavMeshAgent::autoBraking),
                      Field("radius", &NavMeshAgent::radius),
                      Field("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType),
                      Field("updateRotation", &NavMeshAgent::updateRotation)};
  }

  // Starts walking towards point (its height is taken as the agent's). False, with no path,
  // when the point is off the walkable ground; false (and a logged error) when the agent is
  // not active and enabled.
  bool SetDestination(const glm::vec3& point);
  // Drops the path; the agent stands still.
  void ResetPath();
  // Places the agent at position at once, dropping its path.
  void Warp(const glm::vec3& position);

  bool HasPath() const { return hasPath; }
  // Paths are straight lines, found at once.
  bool PathPending() const { return false; }
  NavMeshPathStatus PathStatus() const { return pathStatus; }
  // The last destination set (at the agent's height).
  const glm::vec3& Destination() const { return destination; }
  // Distance along the path to the destination; 0 without a path.
  float RemainingDistance() const;
  // World velocity of the last step (zero while standing).
  const glm::vec3& Velocity() const { return velocity; }
  bool IsOnNavMesh() const;

  bool IsStopped() const { return isStopped; }
  void SetIsStopped(bool value);

  float Speed() const { return speed; }
  void SetSpeed(float value) { speed = value; }
  float AngularSpeed() const { return angularSpeed; }
  void SetAngularSpeed(float degreesPerSecond) { angularSpeed = degreesPerSecond; }
  float Acceleration() const { return acceleration; }
  void SetAcceleration(float value) { acceleration = value; }
  float StoppingDistance() const { return stoppingDistance; }
  void SetStoppingDistance(float value) { stoppingDistance = value; }
  bool AutoBraking() const { return autoBraking; }
  void SetAutoBraking(bool value) { autoBraking = value; }
  float Radius() const { return radius; }
  void SetRadius(float value) { radius = value; }
  ObstacleAvoidanceType GetObstacleAvoidanceType() const { return obstacleAvoidanceType; }
  void SetObstacleAvoidanceType(ObstacleAvoidanceType value) { obstacleAvoidanceType = value; }
  bool UpdateRotation() const { return updateRotation; }
  void SetUpdateRotation(bool value) { updateRotation = value; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMesh;

  // One fixed step of walking.
  void Move(float deltaTime);
  void Arrive();
  void TurnTowards(const glm::vec3& direction, float deltaTime);
  // Share of an overlap this agent resolves (0 for None).
  float AvoidanceStrength() const;

  float speed = 3.5f;
  float angularSpeed = 120;
  float acceleration = 8;
  float stoppingDistance = 0;
  bool autoBraking = true;
  float radius = 0.5f;
  ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQuality;
  bool updateRotation = true;

  glm::vec3 destination{0.0f};
  glm::vec3 velocity{0.0f};
  NavMeshPathStatus pathStatus = NavMeshPathStatus::PathComplete;
  bool hasPath = false;
  bool isStopped = false;
  bool registered = false;
};

}  // namespace Engine
