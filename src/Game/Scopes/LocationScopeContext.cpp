#include "Game/Scopes/LocationScopeContext.h"

#include "Core/Logger/Log.h"

namespace Game::Scopes {

void LocationScopeContext::Configure(Engine::DI::ContainerBuilder& builder) { RegisterServices(builder); }

void LocationScopeContext::RegisterServices(Engine::DI::ContainerBuilder& builder) {
  // The location services (camera moves, battle, damage, resources, unit stats and buffs, the
  // merge grid, cheats) and their scene components join here, in that order, as they are written.
  if (Engine::Camera* camera = locationCamera.Get()) {
    builder.RegisterComponent(camera).AsSelf();
  } else {
    ::Core::Logger::Log::TraceWarning(::Core::Logger::LogTag::DI, this, "The location has no locationCamera.");
  }
}

}  // namespace Game::Scopes
