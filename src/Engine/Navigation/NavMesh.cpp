#include "Engine/Navigation/NavMesh.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "Engine/Application.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Object/Transform.h"

namespace Engine {

NavMesh::NavMesh(Application& application) : app(application) {}

bool NavMesh::HasWalkableArea() const {
  return std::any_of(surfaces.begin(), surfaces.end(),
                     [](const NavMeshSurface* surface) { return !surface->Areas().empty(); });
}

bool NavMesh::IsWalkable(const glm::vec3& point) const {
  if (!HasWalkableArea()) return true;
  return std::any_of(surfaces.begin(), surfaces.end(),
                     [&point](const NavMeshSurface* surface) { return surface->Contains(point); });
}

void NavMesh::FixedStep() { Step(app.GetTime().FixedDeltaTime()); }

void NavMesh::Step(float deltaTime) {
  if (!(deltaTime > 0)) return;
  // Moving calls no game code, so the list cannot change while it is walked.
  for (NavMeshAgent* agent : agents) agent->Move(deltaTime);
  Separate();
}

void NavMesh::Separate() {
  const std::size_t count = agents.size();
  if (count < 2) return;
  // Both were reserved when the agents joined, so this allocates nothing.
  positions.resize(count);
  pushes.assign(count, glm::vec2(0.0f));
  for (std::size_t i = 0; i < count; ++i) positions[i] = agents[i]->GetTransform().Position();
  // Every push is worked out from the positions before any is applied, so the result does
  // not depend on which pair comes first.
  for (std::size_t i = 0; i < count; ++i) {
    const float strengthI = agents[i]->AvoidanceStrength();
    if (strengthI <= 0) continue;
    for (std::size_t j = i + 1; j < count; ++j) {
      const float strengthJ = agents[j]->AvoidanceStrength();
      if (strengthJ <= 0) continue;
      const glm::vec2 between(positions[j].x - positions[i].x, positions[j].z - positions[i].z);
      const float distance = glm::length(between);
      const float reach = std::max(0.0f, agents[i]->Radius()) + std::max(0.0f, agents[j]->Radius());
      if (distance >= reach) continue;
      // Agents on the same spot part along x, the later one to +x.
      const glm::vec2 normal = distance > 1e-6f ? between / distance : glm::vec2(1, 0);
      const float half = (reach - distance) * (strengthI + strengthJ) * 0.25f;
      pushes[i] -= normal * half;
      pushes[j] += normal * half;
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (pushes[i].x == 0 && pushes[i].y == 0) continue;
    agents[i]->GetTransform().SetPosition(positions[i] + glm::vec3(pushes[i].x, 0, pushes[i].y));
  }
}

void NavMesh::Add(NavMeshAgent& agent) {
  agents.push_back(&agent);
  positions.reserve(agents.size());
  pushes.reserve(agents.size());
}

void NavMesh::Remove(NavMeshAgent& agent) { std::erase(agents, &agent); }

void NavMesh::Add(NavMeshSurface& surface) { surfaces.push_back(&surface); }

void NavMesh::Remove(NavMeshSurface& surface) { std::erase(surfaces, &surface); }

}  // namespace Engine
