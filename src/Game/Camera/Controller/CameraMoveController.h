#pragma once
// The location camera's moves: the player pans it inside the current camera area by dragging,
// it glides to a neighbouring area when the drag carries the view past a side that has one,
// and other features send it to an area directly or lock it.
//
// A service of the location scope, made with the location camera and ticked every frame:
//  1. The starting area (StartingCameraMoveArea) makes its area current when it wakes, which
//     puts the camera at the area's camera place; every CameraMoveAreaDirectTransitionHolder
//     registers under its area's type at the same time.
//  2. Each tick, unless a glide runs, there is no current area or the camera is locked: on a
//     touch device the first touch (began: start a drag; moved: drag; ended or cancelled: stop),
//     elsewhere the primary mouse button (pressed this frame: start; held: drag; released:
//     stop). A press that lands on the UI (a button, a panel) does not pan: the player meant
//     the control, so that press is ignored until it is lifted.
//  3. A drag keeps the ground point under the pointer under the pointer: both screen points
//     are cast onto the ground plane and the camera moves by their difference, at its own
//     height and rotation, clamped so its look point stays in the area's bounds on the sides
//     that have no neighbour. A look point past a side with a neighbour starts a glide there.
//     Locked axes of the area keep the camera's x or z as they are.
//  4. A glide (TransitionToArea) moves and turns the camera to the area's camera place over
//     the given seconds and ease; OnCameraMoveAreaTypeChangedEvent tells the new area's type
//     when it begins. Input is ignored until it ends, and it ends with dragging off, so a
//     finger still down must move (or lift) before panning resumes.
// A tick allocates nothing.

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Camera/Camera.h"
#include "Engine/Core/Event.h"
#include "Engine/DI/EntryPoints.h"
#include "Engine/DI/Resolver.h"
#include "Engine/Object/Ref.h"
#include "Engine/Object/Transform.h"
#include "Engine/Physics/Plane.h"
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/Tween.h"
#include "Game/Camera/Data/CameraMoveAreaType.h"

namespace Game::Camera::ViewController {
class CameraMoveArea;
class CameraMoveAreaDirectTransitionHolder;
}  // namespace Game::Camera::ViewController

namespace Game::Camera::Controller {

class CameraMoveController final : public Engine::DI::ITickable {
 public:
  using AreaTypeChangedEvent = Engine::Event<Data::CameraMoveAreaType>;

  // The location camera registered in the scope (none: the controller never moves anything).
  explicit CameraMoveController(Engine::DI::Resolver& resolver);
  explicit CameraMoveController(Engine::Camera* locationCamera);
  ~CameraMoveController() override;
  CameraMoveController(const CameraMoveController&) = delete;
  CameraMoveController& operator=(const CameraMoveController&) = delete;

  AreaTypeChangedEvent& OnCameraMoveAreaTypeChangedEvent() { return onCameraMoveAreaTypeChanged; }

  Engine::Camera* Camera() const { return camera.Get(); }
  Engine::Transform* CameraTransform() const;
  ViewController::CameraMoveArea* CurrentCameraMoveArea() const;
  bool IsCameraLocked() const { return isCameraLocked; }
  bool IsDragging() const { return isDragging; }
  bool IsTransitioning() const { return isTransitioning; }

  // Makes the area current and puts the camera at once at its camera place.
  void SetCurrentCameraMoveArea(ViewController::CameraMoveArea* area);
  // One holder per area type: a second live one for the same type is an authoring fault,
  // logged, and the first is kept.
  void AddCameraDirectTransitionHolder(ViewController::CameraMoveAreaDirectTransitionHolder& holder);
  // Glides to the area of the holder registered for areaType, with its duration and ease;
  // nothing without one.
  void TryDirectTransitionToArea(Data::CameraMoveAreaType areaType);
  // Nothing for an empty area or while a glide runs.
  void TransitionToArea(ViewController::CameraMoveArea* area, float movementDuration, Engine::Ease movementEase);

  // While locked (a unit is being dragged on the merge grid) input is ignored.
  void LockCamera();
  void UnlockCamera() { isCameraLocked = false; }

  void Tick() override;

 private:
  void ReadTouch();
  void ReadMouse();
  // pressedOnUI: the press landed on the UI, so it is ignored until it is lifted.
  void Press(glm::vec2 position, bool pressedOnUI);
  void Release();
  void StartDrag(glm::vec2 position);
  void Drag(glm::vec2 position);
  void MoveCamera(glm::vec2 delta);
  void CheckTransition(const glm::vec3& target);
  // Where the camera ray through a screen point meets the ground; false when it is parallel to
  // the ground or meets it behind the camera.
  bool TryHitGround(glm::vec2 screenPosition, glm::vec3& hit) const;
  bool PointerOverUI() const;

  AreaTypeChangedEvent onCameraMoveAreaTypeChanged;
  Engine::Ref<Engine::Camera> camera;
  Engine::Ref<ViewController::CameraMoveArea> currentCameraMoveArea;
  std::array<Engine::Ref<ViewController::CameraMoveAreaDirectTransitionHolder>, Data::CameraMoveAreaTypeCount>
      directTransitions;
  Engine::Plane plane;
  Engine::Tween cameraTransitionSequence;
  glm::vec2 inputStartPos{0.0f};
  glm::vec3 cameraPositionOnDragStart{0.0f};
  bool isDragging = false;
  bool isTransitioning = false;
  bool isCameraLocked = false;
  bool ignoringPress = false;
};

}  // namespace Game::Camera::Controller
