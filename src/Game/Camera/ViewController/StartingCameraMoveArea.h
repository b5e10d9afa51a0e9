#pragma once
// Marks the camera area the location starts in: when its object wakes it makes the
// CameraMoveArea beside it the camera controller's current area, which puts the camera at that
// area's camera place before the first frame is drawn.
//
// Injection gives it the location's camera controller.

#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"

namespace Game::Camera::Controller {
class CameraMoveController;
}

namespace Game::Camera::ViewController {

class StartingCameraMoveArea : public Engine::Component {
 public:
  void Construct(Engine::DI::Resolver& resolver);

 protected:
  void Awake() override;

 private:
  Controller::CameraMoveController* cameraMoveController = nullptr;
};

}  // namespace Game::Camera::ViewController
