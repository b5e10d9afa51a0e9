/*
 * Lets the player raise the spawn limit of one unit collection, with the current limit read from
 * the saved battle slot and the maximum and step prices from a balance table. Init picks the
 * collection and gathers the sources, and Refresh derives the count, maximum and price that the
 * other methods rely on. Resource events take a shorter path that only recolours the button from
 * that stored price. A paid click changes the slot first and then goes back through Refresh, so
 * the row shows what was stored and not a guess.
 */
#include "Game/Battle/UI/WarriorLimitsPanel.h"

#include "Core/Logger/Log.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Battle/Data/BattleUnitsSpawnCountInfo.h"
#include "Game/Battle/Data/CollectionData.h"
#include "Game/Battle/Data/UnitIconsInfo.h"
#include "Game/Battle/UI/UpgradeTexts.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Quillfern/Persistence/Storage.h"

namespace Game::Battle::UI {

using ::Core::Logger::Log;
using ::Core::Logger::LogTag;

void WarriorLimitsPanel::Construct(Engine::DI::Resolver& resolver) {
  resourcesController = resolver.TryResolve<Economy::Controller::ResourcesController>();
  balance = resolver.TryResolve<Game::Core::Controller::Balance>();
  storage = resolver.TryResolve<Quillfern::Persistence::Storage>();
}

void WarriorLimitsPanel::Awake() {
  if (::Core::UI::TooltipView* view = tooltip.Get()) view->Hide(true);
  // The flag is set only once a button was really found, so OnDestroy removes the action only if
  // it was added.
  if (!clickWired) {
    if (::Core::UI::ButtonView* button = upgradeButtonView.Get()) {
      button->SetButtonClickAction(this, &WarriorLimitsPanel::OnUpgradeClick);
      clickWired = true;
    }
  }
}

void WarriorLimitsPanel::OnDestroy() {
  if (subscribed && resourcesController != nullptr) {
    resourcesController->OnResourceChanged().Remove(this, &WarriorLimitsPanel::OnResourceChangedHandler);
    resourcesController->OnResourceAdded().Remove(this, &WarriorLimitsPanel::OnResourceChangedHandler);
  }
  subscribed = false;
  if (clickWired) {
    if (::Core::UI::ButtonView* button = upgradeButtonView.Get()) {
      button->RemoveButtonClickAction(this, &WarriorLimitsPanel::OnUpgradeClick);
    }
    clickWired = false;
  }
}

// Can be called again for another collection: the sources are fetched anew, while the subscribed
// flag keeps the resource handlers from being added twice. Without a ProgressSlot the location
// keeps its earlier value, 0 at first.
void WarriorLimitsPanel::Init(const std::string& collectionName) {
  collection = collectionName;
  if (storage != nullptr) {
    if (const Game::Data::ProgressSlot* progressSlot = storage->Get<Game::Data::ProgressSlot>()) {
      location = progressSlot->CurrentLocation;
    }
    battleSlot = storage->Get<Data::BattleSlot>();
  }
  unitsInfo = balance != nullptr ? balance->Get<Data::BattleUnitsSpawnCountInfo>() : nullptr;
  if (resourcesController != nullptr && !subscribed) {
    resourcesController->OnResourceChanged().Add(this, &WarriorLimitsPanel::OnResourceChangedHandler);
    // A resource held for the first time is announced as added, not changed.
    resourcesController->OnResourceAdded().Add(this, &WarriorLimitsPanel::OnResourceChangedHandler);
    subscribed = true;
  }
  Refresh();
}

void WarriorLimitsPanel::Refresh() {
  // Without a slot there is no level to show, so the row keeps its present look; the same holds
  // when the search below finds no entry.
  if (battleSlot == nullptr) return;
  const Data::CollectionData* data = nullptr;
  // Entries are pointers and may be null, hence the check before the name is compared. The first
  // match wins, and a later duplicate is ignored.
  for (const auto& entry : battleSlot->CollectionDataList) {
    if (entry != nullptr && entry->Collection == collection) {
      data = entry.get();
      break;
    }
  }
  if (data == nullptr) return;

  if (Engine::UI::Image* icon = unitIcon.Get(); icon != nullptr && balance != nullptr) {
    if (const Data::UnitIconsInfo* icons = balance->Get<Data::UnitIconsInfo>()) {
      if (const std::string* sprite = icons->GetUnitIcon(collection)) icon->SetSprite(*sprite);
    }
  }
  currentCount = data->Level;
  // Zeroed first, so that a row without a table does not keep the maximum of an earlier refresh.
  maxCount = 0;
  if (unitsInfo != nullptr) unitsInfo->TryGetUnitMaxCount(location, collection, maxCount);

  if (Engine::GameObject* panel = openedPanel.Get()) panel->SetActive(currentCount > 0);
  if (Engine::GameObject* panel = lockedPanel.Get()) panel->SetActive(currentCount <= 0);
  // With a count of 3 and a maximum of 5 the label gets 3 and 4, and the bar below is filled to
  // 0.6. At 5 of 5 the label gets only the maximum and the bar is full.
  if (Engine::UI::Text* label = progressLabel.Get()) {
    label->SetText(currentCount < maxCount ? UpgradeTexts::LimitProgress(currentCount, currentCount + 1)
                                           : UpgradeTexts::LimitCount(maxCount));
  }
  if (Engine::UI::Image* fill = progress.Get()) {
    // A table gap (maximum 0) shows as a full bar, which is how it behaves: at its maximum.
    fill->SetFillAmount(maxCount > 0 ? static_cast<float>(currentCount) / static_cast<float>(maxCount) : 1.0f);
  }

  ::Core::UI::ButtonView* button = upgradeButtonView.Get();
  // Cleared before the early return below, so at the maximum CurrentPrice gives null and not the
  // price of the step just bought.
  hasPrice = false;
  currentPrice.clear();
  if (IsMaxLevel()) {
    if (button != nullptr) {
      button->SetPriceLabel(UpgradeTexts::Text("warrior_limit_max"));
      button->SetButtonInteractableColor(false, false, false);
    }
    return;
  }
  const std::vector<Economy::Data::KeyValueItem>* price = nullptr;
  // Prices are looked up by the limit being bought, not the one held: at a count of 3 the table is
  // asked for 4. An empty list counts as no price.
  if (unitsInfo != nullptr && unitsInfo->TryGetPrice(location, collection, currentCount + 1, price) &&
      price != nullptr && !price->empty()) {
    currentPrice = *price;
    hasPrice = true;
    if (button != nullptr) button->SetPriceLabel(UpgradeTexts::LimitPrice(currentPrice));
  }
  RefreshButtonInteractable();
}

void WarriorLimitsPanel::RefreshButtonInteractable() {
  ::Core::UI::ButtonView* button = upgradeButtonView.Get();
  if (button == nullptr) return;
  // Tested before the price because no price is stored at the maximum, and HasEnoughResources
  // would log an error on each resource change.
  if (IsMaxLevel()) {
    button->SetButtonInteractableColor(false, false, false);
    return;
  }
  button->SetButtonInteractableColor(HasEnoughResources(), false, false);
}

// Holdings affect neither the limit nor the price, so the colour is enough and the slot and tables
// are not read again.
void WarriorLimitsPanel::OnResourceChangedHandler(const std::string& /*resource*/, double /*amount*/) {
  RefreshButtonInteractable();
}

bool WarriorLimitsPanel::HasEnoughResources() const {
  if (!hasPrice || currentPrice.empty()) {
    Log::TraceError(LogTag::UI, this, "Price is NOT correct ");
    return false;
  }
  if (resourcesController == nullptr) return false;
  // Each item must be covered on its own: for a price of 10 and 5, holding 10 and 4 is refused.
  // Holding exactly the price is enough.
  for (const Economy::Data::KeyValueItem& item : currentPrice) {
    if (resourcesController->GetResource(item.Id) < item.Value) return false;
  }
  return true;
}

void WarriorLimitsPanel::OnUpgradeClick() {
  ::Core::UI::TooltipView* view = tooltip.Get();
  if (IsMaxLevel()) {
    if (view != nullptr) view->Show(UpgradeTexts::Text("warrior_limit_maximum_level"), false);
    return;
  }
  if (HasEnoughResources()) {
    // The order inside matters. Refresh rereads the level from the slot, so it follows
    // LevelUpCollection, and the event comes last because it passes the currentCount that Refresh
    // has just set.
    RemovePriceResource([this] {
      if (battleSlot != nullptr) battleSlot->LevelUpCollection(collection);
      Refresh();
      onLevelUp.Invoke(collection, currentCount);
    });
    return;
  }
  if (view != nullptr) view->Show(UpgradeTexts::ProduceMore(CurrentPrice()), false);
}

void WarriorLimitsPanel::RemovePriceResource(const std::function<void()>& onSuccess) {
  // Checked again although OnUpgradeClick has done so, because this method is public and can be
  // called directly.
  if (!HasEnoughResources()) {
    Log::TraceError(LogTag::UI, this, "not enough resources");
    return;
  }
  // Copied: paying changes resources, and a listener may refresh this row's price.
  const std::vector<Economy::Data::KeyValueItem> price = currentPrice;
  for (const Economy::Data::KeyValueItem& item : price) {
    // Paying is adding a negative amount: an item with a value of 30 is added as -30.
    if (resourcesController == nullptr || !resourcesController->TryAddResource(item.Id, -item.Value)) {
      Log::TraceError(LogTag::UI, this, "RemovePriceResource(): Removing " + item.Id + " resource problem!");
    }
  }
  // Called before this method returns, and an empty function is allowed.
  if (onSuccess) onSuccess();
}

}  // namespace Game::Battle::UI
