#include "Game/Core/Controller/Initializer.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "Core/Logger/Log.h"
#include "Engine/Application.h"
#include "Engine/IO/SaveFiles.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Core/Utils/SavePeriod.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Economy/Data/EconomySlot.h"
#include "Game/Merge/Data/MergeSlot.h"
#include "Game/Tutorial/Data/TutorialSlot.h"
#include "Game/Tycoon/Data/TycoonSlot.h"
#include "Quillfern/Persistence/LocalDistributor.h"
#include "Quillfern/Persistence/NameUtility.h"
#include "Quillfern/Persistence/Storage.h"

namespace Game::Core::Controller {

namespace {

// A slot without a file of its own is saved at the next pass, so the save folder holds all
// six files from the first run on.
template <class T>
void EnsureSaved(Quillfern::Persistence::Storage& storage, Quillfern::Persistence::LocalDistributor& files) {
  using Quillfern::Persistence::LocalDistributor;
  const auto& target = files.GetPath(Quillfern::Persistence::NameUtility::UnifyTypeName<T>(),
                                     LocalDistributor::FileIntent::Target);
  std::error_code error;
  if (std::filesystem::exists(target, error) || error) return;
  if (T* slot = storage.Get<T>()) slot->SetDirty();
}

}  // namespace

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
    // A simulated run saves through the same code into memory; a player's run to the disk.
    const auto* seam = GetApplication().Services().Find<Engine::SaveFiles>();
    auto channel = seam != nullptr && seam->Files != nullptr
                       ? std::make_unique<Quillfern::Persistence::LocalDistributor>(
                             GetApplication(), savePeriod, SlotFileExtension, seam->Folder, seam->Files)
                       : std::make_unique<Quillfern::Persistence::LocalDistributor>(GetApplication(), savePeriod,
                                                                                    SlotFileExtension);
    localFiles = channel.get();
    storage->InitBegin()
        .AddSlot<Economy::Data::EconomySlot>()
        .AddSlot<Merge::Data::MergeSlot>()
        .AddSlot<Battle::Data::BattleSlot>()
        .AddSlot<Tycoon::Data::TycoonSlot>()
        .AddSlot<Data::ProgressSlot>()
        .AddSlot<Tutorial::Data::TutorialSlot>()
        .AddDistributor(std::move(channel))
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
  if (localFiles != nullptr) {
    EnsureSaved<Economy::Data::EconomySlot>(*storage, *localFiles);
    EnsureSaved<Merge::Data::MergeSlot>(*storage, *localFiles);
    EnsureSaved<Battle::Data::BattleSlot>(*storage, *localFiles);
    EnsureSaved<Tycoon::Data::TycoonSlot>(*storage, *localFiles);
    EnsureSaved<Data::ProgressSlot>(*storage, *localFiles);
    EnsureSaved<Tutorial::Data::TutorialSlot>(*storage, *localFiles);
  }
  GetApplication().Scenes().LoadScene(nextScene);
}

void Initializer::StopListening() {
  if (listening && storage != nullptr) storage->OnInitialized().Remove(this, &Initializer::OnStorageInitialized);
  listening = false;
}

void Initializer::OnDestroy() { StopListening(); }

}  // namespace Game::Core::Controller
