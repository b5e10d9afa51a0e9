#include "Game/Scopes/LocationScopeContext.h"

#include "Core/Logger/Log.h"
#include "Game/Camera/Controller/CameraMoveController.h"

namespace Game::Scopes {

void LocationScopeContext::Configure(Engine::DI::ContainerBuilder& builder) { RegisterServices(builder); }

void LocationScopeContext::RegisterServices(Engine::DI::ContainerBuilder& builder) {
  // The location services (camera moves, battle, damage, resources, unit stats and buffs, the
  // merge grid, cheats) and their scene components join here, in that order, as they are written.
  builder.Register<Camera::Controller::CameraMoveController>().AsImplementedInterfaces().AsSelf();

  if (Engine::Camera* camera = locationCamera.Get()) {
    builder.RegisterComponent(camera).AsSelf();
  } else {
    ::Core::Logger::Log::TraceWarning(::Core::Logger::LogTag::DI, this, "The location has no locationCamera.");
  }

  // Every location service exists before the first frame, made in the order registered.
  builder.RegisterBuildCallback([](Engine::DI::Resolver& resolver) {
    resolver.Resolve<Camera::Controller::CameraMoveController>();
  });
}

}  // namespace Game::Scopes
