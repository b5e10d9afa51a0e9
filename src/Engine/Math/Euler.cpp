/*
 * Converts Euler angles to quaternions and back, both ways using yaw * pitch * roll. A round trip
 * keeps the rotation but not always the angles: pitch 100 returns as 80, with yaw and roll turned
 * by 180.
 */
#include "Engine/Math/Euler.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

namespace {

float Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  // fmod keeps the sign: -90 becomes 270.
  if (wrapped < 0) wrapped += 360.0f;
  // fmod of a value a hair below 360 can come back as 360 after the addition.
  if (wrapped >= 360.0f) wrapped = 0.0f;
  return wrapped == 0.0f ? 0.0f : wrapped;  // no -0
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 radians = glm::radians(degrees);
  const glm::quat yaw = glm::angleAxis(radians.y, glm::vec3(0, 1, 0));
  const glm::quat pitch = glm::angleAxis(radians.x, glm::vec3(1, 0, 0));
  const glm::quat roll = glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
  return yaw * pitch * roll;
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
  // R = Ry * Rx * Rz; m[column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // Rounding can push the value just past 1, where asin gives NaN.
  const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinPitch);
  float y;
  float z;
  if (std::abs(sinPitch) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down, only yaw and roll combined are defined: pitch 90, yaw 50, roll
    // 20 returns yaw 30, roll 0.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace Engine
