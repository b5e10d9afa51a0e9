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
  // All three were reserved when the agents joined, so this allocates nothing.
  positions.resize(count);
  pushes.assign(count, glm::vec2(0.0f));
  avoiders.clear();
  for (std::size_t i = 0; i < count; ++i) {
    positions[i] = agents[i]->GetTransform().Position();
    const float strength = agents[i]->AvoidanceStrength();
    if (strength > 0) {
      avoiders.push_back({i, {positions[i].x, positions[i].z}, strength, std::max(0.0f, agents[i]->Radius())});
    }
  }
  // Every push is worked out from the positions before any is applied, so the result does
  // not depend on which pair comes first. A sweep along x finds the pairs that may touch
  // without testing every pair; they are then applied in the order of the plain loop over
  // (first, second) pairs, so each push sums the same terms in the same order.
  const std::size_t avoiding = avoiders.size();
  float widest = 0;
  for (std::size_t a = 0; a < avoiding; ++a) widest = std::max(widest, avoiders[a].Radius);
  // The order by x (ties by index) is a total order, so whatever order the list starts from
  // it sorts to the same one. Agents move little between steps: last step's order is nearly
  // sorted already, and an insertion sort finishes it in about one pass.
  if (byX.size() != avoiding) {
    byX.resize(avoiding);
    for (std::size_t a = 0; a < avoiding; ++a) byX[a] = static_cast<std::uint32_t>(a);
  }
  const auto before = [this](std::uint32_t a, std::uint32_t b) {
    return avoiders[a].At.x < avoiders[b].At.x || (avoiders[a].At.x == avoiders[b].At.x && a < b);
  };
  for (std::size_t i = 1; i < avoiding; ++i) {
    const std::uint32_t moving = byX[i];
    std::size_t j = i;
    for (; j > 0 && before(moving, byX[j - 1]); --j) byX[j] = byX[j - 1];
    byX[j] = moving;
  }
  overlaps.clear();
  for (std::size_t p = 0; p < avoiding; ++p) {
    const Avoider& left = avoiders[byX[p]];
    // Past this gap on x no partner can reach (with room for rounding).
    const float gap = (left.Radius + widest) * 1.0001f + 1e-6f;
    for (std::size_t q = p + 1; q < avoiding; ++q) {
      const Avoider& right = avoiders[byX[q]];
      if (right.At.x - left.At.x > gap) break;
      const glm::vec2 between = right.At - left.At;
      const float reach = left.Radius + right.Radius;
      if (glm::dot(between, between) > reach * reach * 1.0001f + 1e-12f) continue;
      overlaps.emplace_back(std::min(byX[p], byX[q]), std::max(byX[p], byX[q]));
    }
  }
  // Into the order of the plain pair loop: counted out by the first index, then each
  // agent's few partners sorted.
  firsts.assign(avoiding + 1, 0);
  for (const auto& pair : overlaps) ++firsts[pair.first + 1];
  for (std::size_t a = 0; a < avoiding; ++a) firsts[a + 1] += firsts[a];
  pairOrder.resize(overlaps.size());
  for (const auto& pair : overlaps) pairOrder[firsts[pair.first]++] = pair;
  for (std::size_t i = 1; i < pairOrder.size(); ++i) {
    const auto moving = pairOrder[i];
    std::size_t j = i;
    for (; j > 0 && moving < pairOrder[j - 1]; --j) pairOrder[j] = pairOrder[j - 1];
    pairOrder[j] = moving;
  }
  for (const auto& [a, b] : pairOrder) {
    const Avoider& first = avoiders[a];
    const Avoider& second = avoiders[b];
    const glm::vec2 between = second.At - first.At;
    const float distance = glm::length(between);
    const float reach = first.Radius + second.Radius;
    if (distance >= reach) continue;
    // Agents on the same spot part along x, the later one to +x.
    const glm::vec2 normal = distance > 1e-6f ? between / distance : glm::vec2(1, 0);
    const float half = (reach - distance) * (first.Strength + second.Strength) * 0.25f;
    pushes[first.Agent] -= normal * half;
    pushes[second.Agent] += normal * half;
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
  avoiders.reserve(agents.size());
  byX.reserve(agents.size());
  // Touching pairs are a few per agent in a crowd; beyond that the list grows once.
  overlaps.reserve(agents.size() * 4);
  pairOrder.reserve(agents.size() * 4);
  firsts.reserve(agents.size() + 1);
}

void NavMesh::Remove(NavMeshAgent& agent) { std::erase(agents, &agent); }

void NavMesh::Add(NavMeshSurface& surface) { surfaces.push_back(&surface); }

void NavMesh::Remove(NavMeshSurface& surface) { std::erase(surfaces, &surface); }

}  // namespace Engine
