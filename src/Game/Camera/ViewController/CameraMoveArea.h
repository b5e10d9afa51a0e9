#pragma once
// One camera area of a location (the camp, the merge grid, the battle field): where the camera
// stands when it enters the area, the rectangle of ground its look point may cover while the
// player pans, and the areas beyond each side.
//
// Bounds are on the ground: minBounds/maxBounds hold (world x, world z). A side without a
// neighbour holds the look point inside the rectangle; a side with one lets it out, and the
// camera controller then glides to that neighbour (up = larger z, right = larger x). Locked
// axes keep the camera's x or z fixed while panning.

#include <tuple>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Object/Transform.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/Tween/Ease.h"
#include "Game/Camera/Data/CameraMoveAreaType.h"

namespace Game::Camera::ViewController {

class CameraMoveArea : public Engine::Component {
 public:
  // The area beyond one side and how the camera glides there.
  struct AreaNeighbour {
    Engine::Ref<CameraMoveArea> area;
    float movementDuration = 1;
    Engine::Ease movementEase = Engine::Ease::InOutSine;

    static constexpr auto Fields() {
      return std::tuple{Engine::Field("area", &AreaNeighbour::area),
                        Engine::Field("movementDuration", &AreaNeighbour::movementDuration),
                        Engine::Field("movementEase", &AreaNeighbour::movementEase)};
    }
  };

  Data::CameraMoveAreaType AreaType() const { return areaType; }
  void SetAreaType(Data::CameraMoveAreaType value) { areaType = value; }
  // Null when the area has no camera place (an authoring fault: the camera cannot enter it).
  Engine::Transform* AreaCameraPlace() const { return areaCameraPlace.Get(); }
  void SetAreaCameraPlace(Engine::Transform* place) { areaCameraPlace = place; }
  const glm::vec2& MinBounds() const { return minBounds; }
  const glm::vec2& MaxBounds() const { return maxBounds; }
  void SetBounds(const glm::vec2& min, const glm::vec2& max) {
    minBounds = min;
    maxBounds = max;
  }
  bool IsXLocked() const { return isXLocked; }
  bool IsZLocked() const { return isZLocked; }
  void SetLocks(bool xLocked, bool zLocked) {
    isXLocked = xLocked;
    isZLocked = zLocked;
  }
  AreaNeighbour& UpNeighbour() { return upNeighbour; }
  AreaNeighbour& DownNeighbour() { return downNeighbour; }
  AreaNeighbour& LeftNeighbour() { return leftNeighbour; }
  AreaNeighbour& RightNeighbour() { return rightNeighbour; }

  // The camera position moved parallel to the ground so that its look point along
  // lookDirection is clamped (GetClampLookPoint); unchanged when it has no look point.
  glm::vec3 GetClampPosition(const glm::vec3& position, const glm::vec3& lookDirection) const;
  // The point held inside the bounds on the sides that have no neighbour area.
  glm::vec3 GetClampLookPoint(const glm::vec3& point) const;
  // x and z from newPosition unless locked, y from position.
  glm::vec3 GetUpdatedPosition(const glm::vec3& position, const glm::vec3& newPosition) const;
  // The neighbour on the first side the look point is beyond, tested down, up, left, right;
  // null while it is inside the bounds. The neighbour's area may be empty.
  const AreaNeighbour* TryGetAreaNeighbourForTransition(const glm::vec3& lookPoint) const;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("areaType", &CameraMoveArea::areaType),
                      Engine::Field("areaCameraPlace", &CameraMoveArea::areaCameraPlace),
                      Engine::Field("minBounds", &CameraMoveArea::minBounds),
                      Engine::Field("maxBounds", &CameraMoveArea::maxBounds),
                      Engine::Field("isXLocked", &CameraMoveArea::isXLocked),
                      Engine::Field("isZLocked", &CameraMoveArea::isZLocked),
                      Engine::Field("upNeighbour", &CameraMoveArea::upNeighbour),
                      Engine::Field("leftNeighbour", &CameraMoveArea::leftNeighbour),
                      Engine::Field("rightNeighbour", &CameraMoveArea::rightNeighbour),
                      Engine::Field("downNeighbour", &CameraMoveArea::downNeighbour)};
  }

 private:
  Data::CameraMoveAreaType areaType = Data::CameraMoveAreaType::Unknown;
  Engine::Ref<Engine::Transform> areaCameraPlace;
  glm::vec2 minBounds{0.0f};
  glm::vec2 maxBounds{0.0f};
  bool isXLocked = false;
  bool isZLocked = false;
  AreaNeighbour upNeighbour;
  AreaNeighbour leftNeighbour;
  AreaNeighbour rightNeighbour;
  AreaNeighbour downNeighbour;
};

}  // namespace Game::Camera::ViewController
