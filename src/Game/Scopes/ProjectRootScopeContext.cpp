#include "Game/Scopes/ProjectRootScopeContext.h"

#include <memory>
#include <string>

#include "Core/Logger/Log.h"
#include "Engine/Application.h"
#include "Game/Core/Controller/TablesInitializer.h"
#include "Quillfern/Persistence/Storage.h"

namespace Game::Scopes {

using ::Core::Logger::Log;
using ::Core::Logger::LogTag;

void ProjectRootScopeContext::Configure(Engine::DI::ContainerBuilder& builder) {
  RegisterStorage(builder);
  RegisterInfos(builder);
  RegisterServices(builder);
}

void ProjectRootScopeContext::RegisterServices(Engine::DI::ContainerBuilder& builder) {
  // Application services join here as they are written (modal controller, analytics, audio).
  builder.Register<Core::Controller::TablesInitializer>().AsImplementedInterfaces();
}

void ProjectRootScopeContext::RegisterStorage(Engine::DI::ContainerBuilder& builder) {
  std::string error;
  std::unique_ptr<Quillfern::Persistence::Storage> storage;
  try {
    storage = Quillfern::Persistence::Storage::Create(GetApplication(), error);
  } catch (const std::exception& failure) {
    error = failure.what();
  }
  if (storage == nullptr) {
    // Without a storage nothing can be loaded or saved; the game still runs so the player sees why.
    Log::TraceError(LogTag::DI, this, "No storage: " + error);
    return;
  }
  builder.RegisterInstance(std::move(storage)).AsSelf();
}

void ProjectRootScopeContext::RegisterInfos(Engine::DI::ContainerBuilder& builder) {
  for (const auto& info : infos) {
    Engine::Asset* asset = info.Get();
    if (asset == nullptr) {
      Log::TraceWarning(LogTag::DI, this, "Missing info in root scope context.");
      continue;
    }
    auto registration = builder.RegisterInstance(*asset);
    registration.AsRuntimeType();
    asset->ExposeInterfaces(registration);
  }
}

}  // namespace Game::Scopes
