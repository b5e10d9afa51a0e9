#pragma once
// The navigation of one application: the walkable ground of the enabled NavMeshSurfaces and
// the enabled NavMeshAgents, which it moves once per fixed step.
//
// The ground is the horizontal plane through each agent (y up); paths are straight lines.
// Without any walkable rectangle everything is walkable. A destination outside every
// rectangle cannot be reached; the line to a reachable one is not checked against the holes
// between rectangles (figures walk between points on open ground).
//
// Each fixed step, after every component's FixedUpdate, the agents move in the order they
// were enabled, then agents that avoid push overlapping ones apart (see NavMeshAgent.h).
// Game code that reads an agent in FixedUpdate sees the previous step's movement.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace Engine {

class Application;
class NavMeshAgent;
class NavMeshSurface;

class NavMesh {
 public:
  explicit NavMesh(Application& application);
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // True when point (its x and z) lies on walkable ground.
  bool IsWalkable(const glm::vec3& point) const;
  // False while no enabled surface has a rectangle (everything is walkable then).
  bool HasWalkableArea() const;

  // Moves every agent by deltaTime seconds. The application's loop calls FixedStep (one
  // step of Time::FixedDeltaTime) after the components' FixedUpdate.
  void Step(float deltaTime);
  void FixedStep();

  std::size_t AgentCount() const { return agents.size(); }

 private:
  friend class NavMeshAgent;
  friend class NavMeshSurface;

  void Add(NavMeshAgent& agent);
  void Remove(NavMeshAgent& agent);
  void Add(NavMeshSurface& surface);
  void Remove(NavMeshSurface& surface);
  void Separate();

  Application& app;
  std::vector<NavMeshAgent*> agents;  // enabled agents, in the order they were enabled
  std::vector<NavMeshSurface*> surfaces;
  // Scratch for the separation pass: the agents that avoid, packed, so the pair loop reads
  // two small arrays instead of chasing every agent for every pair.
  struct Avoider {
    std::size_t Agent = 0;  // index into agents
    glm::vec2 At{0.0f};     // x and z
    float Strength = 0;
    float Radius = 0;
  };
  std::vector<Avoider> avoiders;
  std::vector<std::uint32_t> byX;  // avoiders by x, for the sweep that finds close pairs
  std::vector<std::pair<std::uint32_t, std::uint32_t>> overlaps;  // close pairs, lower index first
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairOrder;  // the same, in pair order
  std::vector<std::uint32_t> firsts;  // where each first index's pairs start in pairOrder
  std::vector<glm::vec3> positions;
  std::vector<glm::vec2> pushes;
};

}  // namespace Engine
