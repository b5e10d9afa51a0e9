/*
 * Collects pointers to the services the tutorial scenarios use and looks up a building's saved
 * record. From asks the resolver for each service by type, and a failed lookup leaves its members
 * null without stopping the others. The struct only borrows what it points to, so a filled
 * TutorialServices must not outlive the controllers and slots behind it.
 */
#include "Game/Tutorial/Controller/TutorialServices.h"

#include "Engine/DI/Resolver.h"
#include "Game/Battle/Controller/BattleController.h"
#include "Game/Camera/Controller/CameraMoveController.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Game/Tutorial/Data/TutorialSlot.h"
#include "Game/Tycoon/Controller/BuildingController.h"
#include "Game/Tycoon/Data/BuildingData.h"
#include "Game/Tycoon/Data/TycoonSlot.h"
#include "Quillfern/Persistence/Storage.h"

namespace Game::Tutorial::Controller {

TutorialServices TutorialServices::From(Engine::DI::Resolver& resolver) {
  TutorialServices services;
  // These three point at members of the battle controller itself, so without the controller all
  // three stay null together.
  if (auto* battle = resolver.TryResolve<Battle::Controller::BattleController>()) {
    services.AutoEnableStartBattleButton = &battle->AutoEnableStartBattleButton();
    services.IsWaveInProgress = &battle->IsWaveInProgress();
    services.OnBattleEndEvent = &battle->OnBattleEndEvent;
  }
  services.Resources = resolver.TryResolve<Economy::Controller::ResourcesController>();
  services.Balance = resolver.TryResolve<Core::Controller::Balance>();
  if (auto* storage = resolver.TryResolve<Quillfern::Persistence::Storage>()) {
    services.Tutorial = storage->Get<Data::TutorialSlot>();
    services.Progress = storage->Get<Game::Data::ProgressSlot>();
    services.Tycoon = storage->Get<Tycoon::Data::TycoonSlot>();
  }
  services.CameraMove = resolver.TryResolve<Camera::Controller::CameraMoveController>();
  return services;
}

std::shared_ptr<Tycoon::Data::BuildingData> TutorialServices::BuildingDataOf(
    const Tycoon::Controller::BuildingController& building) const {
  std::shared_ptr<Tycoon::Data::BuildingData> data;
  // The lookup goes through the id the building reports; without a tycoon slot the result stays
  // null, so callers have to test it.
  if (Tycoon != nullptr) Tycoon->Buildings.TryGetBuildingData(building.Id(), data);
  return data;
}

}  // namespace Game::Tutorial::Controller
