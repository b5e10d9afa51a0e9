/*
 * Opens the saved location's scene: Start reads the location number from the progress slot and
 * hands the scene name built from it to the scene manager.
 */
#include "Game/Core/Controller/SceneLoader.h"

#include <fmt/format.h>

#include "Core/Logger/Log.h"
#include "Engine/Application.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Data/ProgressSlot.h"
#include "Quillfern/Persistence/Storage.h"

namespace Game::Core::Controller {

using ::Core::Logger::Log;
using ::Core::Logger::LogTag;

void SceneLoader::Construct(Engine::DI::Resolver& resolver) { storage = &resolver.Resolve<Quillfern::Persistence::Storage>(); }

std::string SceneLoader::LocationSceneName(int location) { return fmt::format("Location_{0}", location); }

void SceneLoader::Start() {
  // A missing storage and a missing slot end alike: an error is logged and no location scene is
  // loaded.
  auto* progress = storage != nullptr ? storage->Get<Data::ProgressSlot>() : nullptr;
  if (progress == nullptr) {
    Log::TraceError(LogTag::Common, this, "ProgressSlot not found!");
    return;
  }
  GetApplication().Scenes().LoadScene(LocationSceneName(progress->CurrentLocation));
}

}  // namespace Game::Core::Controller
