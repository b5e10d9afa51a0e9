#include "Game/Camera/ViewController/CameraMoveArea.h"

#include "Game/Camera/Utils/CameraUtils.h"

namespace Game::Camera::ViewController {

glm::vec3 CameraMoveArea::GetClampPosition(const glm::vec3& position, const glm::vec3& lookDirection) const {
  glm::vec3 lookPoint;
  float distance = 0;
  if (!Utils::CameraUtils::TryGetLookPoint(position, lookDirection, lookPoint, distance)) return position;
  return GetClampLookPoint(lookPoint) - lookDirection * distance;
}

glm::vec3 CameraMoveArea::GetClampLookPoint(const glm::vec3& point) const {
  glm::vec3 clamped = point;
  if (!downNeighbour.area && clamped.z < minBounds.y) clamped.z = minBounds.y;
  if (!upNeighbour.area && clamped.z > maxBounds.y) clamped.z = maxBounds.y;
  if (!leftNeighbour.area && clamped.x < minBounds.x) clamped.x = minBounds.x;
  if (!rightNeighbour.area && clamped.x > maxBounds.x) clamped.x = maxBounds.x;
  return clamped;
}

glm::vec3 CameraMoveArea::GetUpdatedPosition(const glm::vec3& position, const glm::vec3& newPosition) const {
  return {isXLocked ? position.x : newPosition.x, position.y, isZLocked ? position.z : newPosition.z};
}

const CameraMoveArea::AreaNeighbour* CameraMoveArea::TryGetAreaNeighbourForTransition(
    const glm::vec3& lookPoint) const {
  if (lookPoint.z < minBounds.y) return &downNeighbour;
  if (lookPoint.z > maxBounds.y) return &upNeighbour;
  if (lookPoint.x < minBounds.x) return &leftNeighbour;
  if (lookPoint.x > maxBounds.x) return &rightNeighbour;
  return nullptr;
}

}  // namespace Game::Camera::ViewController
