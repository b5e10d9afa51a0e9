/*
 * Moves 2D vectors toward a target in bounded steps and sums absolute component differences for
 * vectors and colours. RotateTowards splits a vector into angle and length, steps each separately
 * with the same clamped helper, then rebuilds the vector from the two.
 */
#include "Quillfern/Helpers/Extensions/ExtensionsVector.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace Quillfern::Helpers::Extensions {

namespace {

float MoveTowards(float current, float target, float maxDelta) {
  const float difference = target - current;
  // Returning target itself makes repeated steps land on it exactly instead of swinging around it.
  if (std::abs(difference) <= maxDelta) return target;
  return current + (difference > 0 ? maxDelta : -maxDelta);
}

}  // namespace

glm::vec2 ExtensionsVector::RotateTowards(glm::vec2 v, glm::vec2 target, float maxRadiansDelta,
                                          float maxMagnitudeDelta) {
  constexpr float pi = std::numbers::pi_v<float>;
  const float from = std::atan2(v.y, v.x);
  float turn = std::atan2(target.y, target.x) - from;
  // Both angles lie in [-pi, pi], so their difference can approach a full circle. From 170 to -170
  // degrees it is -340, which becomes a turn of +20.
  if (turn > pi) turn -= 2 * pi;
  if (turn < -pi) turn += 2 * pi;
  // The goal is from + turn, not the target's raw angle, which could send the step the long way
  // round.
  const float angle = MoveTowards(from, from + turn, maxRadiansDelta);
  const float length = MoveTowards(std::hypot(v.x, v.y), std::hypot(target.x, target.y), maxMagnitudeDelta);
  return {std::cos(angle) * length, std::sin(angle) * length};
}

float ExtensionsVector::GetManhattanDistance(glm::vec2 a, glm::vec2 b) {
  return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

float ExtensionsVector::GetManhattanDistance(glm::vec3 a, glm::vec3 b) {
  return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z);
}

int ExtensionsVector::GetManhattanDistance(glm::ivec2 a, glm::ivec2 b) {
  return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

int ExtensionsVector::GetManhattanDistance(glm::ivec3 a, glm::ivec3 b) {
  return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z);
}

// Alpha weighs as much as each colour channel.
float ExtensionsVector::GetManhattanDistance(Engine::Color a, Engine::Color b) {
  return std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B) + std::abs(a.A - b.A);
}

}  // namespace Quillfern::Helpers::Extensions
