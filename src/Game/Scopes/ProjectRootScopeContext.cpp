#include "Game/Scopes/ProjectRootScopeContext.h"

#include <memory>
#include <string>

#include "Core/Logger/Log.h"
#include "Core/Modals/ModalsController.h"
#include "Core/Modals/UI/CanvasModal.h"
#include "Engine/Application.h"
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
  using ModalsController = ::Core::Modals::ModalsController<::Core::Modals::UI::CanvasModal>;
  builder.Register<ModalsController>().As<::Core::Modals::IModalsController>().AsSelf().AsEntryPoint();
  // Made now, not on first use: the modal stack exists before any scene asks for it.
  builder.RegisterBuildCallback([](Engine::DI::Resolver& resolver) { resolver.Resolve<::Core::Modals::IModalsController>(); });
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
