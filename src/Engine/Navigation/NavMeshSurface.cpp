/*
 * Answers whether a point lies on one of the object's rectangles, and keeps the surface listed in
 * the application's NavMesh while it is enabled. The registered flag pairs each Add with one
 * Remove, whether by OnDisable or by the destructor.
 */
#include "Engine/Navigation/NavMeshSurface.h"

#include <algorithm>

#include "Engine/Application.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Object/Transform.h"

namespace Engine {

namespace {
// A point authored on the edge of a rectangle counts as inside it.
constexpr float EdgeTolerance = 1e-4f;
}  // namespace

NavMeshSurface::~NavMeshSurface() {
  if (registered) GetApplication().Navigation().Remove(*this);
}

bool NavMeshSurface::Contains(const glm::vec3& point) const {
  const glm::vec3 origin = GetTransform().Position();
  for (const WalkableArea& area : areas) {
    // The corners may come in either order: x of 10 and -10 still spans -10 to 10. The y of a
    // corner is measured along world z.
    const float minX = origin.x + std::min(area.Min.x, area.Max.x) - EdgeTolerance;
    const float maxX = origin.x + std::max(area.Min.x, area.Max.x) + EdgeTolerance;
    const float minZ = origin.z + std::min(area.Min.y, area.Max.y) - EdgeTolerance;
    const float maxZ = origin.z + std::max(area.Min.y, area.Max.y) + EdgeTolerance;
    if (point.x >= minX && point.x <= maxX && point.z >= minZ && point.z <= maxZ) return true;
  }
  return false;
}

void NavMeshSurface::OnEnable() {
  if (registered) return;
  GetApplication().Navigation().Add(*this);
  registered = true;
}

void NavMeshSurface::OnDisable() {
  if (!registered) return;
  GetApplication().Navigation().Remove(*this);
  registered = false;
}

}  // namespace Engine
