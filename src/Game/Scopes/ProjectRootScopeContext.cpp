/*
 * Registers the application's storage, infos and services, and leaves work that needs the finished
 * container to build callbacks. A storage that cannot be made, an empty info entry or an empty
 * audio template is logged and the remaining registrations go on. Code that depends on the storage
 * or the AudioController therefore has to allow for its absence, as SettingsModal does with
 * TryResolve.
 */
#include "Game/Scopes/ProjectRootScopeContext.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "Core/Analytics/AnalyticsController.h"
#include "Core/Analytics/JsonLinesAnalyticsClient.h"
#include "Core/Audio/Controller/AudioController.h"
#include "Core/Logger/Log.h"
#include "Core/Modals/ModalsController.h"
#include "Core/Modals/UI/CanvasModal.h"
#include "Engine/Application.h"
#include "Engine/DI/ScopeContext.h"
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
  using ::Core::Analytics::AnalyticsController;
  using ::Core::Analytics::IAnalyticsClient;
  using ::Core::Analytics::JsonLinesAnalyticsClient;
  using ::Core::Audio::Controller::AudioController;
  // Before anything that reads a table.
  builder.Register<Core::Controller::TablesInitializer>().AsImplementedInterfaces();
  using ModalsController = ::Core::Modals::ModalsController<::Core::Modals::UI::CanvasModal>;
  builder.Register<ModalsController>().As<::Core::Modals::IModalsController>().AsSelf().AsEntryPoint();
  Engine::Application& app = GetApplication();
  const std::filesystem::path& dataDir = app.PersistentDataPath();
  // Without a data folder the events have nowhere to go (an empty path writes nothing).
  const std::filesystem::path analyticsFile = dataDir.empty() ? dataDir : dataDir / JsonLinesAnalyticsClient::FileName;
  // The client is handed over as a unique_ptr and offered only as IAnalyticsClient, so code that
  // resolves it does not depend on the file format.
  builder.RegisterInstance(std::make_unique<JsonLinesAnalyticsClient>(analyticsFile)).As<IAnalyticsClient>();
  builder.Register<AnalyticsController>().AsImplementedInterfaces().AsSelf();
  if (audioController.empty()) {
    Log::TraceWarning(LogTag::DI, this, "No audioController template in root scope context: the game is silent.");
  } else {
    Engine::DI::RegisterComponentInNewTemplate<AudioController>(builder, app.Scenes(), audioController).AsSelf();
    // Added ahead of the eager callback below. It captures this, so the context has to be alive
    // when the container is built.
    builder.RegisterBuildCallback([this](Engine::DI::Resolver& resolver) { KeepAudioController(resolver); });
  }
  // Made now, not on first use: the modal stack and analytics exist before any scene asks.
  builder.RegisterBuildCallback([](Engine::DI::Resolver& resolver) {
    resolver.Resolve<::Core::Modals::IModalsController>();
    resolver.Resolve<AnalyticsController>();
  });
}

void ProjectRootScopeContext::KeepAudioController(Engine::DI::Resolver& resolver) {
  try {
    // Resolve returns a reference, so a controller that cannot be made shows up as an exception
    // and not as null. Without DontDestroyOnLoad the object would go away with its scene while the
    // application scope lives on.
    Engine::Object::DontDestroyOnLoad(&resolver.Resolve<::Core::Audio::Controller::AudioController>());
  } catch (const std::exception& failure) {
    // A broken template costs the sound, not the start of the game.
    Log::TraceError(LogTag::DI, this, std::string("The audio controller could not be made: ") + failure.what());
  }
}

void ProjectRootScopeContext::RegisterStorage(Engine::DI::ContainerBuilder& builder) {
  std::string error;
  std::unique_ptr<Quillfern::Persistence::Storage> storage;
  try {
    // Create can fail in two ways: it returns null with the reason in error, or it throws. A throw
    // skips the assignment and leaves storage null, so the one null check below covers both, with
    // error holding the text to log.
    storage = Quillfern::Persistence::Storage::Create(GetApplication(), error);
  } catch (const std::exception& failure) {
    error = failure.what();
  }
  if (storage == nullptr) {
    // Without a storage nothing can be loaded or saved; the game still runs so the player sees why.
    Log::TraceError(LogTag::DI, this, "No storage: " + error);
    // Leaving here keeps a null storage out of the container; Configure still goes on to the infos
    // and services.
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
    // The asset is known here only as Engine::Asset, so its static type would not tell one info
    // from another. AsRuntimeType files it under its concrete class, and ExposeInterfaces then
    // lets the asset add its interfaces to this same registration.
    registration.AsRuntimeType();
    asset->ExposeInterfaces(registration);
  }
}

}  // namespace Game::Scopes
