/*
 * Runs one unit button, which is locked while its allowance is 0 or less and open above that.
 * Construct collects the services, Awake hooks the click, and Init sets the kind, price and
 * allowance, so it needs the services already there. A click on an open button asks the grid
 * controller for a unit and uses up one spawn; on a locked one it checks the price and hands the
 * level-up to RemovePriceResource. The click does not change the allowance itself: that arrives
 * through UpdateMaxCount, which redraws the button and starts or stops following the resources.
 */
#include "Game/Merge/UI/SpawnUnitButton.h"

#include <algorithm>
#include <string_view>

#include "Core/Audio/Controller/AudioController.h"
#include "Core/Logger/Log.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Battle/Data/UnitIconsInfo.h"
#include "Game/Battle/Data/UnitsOnLocationsInfo.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Game/Merge/Controller/MergeGridUnitsController.h"
#include "Game/Merge/UI/SpawnTexts.h"
#include "Game/Merge/UI/SpawnUnitsPanel.h"
#include "Quillfern/Persistence/Storage.h"

namespace Game::Merge::UI {

namespace SpawnUnitButtonDetail {

// The enum's text name is the key for the location lists, the icons and the saved collections, so
// all of them must use the same spelling. A value outside the enum gives "Unknown".
std::string NameOf(Battle::ViewController::EntityType type) {
  for (const auto& entry : EnumEntries(Battle::ViewController::EntityType{})) {
    if (entry.Value == type) return std::string(entry.Name);
  }
  return "Unknown";
}

}  // namespace SpawnUnitButtonDetail

using SpawnUnitButtonDetail::NameOf;

void SpawnUnitButton::Construct(Engine::DI::Resolver& resolver) {
  services.AudioController = resolver.TryResolve<::Core::Audio::Controller::AudioController>();
  services.MergeGridUnitsController = resolver.TryResolve<Controller::MergeGridUnitsController>();
  services.ResourcesController = resolver.TryResolve<Economy::Controller::ResourcesController>();
  services.Balance = resolver.TryResolve<Game::Core::Controller::Balance>();
  services.Storage = resolver.TryResolve<Quillfern::Persistence::Storage>();
}

void SpawnUnitButton::Awake() {
  // The click is hooked only when the button is first found, so a repeated Awake cannot make one
  // press count twice.
  if (spawnButton == nullptr) {
    spawnButton = GetGameObject().GetComponent<Engine::UI::Button>();
    if (spawnButton != nullptr) spawnButton->onClick.Add(this, &SpawnUnitButton::OnSpawnButtonClick);
  }
  HideTooltip();
}

void SpawnUnitButton::Start() { GetGameObject().SetActive(IsShowButton()); }

void SpawnUnitButton::OnDestroy() {
  // The button is a component of this very object, so it is still there while this goes.
  if (spawnButton != nullptr) spawnButton->onClick.Remove(this, &SpawnUnitButton::OnSpawnButtonClick);
  spawnButton = nullptr;
  // Drops the resource subscription as well, so that a later change does not call into a destroyed
  // component.
  FollowResources(false);
}

bool SpawnUnitButton::IsShowButton() const {
  if (!checkAvailability) return true;
  const auto* progress = services.Storage != nullptr ? services.Storage->Get<Game::Data::ProgressSlot>() : nullptr;
  const auto* unitsInfo = services.Balance != nullptr ? services.Balance->Get<Battle::Data::UnitsOnLocationsInfo>() : nullptr;
  if (progress == nullptr || unitsInfo == nullptr) return false;
  const int location = progress->CurrentLocation;
  const auto& list = unitsInfo->UnitsOnLocationList();
  // Locations count from 1 and the list from 0, so location 1 reads index 0. Both ends are tested
  // before the subtraction, and a location beyond the table hides the button.
  if (location < 1 || location > static_cast<int>(list.size())) return false;
  const std::vector<std::string>& kinds = list[static_cast<std::size_t>(location - 1)].Collections;
  return std::find(kinds.begin(), kinds.end(), NameOf(unitType)) != kinds.end();
}

// The kind, price and count are stored before UpdateMaxCount, because that call already draws the
// price and compares it with the player's resources.
void SpawnUnitButton::Init(SpawnUnitsPanel* panel, EntityType type, int maxCount, const Price& unlockPrice) {
  spawnUnitsPanel = panel;
  unitType = type;
  price = unlockPrice;
  currentCount = 0;
  UpdateMaxCount(maxCount);
  const auto* icons = services.Balance != nullptr ? services.Balance->Get<Battle::Data::UnitIconsInfo>() : nullptr;
  if (const std::string* sprite = icons != nullptr ? icons->GetUnitIcon(NameOf(type)) : nullptr) {
    if (Engine::UI::Image* image = icon.Get()) image->SetSprite(*sprite);
  }
}

void SpawnUnitButton::UpdateMaxCount(int maxCount) {
  // The spawns already used are kept: after 2 spawns, going from 3 to 5 changes the counter from
  // 1/3 to 3/5. ResetCount is what gives them back.
  currentMaxCount = maxCount;
  RefreshCounter();
  // A locked button follows the player's resources: its background tells whether it can be bought.
  FollowResources(maxCount <= 0);
}

void SpawnUnitButton::FollowResources(bool follow) {
  // Asking for the state already held does nothing, so the handler is added once at most and
  // removed only after it was added.
  if (follow == followsResources || services.ResourcesController == nullptr) return;
  if (follow) {
    services.ResourcesController->OnResourceChanged().Add(this, &SpawnUnitButton::OnResourceChangedHandler);
  } else {
    services.ResourcesController->OnResourceChanged().Remove(this, &SpawnUnitButton::OnResourceChangedHandler);
  }
  followsResources = follow;
}

void SpawnUnitButton::ResetCount() {
  currentCount = 0;
  RefreshCounter();
}

void SpawnUnitButton::RefreshCounter() {
  const bool isOpened = currentMaxCount > 0;
  // Both states are drawn inside the opened view; what differs is whether its default or its first
  // view is active.
  if (Engine::GameObject* view = locked.Get()) view->SetActive(false);
  if (Engine::GameObject* view = opened.Get()) view->SetActive(true);
  if (Engine::GameObject* view = openedDefaultView.Get()) view->SetActive(isOpened);
  if (Engine::GameObject* view = openedFirstView.Get()) view->SetActive(!isOpened);
  if (!isOpened && !price.empty()) {
    if (Engine::UI::Text* label = priceLabel.Get()) label->SetText(PriceText(price));
  }
  if (isOpened) {
    // Shows what is left, not what was used: 1 spawn out of 3 gives 2 and 3.
    if (Engine::UI::Text* label = counterLabel.Get()) label->SetText(SpawnTexts::Counter(currentMaxCount - currentCount, currentMaxCount));
  }
  RefreshIconBack(isOpened);
}

void SpawnUnitButton::RefreshIconBack(bool isOpened) {
  Engine::UI::Image* back = iconBack.Get();
  if (back == nullptr) return;
  // An open button depends only on its own count here; a full party does not change the background
  // and is reported on the click.
  const bool canAct = isOpened ? currentCount < currentMaxCount : HasEnoughResources();
  // Called on every change of the stock while locked: an unchanged sprite is not set again.
  const std::string& wanted = canAct ? enableSpawnSprite : disableSpawnSprite;
  if (back->Sprite() != wanted) back->SetSprite(wanted);
}

bool SpawnUnitButton::HasEnoughResources() const {
  // all_of is true for an empty range, so without this test a missing price would count as
  // affordable.
  if (price.empty()) {
    ::Core::Logger::Log::TraceError(::Core::Logger::LogTag::UI, this, "Price is NOT correct ");
    return false;
  }
  if (services.ResourcesController == nullptr) return false;
  return std::all_of(price.begin(), price.end(), [this](const Economy::Data::KeyValueItem& item) {
    return services.ResourcesController->HasEnoughResource(item.Id, item.Value);
  });
}

bool SpawnUnitButton::TryRemovePriceResource() {
  // All items are checked before any is taken, so a price short in its second item leaves the
  // first one untouched. This also rules out a null ResourcesController for the loop below.
  if (!HasEnoughResources()) {
    ::Core::Logger::Log::TraceError(::Core::Logger::LogTag::UI, this, "not enough resources");
    return false;
  }
  for (const Economy::Data::KeyValueItem& item : price) {
    if (!services.ResourcesController->TryAddResource(item.Id, -static_cast<double>(item.Value))) {
      ::Core::Logger::Log::TraceError(::Core::Logger::LogTag::UI, this,
                                      "RemovePriceResource(): Removing " + item.Id + " resource problem!");
    }
  }
  return true;
}

void SpawnUnitButton::PlayClip(const Engine::AudioClip& clip) const {
  if (services.AudioController != nullptr && clip.IsSet()) services.AudioController->PlaySound(clip);
}

// The allowance picks between spawning and buying. When both the button's spawns and the party are
// used up, the unit limit is the one reported, because spawnsLeft is tested first.
void SpawnUnitButton::OnSpawnButtonClick() {
  if (currentMaxCount > 0) {
    const bool spawnsLeft = currentCount < currentMaxCount;
    // A button without a panel has no party to ask, so only its own count limits it.
    const bool partyHasRoom = spawnUnitsPanel == nullptr || spawnUnitsPanel->IsSpawnAvailable();
    if (spawnsLeft && partyHasRoom) {
      PlayClip(spawnClip);
      if (services.MergeGridUnitsController != nullptr) {
        services.MergeGridUnitsController->TrySpawnUnit(unitType, Controller::MergeGridUnitsController::SpawnLevel);
      }
      // Used even when the grid refuses the unit (no free cell): the press counted.
      ++currentCount;
      // Redraws after the count has gone up, so the last spawn also switches the background.
      RefreshCounter();
    } else if (spawnsLeft) {
      PlayClip(buttonClickClip);
      ShowPartyLimitTooltip();
    } else {
      PlayClip(buttonClickClip);
      ShowUnitLimitTooltip();
    }
    return;
  }
  // The button is locked from here on, so the press is an attempt to buy the kind.
  PlayClip(buttonClickClip);
  if (!HasEnoughResources()) {
    ShowNotEnoughResourcesTooltip();
    return;
  }
  // The level-up is passed as a callback and looks up the slot only when it runs; without storage
  // or a slot it does nothing.
  RemovePriceResource([this] {
    Battle::Data::BattleSlot* slot = services.Storage != nullptr ? services.Storage->Get<Battle::Data::BattleSlot>() : nullptr;
    if (slot != nullptr) slot->LevelUpCollection(NameOf(unitType));
  });
}

void SpawnUnitButton::ShowInfo(const std::string& text) {
  // Tested first, so a button without a tooltip does not close those of the others.
  if (infoTooltip.Get() == nullptr) return;
  if (spawnUnitsPanel != nullptr) {
    // The hiding has to come before Show, so that this button's message is the one left on screen.
    spawnUnitsPanel->HideAllButtonsTooltips();
  } else {
    HideTooltip();
  }
  infoTooltip.Get()->Show(text, false);
}

void SpawnUnitButton::ShowUnitLimitTooltip() { ShowInfo(SpawnTexts::UnitLimitReached()); }

void SpawnUnitButton::ShowPartyLimitTooltip() { ShowInfo(SpawnTexts::PartyLimitReached()); }

void SpawnUnitButton::ShowNotEnoughResourcesTooltip() { ShowInfo(NotEnoughResourcesText(price)); }

std::string SpawnUnitButton::NotEnoughResourcesText(const Price& items) { return SpawnTexts::NotEnoughResources(items); }

std::string SpawnUnitButton::PriceText(const Price& items) { return SpawnTexts::Price(items); }

void SpawnUnitButton::HideTooltip() {
  if (::Core::UI::TooltipView* tooltip = infoTooltip.Get()) tooltip->Hide(true);
}

// The changed resource and its amount are ignored, because a price may hold several items and
// RefreshIconBack checks them all again.
void SpawnUnitButton::OnResourceChangedHandler(const std::string&, double) { RefreshIconBack(currentMaxCount > 0); }

}  // namespace Game::Merge::UI
