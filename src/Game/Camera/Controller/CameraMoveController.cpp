/*
 * Turns pointer input into camera panning over the ground and runs the glides between areas. Tick
 * feeds touch or mouse into the same Press, Drag and Release, so both share one drag state. Each
 * drag step goes through MoveCamera, which may start a glide by way of CheckTransition; direct
 * transitions end in the same TransitionToArea. That method sets isTransitioning and the tween's
 * completion clears it; in between, Tick reads no input and further glides are refused. Nothing
 * pans until a current area has been set.
 */
#include "Game/Camera/Controller/CameraMoveController.h"

#include <algorithm>
#include <string>

#include "Core/Logger/Log.h"
#include "Engine/Application.h"
#include "Engine/Input/EventSystem.h"
#include "Engine/Input/InputState.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Physics/Ray.h"
#include "Engine/Tween/TransformTweens.h"
#include "Engine/Tween/TweenManager.h"
#include "Game/Camera/Utils/CameraUtils.h"
#include "Game/Camera/ViewController/CameraMoveArea.h"
#include "Game/Camera/ViewController/CameraMoveAreaDirectTransitionHolder.h"

namespace Game::Camera::Controller {

using ::Core::Logger::Log;
using ::Core::Logger::LogTag;
using Data::CameraMoveAreaType;
using ViewController::CameraMoveArea;
using ViewController::CameraMoveAreaDirectTransitionHolder;

namespace CameraMoveControllerDetail {

constexpr int PrimaryButton = 0;

// The slot of an area type in the holder table; -1 for a value outside the enum.
int SlotOf(CameraMoveAreaType type) {
  // The enum value itself is the index, so the values must stay contiguous from 0: with a count of
  // 4, Tycoon (3) gets slot 3 and a value of 4 gives -1.
  const int index = static_cast<int>(type);
  return index >= 0 && index < Data::CameraMoveAreaTypeCount ? index : -1;
}

std::string NameOf(CameraMoveAreaType type) {
  for (const auto& entry : EnumEntries(type)) {
    if (entry.Value == type) return std::string(entry.Name);
  }
  return std::to_string(static_cast<int>(type));
}

}  // namespace CameraMoveControllerDetail

using CameraMoveControllerDetail::PrimaryButton;
using CameraMoveControllerDetail::SlotOf;

CameraMoveController::CameraMoveController(Engine::DI::Resolver& resolver)
    : CameraMoveController(resolver.TryResolve<Engine::Camera>()) {}

CameraMoveController::CameraMoveController(Engine::Camera* locationCamera) : camera(locationCamera) {}

CameraMoveController::~CameraMoveController() {
  // The glide's completion calls back into this controller: it must not outlive it. The
  // tween is linked to the camera, so it is already gone if the camera went first.
  if (camera) cameraTransitionSequence.Kill();
}

Engine::Transform* CameraMoveController::CameraTransform() const {
  Engine::Camera* view = camera.Get();
  return view != nullptr ? &view->GetTransform() : nullptr;
}

CameraMoveArea* CameraMoveController::CurrentCameraMoveArea() const { return currentCameraMoveArea.Get(); }

void CameraMoveController::SetCurrentCameraMoveArea(CameraMoveArea* area) {
  // Set even when the area is null or has no camera place: a null area stops panning, since Tick
  // needs a current one. Unlike TransitionToArea, this raises no area type event.
  currentCameraMoveArea = area;
  if (area == nullptr) return;
  Engine::Transform* place = area->AreaCameraPlace();
  if (place == nullptr) {
    Log::TraceError(LogTag::Camera, area, "CameraMoveArea has no areaCameraPlace: the camera stays where it is.");
    return;
  }
  if (Engine::Transform* view = CameraTransform()) {
    view->SetPosition(place->Position());
    view->SetRotation(place->Rotation());
  }
}

void CameraMoveController::AddCameraDirectTransitionHolder(CameraMoveAreaDirectTransitionHolder& holder) {
  CameraMoveArea* area = holder.Area();
  if (area == nullptr) {
    Log::TraceError(LogTag::Camera, &holder, "A direct transition holder without a CameraMoveArea is ignored.");
    return;
  }
  const int slot = SlotOf(area->AreaType());
  if (slot < 0) {
    Log::TraceError(LogTag::Camera, &holder,
                    "A direct transition holder for area type " + std::to_string(static_cast<int>(area->AreaType())) +
                        " is ignored: there is no such type.");
    return;
  }
  CameraMoveAreaDirectTransitionHolder* known = directTransitions[static_cast<std::size_t>(slot)].Get();
  // Registering the same holder twice is harmless, and a slot whose holder is gone counts as free.
  if (known != nullptr && known != &holder) {
    Log::TraceError(LogTag::Camera, &holder,
                    "A second direct transition holder for the area type " +
                        CameraMoveControllerDetail::NameOf(area->AreaType()) + " is ignored; the first one stays.");
    return;
  }
  directTransitions[static_cast<std::size_t>(slot)] = &holder;
}

void CameraMoveController::TryDirectTransitionToArea(CameraMoveAreaType areaType) {
  const int slot = SlotOf(areaType);
  if (slot < 0) return;
  CameraMoveAreaDirectTransitionHolder* holder = directTransitions[static_cast<std::size_t>(slot)].Get();
  if (holder == nullptr) return;
  // Area, duration and ease are read from the holder at the time of the request, not when it was
  // registered; TransitionToArea itself turns away a null area.
  TransitionToArea(holder->Area(), holder->MovementDuration(), holder->MovementEase());
}

void CameraMoveController::TransitionToArea(CameraMoveArea* area, float movementDuration, Engine::Ease movementEase) {
  if (area == nullptr || isTransitioning) return;
  Engine::Transform* place = area->AreaCameraPlace();
  if (place == nullptr) {
    Log::TraceError(LogTag::Camera, area, "CameraMoveArea has no areaCameraPlace: the camera cannot go there.");
    return;
  }
  Engine::Transform* view = CameraTransform();
  if (view == nullptr) return;

  // All checks are done before this point, so a refused request leaves the current area and the
  // flags as they were.
  currentCameraMoveArea = area;
  isTransitioning = true;
  cameraTransitionSequence.Kill();

  // A negative duration counts as zero: -0.5 becomes 0.
  const float duration = std::max(movementDuration, 0.0f);
  Engine::TweenManager& tweens = view->GetApplication().Tweens();
  Engine::Sequence glide = tweens.CreateSequence();
  // Join runs the turn alongside the move, so both take the same duration and end together.
  glide.Append(Engine::TweenMove(*view, place->Position(), duration).SetEase(movementEase))
      .Join(Engine::TweenRotate(*view, place->Rotation(), duration).SetEase(movementEase));
  cameraTransitionSequence = glide.SetTarget(view).SetLink(view->GetId()).OnComplete([this] {
    isDragging = false;
    isTransitioning = false;
  });

  // Raised after the state is set, so a listener that asks the controller already finds the new
  // area as the current one.
  onCameraMoveAreaTypeChanged.Invoke(area->AreaType());
}

void CameraMoveController::LockCamera() {
  isCameraLocked = true;
  // Ending the drag here means that a pointer still held after unlocking starts a new drag from
  // where it is then, instead of continuing from an old point.
  isDragging = false;
}

void CameraMoveController::Tick() {
  // The methods below use camera and the current area without checking them again, so both must be
  // present here.
  if (isTransitioning || !currentCameraMoveArea || isCameraLocked || !camera) return;
  if (camera->GetApplication().GetInput().TouchSupported()) {
    ReadTouch();
  } else {
    ReadMouse();
  }
}

void CameraMoveController::ReadTouch() {
  const Engine::InputState& input = camera->GetApplication().GetInput();
  if (input.TouchCount() == 0) return;
  const Engine::Touch& touch = input.GetTouch(0);
  switch (touch.Phase) {
    case Engine::TouchPhase::Began:
      Press(touch.Position, PointerOverUI());
      break;
    case Engine::TouchPhase::Moved:
      if (!ignoringPress) Drag(touch.Position);
      break;
    case Engine::TouchPhase::Ended:
    case Engine::TouchPhase::Canceled:
      Release();
      break;
    case Engine::TouchPhase::Stationary:
      break;
  }
}

void CameraMoveController::ReadMouse() {
  const Engine::InputState& input = camera->GetApplication().GetInput();
  if (input.GetMouseButtonDown(PrimaryButton)) {
    Press(input.MousePosition(), PointerOverUI());
  } else if (input.GetMouseButton(PrimaryButton)) {
    if (!ignoringPress) Drag(input.MousePosition());
  }
  // Checked on its own: a click shorter than a frame shows as pressed and released at once.
  if (input.GetMouseButtonUp(PrimaryButton)) Release();
}

bool CameraMoveController::PointerOverUI() const {
  const Engine::EventSystem& events = camera->GetApplication().GetEventSystem();
  return events.IsEnabled() && events.IsPointerOverUI();
}

void CameraMoveController::Press(glm::vec2 position, bool pressedOnUI) {
  ignoringPress = pressedOnUI;
  if (pressedOnUI) {
    isDragging = false;
    return;
  }
  StartDrag(position);
}

void CameraMoveController::Release() {
  isDragging = false;
  ignoringPress = false;
}

void CameraMoveController::StartDrag(glm::vec2 position) {
  // Kept even if the ray misses the ground; isDragging then stays false and the next Drag call
  // tries again.
  inputStartPos = position;
  glm::vec3 hit;
  if (!TryHitGround(position, hit)) return;
  cameraPositionOnDragStart = camera->GetTransform().Position();
  isDragging = true;
}

void CameraMoveController::Drag(glm::vec2 position) {
  // Reached when a press missed the ground, or when a glide or a lock ended the drag with the
  // pointer still down. This call only sets the starting point; the camera moves from the next one
  // on.
  if (!isDragging) {
    StartDrag(position);
    return;
  }
  // MoveCamera reads inputStartPos as the previous pointer position, so it may be advanced only
  // afterwards. It advances even when MoveCamera gives up, and that step is then dropped.
  MoveCamera(position - inputStartPos);
  inputStartPos = position;
}

void CameraMoveController::MoveCamera(glm::vec2 delta) {
  glm::vec3 from;
  glm::vec3 to;
  if (!TryHitGround(inputStartPos, from) || !TryHitGround(inputStartPos + delta, to)) return;
  // The camera moves against the pointer. With the camera at x 5 and the ground point going from x
  // 10 to 12, the candidate is 5 - (12 - 10) = 3; z works alike and the height stays.
  const glm::vec3 candidate(cameraPositionOnDragStart.x - (to.x - from.x), cameraPositionOnDragStart.y,
                            cameraPositionOnDragStart.z - (to.z - from.z));
  Engine::Transform& view = camera->GetTransform();
  const glm::vec3 clamped = currentCameraMoveArea->GetClampPosition(candidate, view.Forward());
  CheckTransition(clamped);
  // The area may have changed just now: its locks are the ones that hold.
  CameraMoveArea* area = currentCameraMoveArea.Get();
  if (area == nullptr) return;
  const glm::vec3 position = area->GetUpdatedPosition(view.Position(), clamped);
  view.SetPosition(position);
  // The next step builds on the position reached after clamping and axis locks. Movement past an
  // edge is therefore not saved up, and dragging back takes effect at once.
  cameraPositionOnDragStart = position;
}

void CameraMoveController::CheckTransition(const glm::vec3& target) {
  glm::vec3 lookPoint;
  float distance = 0;
  // The look point is that of the position about to be taken, not of the camera's present one. The
  // distance is needed only for the call.
  if (!Utils::CameraUtils::TryGetLookPoint(target, camera->GetTransform().Forward(), lookPoint, distance)) return;
  const CameraMoveArea::AreaNeighbour* neighbour = currentCameraMoveArea->TryGetAreaNeighbourForTransition(lookPoint);
  if (neighbour != nullptr) TransitionToArea(neighbour->area.Get(), neighbour->movementDuration, neighbour->movementEase);
}

bool CameraMoveController::TryHitGround(glm::vec2 screenPosition, glm::vec3& hit) const {
  const Engine::Ray ray = camera->ScreenPointToRay(screenPosition);
  float enter = 0;
  // On a miss hit is left unset, so callers must test the result before using it.
  if (!plane.Raycast(ray, enter)) return false;
  hit = ray.GetPoint(enter);
  return true;
}

}  // namespace Game::Camera::Controller
