#pragma once
// A half line: an origin and a unit direction. Cameras make them from screen points; ray casts
// walk them.

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace Engine {

struct Ray {
  glm::vec3 Origin{0.0f};
  glm::vec3 Direction{0.0f, 0.0f, 1.0f};

  Ray() = default;
  // The direction is normalised; a zero direction is kept as forward (+Z).
  Ray(const glm::vec3& origin, const glm::vec3& direction) : Origin(origin) {
    const float length = glm::length(direction);
    Direction = length > 0.0f ? direction / length : glm::vec3(0.0f, 0.0f, 1.0f);
  }

  glm::vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

}  // namespace Engine
