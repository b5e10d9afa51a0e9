#include "Game/Camera/ViewController/CameraMoveAreaDirectTransitionHolder.h"

#include "Core/Logger/Log.h"
#include "Game/Camera/Controller/CameraMoveController.h"

namespace Game::Camera::ViewController {

using ::Core::Logger::Log;
using ::Core::Logger::LogTag;

void CameraMoveAreaDirectTransitionHolder::Construct(Engine::DI::Resolver& resolver) {
  cameraMoveController = resolver.TryResolve<Controller::CameraMoveController>();
}

void CameraMoveAreaDirectTransitionHolder::Awake() {
  area = GetComponent<CameraMoveArea>();
  if (!area) {
    Log::TraceError(LogTag::Camera, this, "CameraMoveAreaDirectTransitionHolder: no CameraMoveArea on its object.");
    return;
  }
  if (cameraMoveController == nullptr) {
    Log::TraceWarning(LogTag::Camera, this, "CameraMoveAreaDirectTransitionHolder: no CameraMoveController to join.");
    return;
  }
  cameraMoveController->AddCameraDirectTransitionHolder(*this);
}

}  // namespace Game::Camera::ViewController
