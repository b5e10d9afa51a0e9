#pragma once
// Euler angles in degrees, the way scene files and tools write rotations. The rotation about Z
// is applied first, then X, then Y (roll, pitch, yaw), so a yaw never tilts the horizon.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

glm::quat EulerToQuat(const glm::vec3& degrees);
// Angles in [0, 360); at +-90 degrees pitch the roll is folded into the yaw.
glm::vec3 QuatToEuler(const glm::quat& rotation);

}  // namespace Engine
