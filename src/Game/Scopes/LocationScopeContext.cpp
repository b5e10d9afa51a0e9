#include "Game/Scopes/LocationScopeContext.h"

#include "Core/Logger/Log.h"
#include "Game/Economy/Controller/ResourcesController.h"

namespace Game::Scopes {

void LocationScopeContext::Configure(Engine::DI::ContainerBuilder& builder) { RegisterServices(builder); }

void LocationScopeContext::RegisterServices(Engine::DI::ContainerBuilder& builder) {
  // The location services in the order they are resolved: camera moves, battle entities,
  // battle, damage, resources, unit stats and buffs, the merge grid, cheats. Each joins here
  // at its place as it is written; their scene components follow.
  builder.Register<Economy::Controller::ResourcesController>().AsEntryPoint().AsSelf();
  if (Engine::Camera* camera = locationCamera.Get()) {
    builder.RegisterComponent(camera).AsSelf();
  } else {
    ::Core::Logger::Log::TraceWarning(::Core::Logger::LogTag::DI, this, "The location has no locationCamera.");
  }
  if (auto* flying = flyingResourcesController.Get()) {
    builder.RegisterComponent(flying).AsSelf();
  } else {
    ::Core::Logger::Log::TraceWarning(::Core::Logger::LogTag::DI, this, "The location has no flyingResourcesController.");
  }
}

}  // namespace Game::Scopes
