#include "Game/Tycoon/Controller/BuildingController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "Engine/Log/Logger.h"
#include "Engine/Object/GameObject.h"
#include "Game/Economy/Controller/FlyingResourcesController.h"
#include "Game/Economy/Controller/PriceMessages.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Game/Economy/Data/EconomySlot.h"
#include "Game/Economy/Data/ResourcesInfo.h"
#include "Game/Tycoon/Data/BuildingData.h"
#include "Game/Tycoon/Data/BuildingInfo.h"
#include "Game/Tycoon/Data/TycoonSlot.h"
#include "Game/Tycoon/UI/BuildingTexts.h"
#include "Game/Tycoon/UI/BuildingUI.h"
#include "Game/Tycoon/View/BuildingView.h"

namespace Game::Tycoon::Controller {

using Economy::Data::KeyValueItem;

namespace BuildingControllerDetail {

// The stock shown on the panel, as a whole number that fits.
int WholeAmount(double amount) {
  if (!(amount > 0)) return 0;
  if (amount >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(amount);
}

}  // namespace BuildingControllerDetail

void BuildingController::Construct(Engine::DI::Resolver& resolver) {
  flyingResourcesController = resolver.TryResolve<Economy::Controller::FlyingResourcesController>();
}

std::string BuildingController::Id() const {
  const View::BuildingView* view = buildingView.Get();
  return view != nullptr ? view->Id() : std::string();
}

UI::BuildingUI* BuildingController::BuildingUI() const { return buildingUI.Get(); }

bool BuildingController::IsBuilt() const { return buildingData != nullptr && buildingData->Rank > 0; }

void BuildingController::Init(Data::TycoonSlot* tycoon, std::shared_ptr<Data::BuildingData> data,
                              std::shared_ptr<const Data::BuildingInfo> info, WorkersController* workers,
                              Economy::Data::EconomySlot* economy, Economy::Data::ResourcesInfo* catalogue,
                              Economy::Controller::ResourcesController* resources) {
  Unsubscribe();
  tycoonSlot = tycoon;
  buildingData = std::move(data);
  buildingInfo = std::move(info);
  workersController = workers;
  economySlot = economy;
  resourcesInfo = catalogue;
  resourcesController = resources;
  if (buildingData == nullptr || buildingInfo == nullptr) {
    GetLogger().LogError("BuildingController: Init without a building record", this);
    return;
  }
  Engine::Logger& log = GetLogger();

  currentRank = buildingData->Rank;
  View::BuildingView* view = buildingView.Get();
  if (view != nullptr) view->Refresh(currentRank);

  if (Engine::GameObject* panel = Instantiate(buildingUITemplate, buildingsOverlaysParent.Get())) {
    buildingUI = panel->GetComponent<UI::BuildingUI>();
    if (!buildingUI) {
      log.LogError("BuildingController: the template " + buildingUITemplate + " has no BuildingUI", this);
      Destroy(panel);
    }
  }
  id = buildingInfo->Id;
  product = buildingInfo->Product;
  resourceInfo = nullptr;
  std::string icon;
  if (resourcesInfo == nullptr || !resourcesInfo->TryGetResourceInfo(product, resourceInfo)) {
    log.LogError("Not found icon for " + product, this);
  } else {
    icon = resourceInfo->icon;
  }
  upgradeMaxLevel = buildingInfo->GetLevelMax();

  if (UI::BuildingUI* panel = buildingUI.Get()) panel->Init(&GetTransform(), id, icon);

  RefreshFull();

  double amount = 0;
  if (economySlot == nullptr || !economySlot->TryGetResource(product, amount)) {
    log.LogError("Not found " + product + " in EconomySlot", this);
  }
  currentResAmount = amount;
  if (UI::BuildingUI* panel = buildingUI.Get()) panel->RefreshAmount(BuildingControllerDetail::WholeAmount(amount));

  if (UI::BuildingUI* panel = buildingUI.Get()) {
    panel->OnButtonClickEvent().Add(this, &BuildingController::OnButtonClickHandler);
    panel->OnChangeWorkersCountClickEvent().Add(this, &BuildingController::OnChangeWorkersCountHandler);
  }
  if (resourcesController != nullptr) {
    if (resourcesController->GetEconomySlot() != nullptr) {
      double stored = 0;
      if (!resourcesController->GetEconomySlot()->TryGetResource(product, stored)) {
        resourcesController->TryAddResource(product, 0);
      }
    }
    // Added and removed ids change what the stock covers as much as a changed amount does.
    resourcesController->OnResourceChanged().Add(this, &BuildingController::OnResourceChanged);
    resourcesController->OnResourceAdded().Add(this, &BuildingController::OnResourceChanged);
    resourcesController->OnResourceRemoved().Add(this, &BuildingController::OnResourceChanged);
  }
  subscribed = true;
}

void BuildingController::OnDestroy() { Unsubscribe(); }

void BuildingController::Unsubscribe() {
  if (!subscribed) return;
  subscribed = false;
  if (UI::BuildingUI* panel = buildingUI.Get()) {
    panel->OnButtonClickEvent().Remove(this, &BuildingController::OnButtonClickHandler);
    panel->OnChangeWorkersCountClickEvent().Remove(this, &BuildingController::OnChangeWorkersCountHandler);
  }
  if (resourcesController != nullptr) {
    resourcesController->OnResourceChanged().Remove(this, &BuildingController::OnResourceChanged);
    resourcesController->OnResourceAdded().Remove(this, &BuildingController::OnResourceChanged);
    resourcesController->OnResourceRemoved().Remove(this, &BuildingController::OnResourceChanged);
  }
}

void BuildingController::RefreshFull() {
  if (!RefreshRecords()) return;
  RefreshPanel();
}

// Steps 1 to 4 of the refresh: the records, the state and the price. False (logged) when a
// record the state needs is missing.
bool BuildingController::RefreshRecords() {
  Engine::Logger& log = GetLogger();
  buildingInfo->TryGetRankInfo(currentRank - 1, prevRankInfo);
  buildingInfo->TryGetRankInfo(currentRank, currentRankInfo);

  if (currentRank != 0) {
    if (!buildingData->HasUpgrades()) return false;
    currentLevel = buildingData->Upgrades[0]->Level;
    if (!buildingInfo->TryGetLevelInfo(currentLevel, currentLevelInfo)) {
      log.LogError("BuildingController: " + id + " has no level record " + std::to_string(currentLevel), this);
      return false;
    }
    if (prevRankInfo == nullptr) {
      log.LogError("BuildingController: " + id + " has no rank record " + std::to_string(currentRank - 1), this);
      return false;
    }
    upgradeStartLevel = prevRankInfo->RankOnLevel;
    upgradeTargetLevel = currentRankInfo != nullptr ? currentRankInfo->RankOnLevel : upgradeMaxLevel;
  }

  if (currentLevel >= upgradeMaxLevel) {
    currentState = BuildingState::MaxLevel;
  } else if (currentRank <= 0) {
    currentState = buildingData->RankProgress > 0 ? BuildingState::BuildInProgress : BuildingState::NotBuilt;
  } else if (currentLevel < upgradeTargetLevel) {
    currentState = BuildingState::ReadyForUpgrade;
  } else {
    currentState = buildingData->RankProgress > 0 ? BuildingState::RankUpInProgress : BuildingState::ReadyForRankUp;
  }

  hasPrice = false;
  currentPrice.clear();
  switch (currentState) {
    case BuildingState::ReadyForUpgrade:
      currentPrice = currentLevelInfo->Price;
      hasPrice = true;
      break;
    case BuildingState::NotBuilt:
    case BuildingState::BuildInProgress:
    case BuildingState::ReadyForRankUp:
    case BuildingState::RankUpInProgress:
      if (currentRankInfo == nullptr) {
        log.LogError("BuildingController: " + id + " has no rank record " + std::to_string(currentRank), this);
        return false;
      }
      currentPrice = currentRankInfo->Price;
      hasPrice = true;
      break;
    default:
      break;
  }
  return true;
}

void BuildingController::RefreshPanel() {
  currentPriceString = currentState == BuildingState::MaxLevel ? UI::BuildingTexts::Max()
                                                                : UI::BuildingTexts::Price(currentPrice);
  if (currentRank > 0) RefreshWorkers();

  UI::BuildingUI* panel = buildingUI.Get();
  if (panel == nullptr) return;
  panel->UpdateButtonState(currentState);
  switch (currentState) {
    case BuildingState::NotBuilt:
      panel->RefreshWindow(false);
      panel->RefreshProgressPanel(false);
      panel->RefreshButton(UI::BuildingTexts::Header(currentState), currentPriceString);
      break;
    case BuildingState::BuildInProgress:
      panel->RefreshWindow(false);
      panel->RefreshProgressPanel(true);
      panel->RefreshProgress(0);
      panel->RefreshButton(UI::BuildingTexts::Header(currentState), currentPriceString);
      break;
    case BuildingState::ReadyForUpgrade: {
      panel->RefreshWindow(true);
      panel->RefreshProgressPanel(true);
      // A span of no levels (a table fault) shows an empty bar rather than a division by 0.
      const int span = upgradeTargetLevel - upgradeStartLevel;
      const float fill = span > 0 ? static_cast<float>(currentLevel - upgradeStartLevel) / static_cast<float>(span) : 0;
      panel->RefreshProgress(std::clamp(fill, 0.0f, 1.0f));
      panel->RefreshButton(UI::BuildingTexts::Header(currentState), currentPriceString);
      break;
    }
    case BuildingState::ReadyForRankUp:
    case BuildingState::MaxLevel:
      panel->RefreshWindow(true);
      panel->RefreshProgressPanel(true);
      panel->RefreshProgress(1);
      panel->RefreshButton(UI::BuildingTexts::Header(currentState), currentPriceString);
      break;
    default:
      break;
  }
  if (currentState != BuildingState::MaxLevel && !HasEnoughResources()) panel->DisableButton();
}

void BuildingController::RefreshWorkers() {
  currentWorkersCount = tycoonSlot != nullptr ? tycoonSlot->Workers.GetWorkersCountOnBuilding(id) : 0;
  // A level of no time (a table fault) produces nothing rather than infinitely much.
  const int time = currentLevelInfo != nullptr ? currentLevelInfo->Time : 0;
  currentSpeed = time > 0 ? static_cast<float>(currentLevelInfo->Amount) / static_cast<float>(time) *
                                static_cast<float>(currentWorkersCount) * 60.0f
                          : 0.0f;
  currentWorkersInfo = UI::BuildingTexts::Workers(currentWorkersCount, workerCountMax);
  if (UI::BuildingUI* panel = buildingUI.Get()) {
    panel->RefreshSpeed(currentSpeed);
    panel->RefreshWorkersInfo(currentWorkersInfo);
  }
}

void BuildingController::RefreshButtonColor() {
  UI::BuildingUI* panel = buildingUI.Get();
  if (panel == nullptr) return;
  panel->UpdateButtonState(currentState);
  if (currentState != BuildingState::MaxLevel && !HasEnoughResources()) panel->DisableButton();
}

void BuildingController::RefreshAmount() {
  if (resourcesController != nullptr) currentResAmount = resourcesController->GetResource(product);
  if (UI::BuildingUI* panel = buildingUI.Get()) panel->RefreshAmount(BuildingControllerDetail::WholeAmount(currentResAmount));
}

bool BuildingController::HasEnoughResources() const {
  if (!hasPrice || currentPrice.empty()) {
    GetLogger().LogError("Building Price is NOT correct ", this);
    return false;
  }
  if (resourcesController != nullptr) return resourcesController->HasEnoughResources(currentPrice);
  if (economySlot == nullptr) return false;
  return std::all_of(currentPrice.begin(), currentPrice.end(), [this](const KeyValueItem& item) {
    return economySlot->HasResource(item.Id, static_cast<double>(item.Value));
  });
}

void BuildingController::OnResourceChanged(const std::string& resource, double) {
  if (buildingData == nullptr) return;
  if (resource == product) RefreshAmount();
  RefreshButtonColor();
}

void BuildingController::OnButtonClickHandler() {
  if (buildingData == nullptr || !HasEnoughResources()) return;
  void (BuildingController::*action)() = nullptr;
  if (currentState == BuildingState::NotBuilt || currentState == BuildingState::ReadyForRankUp) {
    action = &BuildingController::RankUp;
  } else if (currentState == BuildingState::ReadyForUpgrade) {
    action = &BuildingController::LevelUp;
  } else {
    return;
  }
  if (resourcesController == nullptr) return;
  resourcesController->TryPayPrice(currentPrice, Economy::Controller::PriceMessages::Building, true,
                                   [this, action] { (this->*action)(); });
}

void BuildingController::RankUp() {
  buildingData->IncRank();
  if (tycoonSlot != nullptr) tycoonSlot->SetDirty();
  currentRank = buildingData->Rank;
  RefreshFull();
  if (View::BuildingView* view = buildingView.Get()) view->Refresh(currentRank);
}

void BuildingController::LevelUp() {
  if (!buildingData->HasUpgrades()) return;
  Data::UpgradeData& track = *buildingData->Upgrades[0];
  track.Level += 1;
  if (tycoonSlot != nullptr) tycoonSlot->SetDirty();
  currentLevel = track.Level;
  RefreshFull();
}

void BuildingController::OnChangeWorkersCountHandler(int delta) {
  (void)delta;
}

}  // namespace Game::Tycoon::Controller
