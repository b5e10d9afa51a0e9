#include "Game/Core/Controller/Initializer.h"

#include <memory>

#include "Core/Logger/Log.h"
#include "Engine/Application.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Core/Utils/SavePeriod.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Economy/Data/EconomySlot.h"
#include "Game/Merge/Data/MergeSlot.h"
#include "Game/Tutorial/Data/TutorialSlot.h"
#include "Game/Tycoon/Data/TycoonSlot.h"
#include "Quillfern/Persistence/LocalDistributor.h"
#include "Quillfern/Persistence/Storage.h"

namespace Game::Core::Controller {

using ::Core::Logger::Log;
using ::Core::Logger::LogTag;

void Initializer::Construct(Engine::DI::Resolver& resolver) {
  storage = &resolver.Resolve<Quillfern::Persistence::Storage>();
}

void Initializer::Awake() {
  // The command line has already refused a bad value; here it can only be valid or unset.
  std::string ignored;
  savePeriod = Utils::SavePeriod::FromEnvironment(ignored).value_or(Utils::SavePeriod::Default);
}

void Initializer::Start() {
  if (storage == nullptr) {
    Log::TraceError(LogTag::DI, this, "Initializer has no storage: the scope did not inject it.");
    return;
  }
  if (!storage->IsInitialized()) {
    storage->InitBegin()
        .AddSlot<Economy::Data::EconomySlot>()
        .AddSlot<Merge::Data::MergeSlot>()
        .AddSlot<Battle::Data::BattleSlot>()
        .AddSlot<Tycoon::Data::TycoonSlot>()
        .AddSlot<Data::ProgressSlot>()
        .AddSlot<Tutorial::Data::TutorialSlot>()
        .AddDistributor(std::make_unique<Quillfern::Persistence::LocalDistributor>(GetApplication(), savePeriod,
                                                                                   SlotFileExtension))
        .InitEnd();
  }
  if (storage->IsInitialized()) {
    OnStorageInitialized(true);
    return;
  }
  storage->OnInitialized().Add(this, &Initializer::OnStorageInitialized);
  listening = true;
}

void Initializer::OnStorageInitialized(bool initialized) {
  if (!initialized) return;
  StopListening();
  GetApplication().Scenes().LoadScene(nextScene);
}

void Initializer::StopListening() {
  if (listening && storage != nullptr) storage->OnInitialized().Remove(this, &Initializer::OnStorageInitialized);
  listening = false;
}

void Initializer::OnDestroy() { StopListening(); }

}  // namespace Game::Core::Controller
