#pragma once
// Small vector and colour operations the UI and movement code share.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Math/Color.h"

namespace Quillfern::Helpers::Extensions {

struct ExtensionsVector {
  // Turns v's angle toward target's by at most maxRadiansDelta, the shorter way round, and
  // moves its length toward target's by at most maxMagnitudeDelta. Never overshoots.
  static glm::vec2 RotateTowards(glm::vec2 v, glm::vec2 target, float maxRadiansDelta, float maxMagnitudeDelta);

  // Component by component.
  static glm::vec3 Div(glm::vec3 a, glm::vec3 b) { return a / b; }
  static glm::vec3 Div(glm::vec3 a, glm::ivec3 b) { return a / glm::vec3(b); }

  // A copy with one component replaced.
  static glm::vec2 SubX(glm::vec2 v, float x) { return {x, v.y}; }
  static glm::vec2 SubY(glm::vec2 v, float y) { return {v.x, y}; }
  static glm::vec3 SubX(glm::vec3 v, float x) { return {x, v.y, v.z}; }
  static glm::vec3 SubY(glm::vec3 v, float y) { return {v.x, y, v.z}; }
  static glm::vec3 SubZ(glm::vec3 v, float z) { return {v.x, v.y, z}; }
  static Engine::Color SubA(Engine::Color color, float a) { return color.WithAlpha(a); }

  // Sum of the absolute component differences.
  static float GetManhattanDistance(glm::vec2 a, glm::vec2 b);
  static float GetManhattanDistance(glm::vec3 a, glm::vec3 b);
  static int GetManhattanDistance(glm::ivec2 a, glm::ivec2 b);
  static int GetManhattanDistance(glm::ivec3 a, glm::ivec3 b);
  static float GetManhattanDistance(Engine::Color a, Engine::Color b);
};

}  // namespace Quillfern::Helpers::Extensions
