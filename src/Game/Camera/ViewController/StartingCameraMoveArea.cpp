#include "Game/Camera/ViewController/StartingCameraMoveArea.h"

#include "Core/Logger/Log.h"
#include "Game/Camera/Controller/CameraMoveController.h"
#include "Game/Camera/ViewController/CameraMoveArea.h"

namespace Game::Camera::ViewController {

using ::Core::Logger::Log;
using ::Core::Logger::LogTag;

void StartingCameraMoveArea::Construct(Engine::DI::Resolver& resolver) {
  cameraMoveController = resolver.TryResolve<Controller::CameraMoveController>();
}

void StartingCameraMoveArea::Awake() {
  auto* area = GetComponent<CameraMoveArea>();
  if (area == nullptr) {
    Log::TraceError(LogTag::Camera, this, "StartingCameraMoveArea: no CameraMoveArea on its object.");
    return;
  }
  if (cameraMoveController == nullptr) {
    Log::TraceWarning(LogTag::Camera, this, "StartingCameraMoveArea: no CameraMoveController to start.");
    return;
  }
  cameraMoveController->SetCurrentCameraMoveArea(area);
}

}  // namespace Game::Camera::ViewController
