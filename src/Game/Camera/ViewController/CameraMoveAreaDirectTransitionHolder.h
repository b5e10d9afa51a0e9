#pragma once
// Makes the camera area on its object a target of direct transitions: other features send the
// camera there by the area's type (CameraMoveController::TryDirectTransitionToArea), and it
// glides over movementDuration seconds (default 1) with movementEase.
//
// Injection gives it the location's camera controller; when its object wakes it takes the
// CameraMoveArea beside it and registers itself with the controller under that area's type.

#include <tuple>

#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/Tween/Ease.h"
#include "Game/Camera/ViewController/CameraMoveArea.h"

namespace Game::Camera::Controller {
class CameraMoveController;
}

namespace Game::Camera::ViewController {

class CameraMoveAreaDirectTransitionHolder : public Engine::Component {
 public:
  void Construct(Engine::DI::Resolver& resolver);

  // Null before the object wakes, or when the object has no CameraMoveArea.
  CameraMoveArea* Area() const { return area.Get(); }
  float MovementDuration() const { return movementDuration; }
  Engine::Ease MovementEase() const { return movementEase; }
  void SetMovement(float duration, Engine::Ease ease) {
    movementDuration = duration;
    movementEase = ease;
  }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("movementDuration", &CameraMoveAreaDirectTransitionHolder::movementDuration),
                      Engine::Field("movementEase", &CameraMoveAreaDirectTransitionHolder::movementEase)};
  }

 protected:
  void Awake() override;

 private:
  float movementDuration = 1;
  Engine::Ease movementEase = Engine::Ease::InOutSine;
  Controller::CameraMoveController* cameraMoveController = nullptr;
  Engine::Ref<CameraMoveArea> area;
};

}  // namespace Game::Camera::ViewController
