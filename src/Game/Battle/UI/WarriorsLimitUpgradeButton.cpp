/*
 * Lights a marker on a button while some collection's next limit step can be paid for, and opens
 * the popup on a click. Two stages feed the marker: a price list built from the battle slot and
 * the balance table, then a test of that list against the resources held. Level-ups rerun both
 * stages, while resource changes rerun only the second. Construct must come before Start, because
 * Init reads the pointers it resolves; if one of them is null the marker stays off.
 */
#include "Game/Battle/UI/WarriorsLimitUpgradeButton.h"

#include "Core/Logger/Log.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Battle/Data/BattleUnitsSpawnCountInfo.h"
#include "Game/Battle/Data/CollectionData.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Quillfern/Persistence/Storage.h"

namespace Game::Battle::UI {

void WarriorsLimitUpgradeButton::Construct(Engine::DI::Resolver& resolver) {
  resourcesController = resolver.TryResolve<Economy::Controller::ResourcesController>();
  balance = resolver.TryResolve<Game::Core::Controller::Balance>();
  storage = resolver.TryResolve<Quillfern::Persistence::Storage>();
}

void WarriorsLimitUpgradeButton::Awake() {
  // Wired on waking, so a press in the first frame, before Start, already opens the popup.
  if (Engine::UI::Button* opener = button.Get()) opener->onClick.Add(this, &WarriorsLimitUpgradeButton::ShowPopup);
}

void WarriorsLimitUpgradeButton::Start() { Init(); }

void WarriorsLimitUpgradeButton::OnDestroy() {
  if (Engine::UI::Button* opener = button.Get()) opener->onClick.Remove(this, &WarriorsLimitUpgradeButton::ShowPopup);
  // Awake wires the click on its own, so an object destroyed before Init has only that handler to
  // drop.
  if (!subscribed) return;
  subscribed = false;
  if (WarriorsLimitsPopup* shown = popup.Get()) {
    shown->OnLevelUpEvent().Remove(this, &WarriorsLimitUpgradeButton::OnLevelUpHandler);
  }
  if (resourcesController != nullptr) {
    resourcesController->OnResourceChanged().Remove(this, &WarriorsLimitUpgradeButton::OnResourcesUpdatedHandler);
    resourcesController->OnResourceAdded().Remove(this, &WarriorsLimitUpgradeButton::OnResourcesUpdatedHandler);
  }
}

void WarriorsLimitUpgradeButton::Init() {
  if (storage != nullptr) {
    battleSlot = storage->Get<Data::BattleSlot>();
    if (const Game::Data::ProgressSlot* progressSlot = storage->Get<Game::Data::ProgressSlot>()) {
      location = progressSlot->CurrentLocation;
    }
  }
  unitsInfo = balance != nullptr ? balance->Get<Data::BattleUnitsSpawnCountInfo>() : nullptr;
  // Init can be called again: the slot, location and table are read anew, but a second set of
  // handlers would run the refreshes twice per event.
  if (!subscribed) {
    subscribed = true;
    if (WarriorsLimitsPopup* shown = popup.Get()) {
      shown->OnLevelUpEvent().Add(this, &WarriorsLimitUpgradeButton::OnLevelUpHandler);
    }
    if (resourcesController != nullptr) {
      resourcesController->OnResourceChanged().Add(this, &WarriorsLimitUpgradeButton::OnResourcesUpdatedHandler);
      // A resource held for the first time is announced as added, not changed.
      resourcesController->OnResourceAdded().Add(this, &WarriorsLimitUpgradeButton::OnResourcesUpdatedHandler);
    }
  }
  RefreshPrices();
  RefreshUpgradeable();
  // RefreshUpgradeable leaves the marker alone when canUpgrade was false and stays so, so this
  // call is what replaces the marker's authored state.
  RefreshButtonView();
}

void WarriorsLimitUpgradeButton::RefreshPrices() {
  prices.clear();
  if (battleSlot == nullptr) return;
  for (const auto& data : battleSlot->CollectionDataList) {
    if (data == nullptr) continue;
    currentCount = data->Level;
    // Reset for each collection: without a table it stays 0, so a level of 0 or more counts as
    // full and gets no price.
    maxCount = 0;
    if (unitsInfo != nullptr) unitsInfo->TryGetUnitMaxCount(location, data->Collection, maxCount);
    if (currentCount >= maxCount) continue;
    // The price wanted is that of the level after the current one: at level 3 with a maximum of 5
    // it is the price of level 4, while at level 5 the collection was skipped above.
    const Price* price = nullptr;
    if (unitsInfo != nullptr && unitsInfo->TryGetPrice(location, data->Collection, currentCount + 1, price) &&
        price != nullptr) {
      prices.emplace_back(*price);
    } else {
      prices.emplace_back(std::nullopt);
    }
  }
}

void WarriorsLimitUpgradeButton::RefreshUpgradeable() {
  for (const std::optional<Price>& price : prices) {
    if (HasEnoughResources(price ? &*price : nullptr)) {
      canUpgrade = true;
      RefreshButtonView();
      return;
    }
  }
  // Reached only when no price is affordable; the marker is touched just on the change from true
  // to false.
  if (canUpgrade) {
    canUpgrade = false;
    RefreshButtonView();
  }
}

void WarriorsLimitUpgradeButton::RefreshButtonView() {
  if (Engine::GameObject* marker = upgradeMarker.Get()) marker->SetActive(canUpgrade);
}

bool WarriorsLimitUpgradeButton::HasEnoughResources(const Price* price) const {
  if (price == nullptr || price->empty()) {
    ::Core::Logger::Log::TraceError(::Core::Logger::LogTag::UI, this, "Price is NOT correct ");
    return false;
  }
  if (resourcesController == nullptr) return false;
  // Every item must be covered, and holding exactly the price is enough.
  for (const Economy::Data::KeyValueItem& item : *price) {
    if (resourcesController->GetResource(item.Id) < item.Value) return false;
  }
  return true;
}

void WarriorsLimitUpgradeButton::ShowPopup() {
  if (WarriorsLimitsPopup* shown = popup.Get()) shown->Show();
}

void WarriorsLimitUpgradeButton::OnLevelUpHandler(const std::string& /*collection*/, int /*level*/) {
  // The cached list was built for the levels before this step, so it is rebuilt before it is
  // tested.
  RefreshPrices();
  RefreshUpgradeable();
}

void WarriorsLimitUpgradeButton::OnResourcesUpdatedHandler(const std::string& /*resource*/, double /*amount*/) {
  RefreshUpgradeable();
}

}  // namespace Game::Battle::UI
