/*
 * Checks the vector helpers against results worked out by hand. A table drives the rotation, which
 * turns a 2D vector toward a target and changes its length by two separate limits; single
 * expectations cover division, replacing one component and Manhattan distance. Expected directions
 * are built from degrees, while the rotation itself takes radians.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Quillfern/Helpers/Extensions/ExtensionsVector.h"

namespace {

using Quillfern::Helpers::Extensions::ExtensionsVector;

constexpr float Pi = std::numbers::pi_v<float>;

// Builds a vector from an angle and a length, so the table can state directions in degrees:
// Polar(45, 1.5) is about (1.06, 1.06).
glm::vec2 Polar(float degrees, float length) {
  const float radians = degrees * Pi / 180;
  return {std::cos(radians) * length, std::sin(radians) * length};
}

TEST(ExtensionsVector, RotateTowardsTurnsTheShortWayAndNeverOvershoots) {
  struct Case {
    const char* Name;
    glm::vec2 From, Target;
    float MaxDegrees, MaxMagnitude;
    glm::vec2 Expected;
  };
  // In the first row the target is 90 degrees away and 2 longer, so limits of 45 degrees and 0.5
  // give half the turn and length 1.5. From 170 to -170 degrees the short way is 20 degrees
  // through 180, so a step of 10 ends at 180.
  const Case cases[] = {
      {"a step of each", {1, 0}, {0, 3}, 45, 0.5f, Polar(45, 1.5f)},
      {"reaches the target", {1, 0}, {0, 3}, 180, 10, {0, 3}},
      {"across the back, not the long way", Polar(170, 1), Polar(-170, 1), 10, 0, Polar(180, 1)},
      {"clockwise", Polar(30, 2), Polar(-60, 2), 30, 0, Polar(0, 2)},
      {"shrinks", {4, 0}, {1, 0}, 0, 1, {3, 0}},
      {"from nothing", {0, 0}, {0, 2}, 90, 1, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const glm::vec2 turned = ExtensionsVector::RotateTowards(c.From, c.Target, c.MaxDegrees * Pi / 180, c.MaxMagnitude);
    EXPECT_NEAR(turned.x, c.Expected.x, 1e-5f);
    EXPECT_NEAR(turned.y, c.Expected.y, 1e-5f);
  }
}

TEST(ExtensionsVector, ComponentOperations) {
  EXPECT_EQ(ExtensionsVector::Div(glm::vec3(6, 8, 1), glm::vec3(3, 2, 4)), glm::vec3(2, 4, 0.25f));
  // Integer divisors still give a fractional quotient: 1 / 4 is 0.25, not 0.
  EXPECT_EQ(ExtensionsVector::Div(glm::vec3(6, 8, 1), glm::ivec3(3, 2, 4)), glm::vec3(2, 4, 0.25f));
  EXPECT_EQ(ExtensionsVector::SubY(glm::vec3(1, 2, 3), 9), glm::vec3(1, 9, 3));
  EXPECT_EQ(ExtensionsVector::SubX(glm::vec2(1, 2), 9), glm::vec2(9, 2));
  EXPECT_EQ(ExtensionsVector::SubA(Engine::Color(0.1f, 0.2f, 0.3f, 1), 0.5f), Engine::Color(0.1f, 0.2f, 0.3f, 0.5f));
  EXPECT_EQ(ExtensionsVector::GetManhattanDistance(glm::vec3(1, 2, 3), glm::vec3(4, 0, 3)), 5.0f);
  EXPECT_EQ(ExtensionsVector::GetManhattanDistance(glm::ivec2(-1, 2), glm::ivec2(2, -2)), 7);
  // Alpha counts as a fourth component: 1 + 0 + 0.5 + 0.5 = 2.
  EXPECT_FLOAT_EQ(ExtensionsVector::GetManhattanDistance(Engine::Color(1, 0, 0, 1), Engine::Color(0, 0, 0.5f, 0.5f)),
                  2.0f);
}

}  // namespace
