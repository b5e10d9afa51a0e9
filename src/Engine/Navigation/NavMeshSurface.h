#pragma once
// Walkable ground authored in a scene: rectangles on the ground plane (x and z), placed
// relative to the object's position (its rotation and scale are ignored). Every enabled
// surface adds its rectangles to the application's NavMesh; with none, all ground is walkable.
//
//   {"type": "NavMeshSurface", "areas": [{"min": [-10, -5], "max": [10, 5]}]}

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <tuple>
#include <vector>

#include "Engine/Object/Component.h"
#include "Engine/Serialization/FieldJson.h"

namespace Engine {

struct WalkableArea {
  glm::vec2 Min{0.0f};  // x, z
  glm::vec2 Max{0.0f};

  static constexpr auto Fields() {
    return std::tuple{Field("min", &WalkableArea::Min), Field("max", &WalkableArea::Max)};
  }
};

class NavMeshSurface final : public Component {
 public:
  ~NavMeshSurface() override;

  static constexpr auto Fields() { return std::tuple{Field("areas", &NavMeshSurface::areas)}; }

  std::span<const WalkableArea> Areas() const { return areas; }
  void SetAreas(std::vector<WalkableArea> value) { areas = std::move(value); }
  bool Contains(const glm::vec3& point) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<WalkableArea> areas;
  bool registered = false;
};

}  // namespace Engine
