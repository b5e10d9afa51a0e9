#pragma once
// Where a camera's view meets the ground (the plane y = 0). Panning and the area bounds work
// on that look point rather than on the camera position, so an area's bounds say what the
// player sees whatever the camera's height and tilt.

#include <glm/vec3.hpp>

namespace Game::Camera::Utils {

class CameraUtils {
 public:
  CameraUtils() = delete;

  // angle = the angle between lookDirection and straight down (0 for a direction too short
  // to have one). Below 90 degrees: distance = position.y / cos(angle), lookPoint = position +
  // lookDirection * distance (for a unit direction, where the view ray meets the ground), and
  // true. Level or upwards: false, with the zero point and distance 0.
  static bool TryGetLookPoint(const glm::vec3& position, const glm::vec3& lookDirection, glm::vec3& lookPoint,
                              float& distance);
};

}  // namespace Game::Camera::Utils
