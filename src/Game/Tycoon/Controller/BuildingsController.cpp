/*
 * Starts a location's buildings from the balance table and the save. Init first settles which
 * slots, table and location number to use, then fills an empty save with a record for each
 * building the table knows, and only then walks the same list again to start the buildings. The
 * second pass depends on the first, since it reads the records back from the slot. A missing table
 * or record is logged and the walk goes on.
 */
#include "Game/Tycoon/Controller/BuildingsController.h"

#include <string>
#include <utility>

#include "Engine/Object/GameObject.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Economy/Data/EconomySlot.h"
#include "Game/Tycoon/Data/BuildingInfo.h"
#include "Game/Tycoon/Data/BuildingsInfo.h"
#include "Game/Tycoon/Data/TycoonSlot.h"
#include "Quillfern/Persistence/Storage.h"

namespace Game::Tycoon::Controller {

using Data::BuildingData;
using Data::BuildingInfo;

// Defined here because the header only forward-declares TycoonSlot, and the unique_ptr that may
// own one needs the complete type to delete it.
BuildingsController::BuildingsController() = default;
BuildingsController::~BuildingsController() = default;

void BuildingsController::Init(Game::Core::Controller::Balance* balance, Quillfern::Persistence::Storage* storage,
                               WorkersController* workers, Economy::Data::ResourcesInfo* catalogue,
                               Economy::Controller::ResourcesController* resources) {
  workersController = workers;
  resourcesInfo = catalogue;
  resourcesController = resources;
  Engine::Logger& log = GetLogger();

  economySlot = storage != nullptr ? storage->Get<Economy::Data::EconomySlot>() : nullptr;
  tycoonSlot = storage != nullptr ? storage->Get<Data::TycoonSlot>() : nullptr;
  if (tycoonSlot == nullptr) {
    // The member owns this slot, so the raw pointer handed to the buildings stays valid while this
    // component lives.
    ownTycoonSlot = std::make_unique<Data::TycoonSlot>();
    tycoonSlot = ownTycoonSlot.get();
    log.LogError("BuildingsController: BuildingsData is null. Create new.", this);
  }
  buildingsData = &tycoonSlot->Buildings;
  buildingsInfo = balance != nullptr ? balance->Get<Data::BuildingsInfo>() : nullptr;
  if (buildingsInfo == nullptr) log.LogError("BuildingsController: the balance has no BuildingsInfo", this);

  const auto* progress = storage != nullptr ? storage->Get<Game::Data::ProgressSlot>() : nullptr;
  currentLocation = progress != nullptr ? progress->CurrentLocation : 1;

  // Gives false for a missing table as well as for an unknown id, so without a table no record is
  // made and no building is started.
  const auto lookUp = [this](const std::string& buildingId, std::shared_ptr<const BuildingInfo>& info) {
    return buildingsInfo != nullptr && buildingsInfo->TryGetBuildingInfo(currentLocation, buildingId, info);
  };

  // Only a wholly empty list is filled, which leaves saved progress untouched on later starts.
  // With three buildings, one of them not in the table, two records are saved; the second loop
  // then logs the third for both its missing table record and its missing saved record.
  if (buildingsData->Buildings.Count() == 0) {
    std::vector<std::shared_ptr<BuildingData>> records;
    for (const Engine::Ref<BuildingController>& building : buildings) {
      if (!building) continue;
      const std::string buildingId = building->Id();
      std::shared_ptr<const BuildingInfo> info;
      if (!lookUp(buildingId, info)) {
        log.LogError("Not found building with Id = " + buildingId + " in Balance!", this);
        continue;
      }
      auto record = std::make_shared<BuildingData>(buildingId);
      record->Upgrades.Add(std::make_shared<Data::UpgradeData>(info->UpgradeType, 0));
      records.push_back(std::move(record));
    }
    buildingsData->SetDefault(std::move(records));
  }
  tycoonSlot->SetDirty();

  for (const Engine::Ref<BuildingController>& building : buildings) {
    if (!building) continue;
    const std::string buildingId = building->Id();
    std::shared_ptr<const BuildingInfo> info;
    const bool hasInfo = lookUp(buildingId, info);
    if (!hasInfo) log.LogError("Not find BuildingInfo for Id = " + buildingId, this);
    std::shared_ptr<BuildingData> record;
    const bool hasData = buildingsData->TryGetBuildingData(buildingId, record);
    if (!hasData) log.LogError("Not find BuildingData for Id = " + buildingId, this);
    if (hasInfo && hasData) {
      building->Init(tycoonSlot, std::move(record), std::move(info), workersController, economySlot, resourcesInfo,
                     resourcesController);
    }
  }
}

// A linear scan that skips dead references; with duplicate ids the first in list order wins.
BuildingController* BuildingsController::TryGetBuilding(const std::string& buildingId) const {
  for (const Engine::Ref<BuildingController>& building : buildings) {
    if (BuildingController* found = building.Get(); found != nullptr && found->Id() == buildingId) return found;
  }
  return nullptr;
}

}  // namespace Game::Tycoon::Controller
