/*
 * Enters three camera component types in the registry, each under a fixed string. Scene and
 * template files look the types up by these strings, so changing one here means changing those
 * files too.
 */
#include "Game/Camera/ComponentRegistration.h"

#include "Engine/Scene/ComponentRegistry.h"
#include "Game/Camera/ViewController/CameraMoveArea.h"
#include "Game/Camera/ViewController/CameraMoveAreaDirectTransitionHolder.h"
#include "Game/Camera/ViewController/StartingCameraMoveArea.h"

namespace Game::Camera {

void RegisterComponents(Engine::ComponentRegistry& registry) {
  registry.Register<ViewController::CameraMoveArea>("CameraMoveArea");
  registry.Register<ViewController::CameraMoveAreaDirectTransitionHolder>("CameraMoveAreaDirectTransitionHolder");
  registry.Register<ViewController::StartingCameraMoveArea>("StartingCameraMoveArea");
}

}  // namespace Game::Camera
