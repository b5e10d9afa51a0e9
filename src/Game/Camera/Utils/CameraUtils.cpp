#include "Game/Camera/Utils/CameraUtils.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace Game::Camera::Utils {

bool CameraUtils::TryGetLookPoint(const glm::vec3& position, const glm::vec3& lookDirection, glm::vec3& lookPoint,
                                  float& distance) {
  // The cosine of the angle to straight down, taken directly: the same test as "angle below
  // 90 degrees" without a round trip through acos, so a camera looking straight down gets
  // exactly its height as the distance.
  const double lengths = std::sqrt(static_cast<double>(glm::dot(lookDirection, lookDirection)));
  double cosine = 1;
  if (lengths >= 1e-15) cosine = std::clamp(-static_cast<double>(lookDirection.y) / lengths, -1.0, 1.0);
  if (!(cosine > 0)) {
    lookPoint = glm::vec3(0.0f);
    distance = 0;
    return false;
  }
  distance = static_cast<float>(static_cast<double>(position.y) / cosine);
  lookPoint = position + lookDirection * distance;
  return true;
}

}  // namespace Game::Camera::Utils
