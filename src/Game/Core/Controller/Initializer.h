#pragma once
// The first scene's start-up: registers the six slot types and the local file channel with the
// storage, lets it load the saved slots, and once the storage is initialised opens nextScene.
//
// Start:
//  1. storage.InitBegin(); the slots EconomySlot, MergeSlot, BattleSlot, TycoonSlot,
//     ProgressSlot, TutorialSlot in that order (each logged "Registering unique slot: {0}");
//     one LocalDistributor saving every SavePeriod seconds to "<Type>.slot" files in the
//     persistent data folder; InitEnd(), which loads the files at once.
//  2. An initialised storage opens nextScene straight away; otherwise a listener on the
//     storage's OnInitialized waits for a true notification (false ones are ignored), removes
//     itself and opens it.
//  3. Slots without a file in the save folder are marked for saving, so the folder holds all
//     six files from the first run on.
// A storage that is already initialised (the first scene opened again) is not registered
// twice: it would refuse.

#include <string>
#include <tuple>

#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Core/Utils/SavePeriod.h"

namespace Quillfern::Persistence {
class LocalDistributor;
class Storage;
}

namespace Game::Core::Controller {

class Initializer : public Engine::Component {
 public:
  static constexpr const char* DefaultNextScene = "Game";
  static constexpr const char* SlotFileExtension = ".slot";

  void Construct(Engine::DI::Resolver& resolver);

  const std::string& NextScene() const { return nextScene; }
  void SetNextScene(std::string value) { nextScene = std::move(value); }
  // Seconds between save passes (1 s unless MERGECAMP_SAVE_PERIOD says otherwise).
  double SavePeriodSeconds() const { return savePeriod; }
  void SetSavePeriodSeconds(double value) { savePeriod = value; }

  static constexpr auto Fields() { return std::tuple{Engine::Field("nextScene", &Initializer::nextScene)}; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnStorageInitialized(bool initialized);
  void StopListening();

  std::string nextScene = DefaultNextScene;
  double savePeriod = Utils::SavePeriod::Default;
  Quillfern::Persistence::Storage* storage = nullptr;
  // The channel this start registered (the storage owns it); null when it registered none.
  Quillfern::Persistence::LocalDistributor* localFiles = nullptr;
  bool listening = false;
};

}  // namespace Game::Core::Controller
