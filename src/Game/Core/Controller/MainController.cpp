#include "Game/Core/Controller/MainController.h"

#include "Core/Analytics/AnalyticsController.h"
#include "Core/Logger/Log.h"
#include "Engine/Application.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Battle/Controller/BattleController.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Battle/Data/BattleWavesInfo.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Economy/Data/EconomySlot.h"
#include "Game/Merge/Data/MergeSlot.h"
#include "Game/Tycoon/Data/TycoonSlot.h"
#include "Quillfern/Persistence/Storage.h"

namespace Game::Core::Controller {

using ::Core::Logger::Log;
using ::Core::Logger::LogTag;

void MainController::Construct(Engine::DI::Resolver& resolver) {
  storage = resolver.TryResolve<Quillfern::Persistence::Storage>();
  balance = resolver.TryResolve<Balance>();
  analyticsController = resolver.TryResolve<::Core::Analytics::AnalyticsController>();
  battleController = resolver.TryResolve<Battle::Controller::BattleController>();
}

void MainController::Start() { Init(); }

void MainController::Init() {
  const auto* waves = balance != nullptr ? balance->Get<Battle::Data::BattleWavesInfo>() : nullptr;
  // A valid balance always lists a location; without one there is nowhere to move on to.
  locationCount = waves != nullptr && !waves->LocationWaves().empty() ? waves->LocationWaves().back().Location : 0;
  progressSlot = storage != nullptr ? storage->Get<Data::ProgressSlot>() : nullptr;
  if (progressSlot == nullptr) {
    Log::TraceError(LogTag::Common, this, "ProgressSlot not found!");
  } else if (progressSlot->IsFirstStart.Value()) {
    if (analyticsController != nullptr) analyticsController->LogLocationStarted(progressSlot->CurrentLocation);
    progressSlot->IsFirstStart = false;
  }
  if (!tycoonController) tycoonController = GetGameObject().GetScene().FindObjectOfType<Tycoon::Controller::TycoonController>(true);
  if (Tycoon::Controller::TycoonController* tycoon = tycoonController.Get()) tycoon->Init();
  if (!tutorialController) {
    tutorialController = GetGameObject().GetScene().FindObjectOfType<Tutorial::Controller::TutorialController>(true);
  }
  if (Tutorial::Controller::TutorialController* tutorial = tutorialController.Get()) tutorial->Init();
  if (battleController != nullptr && !listening) {
    battleController->OnLocationDoneEvent.Add(this, &MainController::OnLocationDone);
    listening = true;
  }
}

void MainController::OnDestroy() {
  if (battleController != nullptr && listening) {
    battleController->OnLocationDoneEvent.Remove(this, &MainController::OnLocationDone);
    listening = false;
  }
}

void MainController::OnLocationDone() {
  if (battleController != nullptr && listening) {
    battleController->OnLocationDoneEvent.Remove(this, &MainController::OnLocationDone);
    listening = false;
  }
  LoadNextLocation();
}

void MainController::LoadNextLocation() {
  if (progressSlot == nullptr || progressSlot->CurrentLocation >= locationCount) return;
  MoveLocation(true);
}

void MainController::LoadPrevLocation() {
  if (progressSlot == nullptr || progressSlot->CurrentLocation <= 1) return;
  MoveLocation(false);
}

void MainController::MoveLocation(bool forward) {
  if (analyticsController != nullptr) analyticsController->LogLocationCompleted(progressSlot->CurrentLocation);
  if (forward) {
    progressSlot->IncLocation();
  } else {
    progressSlot->DecLocation();
  }
  if (analyticsController != nullptr) analyticsController->LogLocationStarted(progressSlot->CurrentLocation);
  ResetData();
  GetApplication().Scenes().LoadScene(LocationChoosingScene);
}

void MainController::ResetData() {
  if (storage == nullptr) return;
  if (auto* slot = storage->Get<Battle::Data::BattleSlot>()) slot->ResetData();
  if (auto* slot = storage->Get<Economy::Data::EconomySlot>()) slot->ResetData();
  if (auto* slot = storage->Get<Merge::Data::MergeSlot>()) slot->ResetData();
  if (auto* slot = storage->Get<Tycoon::Data::TycoonSlot>()) slot->ResetData();
}

}  // namespace Game::Core::Controller
