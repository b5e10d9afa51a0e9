/*
 * Builds the row of spawn buttons for the current location and keeps the buttons and the party bar
 * in step with the grid's counters and the battle slot's levels. The services must be set before
 * waking, since Awake takes the counter subscriptions from them; Start then fills the slot, makes
 * the buttons and starts the init timer. After that the panel is driven by events: grid counters
 * lead to the bar and label, level changes to the matching button, battle start and end to the
 * container's visibility. OnDestroy takes off the listeners that Awake, Start and InitData added.
 */
#include "Game/Merge/UI/SpawnUnitsPanel.h"

#include <string_view>

#include "Core/Extensions/ReactiveExtensions.h"
#include "Core/Logger/Log.h"
#include "Engine/Tween/TransformTweens.h"
#include "Engine/Tween/TweenManager.h"
#include "Engine/UI/LayoutRebuilder.h"
#include "Engine/UI/RectTransform.h"
#include "Game/Battle/Controller/BattleController.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Battle/Data/BattleUnitsSpawnCountInfo.h"
#include "Game/Battle/Data/CollectionData.h"
#include "Game/Battle/Data/UnitsOnLocationsInfo.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Core/Utils/EnumParser.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Game/Merge/Controller/IMergeUnitsController.h"
#include "Game/Merge/Controller/MergeGridUnitsController.h"
#include "Game/Merge/UI/SpawnTexts.h"
#include "Game/Merge/UI/SpawnUnitButton.h"
#include "Quillfern/Localization/LocalizeText.h"
#include "Quillfern/Persistence/Storage.h"

namespace Game::Merge::UI {

using ::Core::Extensions::ReactiveExtensions;
using Battle::ViewController::EntityType;

namespace SpawnUnitsPanelDetail {

// The location's kinds (location n at index n - 1); null when the table has no such entry.
const std::vector<std::string>* LocationCollections(const Battle::Data::UnitsOnLocationsInfo& unitsInfo, int location) {
  const auto& list = unitsInfo.UnitsOnLocationList();
  // The range check comes before the cast: location 0 would give -1, which becomes a huge index as
  // size_t. With three entries, locations 1 to 3 pass and 4 returns null.
  if (location < 1 || location > static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(location - 1)].Collections;
}

}  // namespace SpawnUnitsPanelDetail

void SpawnUnitsPanel::Construct(Engine::DI::Resolver& resolver) {
  services.ResourcesController = resolver.TryResolve<Economy::Controller::ResourcesController>();
  services.MergeGridUnitsController = resolver.TryResolve<Controller::MergeGridUnitsController>();
  services.MergeUnitsController = resolver.TryResolve<Controller::IMergeUnitsController>();
  // When the interface is not registered, the concrete grid controller stands in for it, so the
  // counters are still followed.
  if (services.MergeUnitsController == nullptr) services.MergeUnitsController = services.MergeGridUnitsController;
  services.Balance = resolver.TryResolve<Game::Core::Controller::Balance>();
  services.Storage = resolver.TryResolve<Quillfern::Persistence::Storage>();
  services.BattleController = resolver.TryResolve<Battle::Controller::BattleController>();
}

void SpawnUnitsPanel::Awake() {
  // A second call would add each grid listener again; the flag also tells OnDestroy whether there
  // is anything to take off.
  if (awake) return;
  awake = true;
  if (Engine::Transform* pointer = spawnTooltip.Get()) pointer->GetGameObject().SetActive(false);
  if (Engine::Transform* pointer = upgradeTooltip.Get()) pointer->GetGameObject().SetActive(false);
  if (Controller::IMergeUnitsController* grid = services.MergeUnitsController) {
    ReactiveExtensions::SubscribeAndCall(grid->UnitsCount(), this, &SpawnUnitsPanel::OnUnitsCountChanged);
    // The party limit needs two counters, and each handler reads the other one's current value, so
    // the bar is right whichever of the two changes or is delivered first.
    ReactiveExtensions::SubscribeAndCall(grid->MaxUnitCount(), this, &SpawnUnitsPanel::OnMaxUnitCountChanged);
    ReactiveExtensions::SubscribeAndCall(grid->SpawnedUnitsCount(), this, &SpawnUnitsPanel::OnSpawnedUnitsCountChanged);
    grid->OnResetUnitsCountEvent().Add(this, &SpawnUnitsPanel::OnResetHandler);
  }
}

void SpawnUnitsPanel::Start() {
  using SpawnUnitsPanelDetail::LocationCollections;
  const int location = CurrentLocation();
  const auto* unitsInfo = services.Balance != nullptr ? services.Balance->Get<Battle::Data::UnitsOnLocationsInfo>() : nullptr;
  const auto* spawnInfo =
      services.Balance != nullptr ? services.Balance->Get<Battle::Data::BattleUnitsSpawnCountInfo>() : nullptr;
  if (unitsInfo != nullptr) {
    // Must run before the loop: on a first visit it creates the slot entries that
    // GetCollectionLevel reads for each button.
    InitData(location, *unitsInfo);
    if (const std::vector<std::string>* collections = LocationCollections(*unitsInfo, location)) {
      for (const std::string& kind : *collections) {
        Engine::GameObject* made = Instantiate(spawnUnitButtonTemplate, butttonsContainer.Get());
        SpawnUnitButton* button = made != nullptr ? made->GetComponent<SpawnUnitButton>() : nullptr;
        if (button == nullptr) {
          ::Core::Logger::Log::TraceError(::Core::Logger::LogTag::UI, this,
                                          "SpawnUnitsPanel: the template " + spawnUnitButtonTemplate +
                                              " has no SpawnUnitButton");
          if (made != nullptr) Destroy(made);
          continue;
        }
        EntityType type = EntityType::Unknown;
        // The button works with the enum value, not the name, so the name has to parse before Init
        // can be called.
        if (!Core::Utils::EnumParser::TryParseExact(kind, type)) {
          ::Core::Logger::Log::TraceError(::Core::Logger::LogTag::UI, this,
                                          "Try create button for unit id '" + kind +
                                              "', but it's entity type is unknown.");
          // Left in the row it would be a blank button that only complains when pressed.
          Destroy(made);
          continue;
        }
        const std::vector<Economy::Data::KeyValueItem>* price = nullptr;
        // The level 1 price is what a locked button shows and charges, hence the fixed 1 whatever
        // level the kind already has.
        if (spawnInfo != nullptr && spawnInfo->TryGetPrice(location, kind, 1, price) && price != nullptr) {
          // The saved level is passed as the allowance: on a first visit Spider starts with 1 and
          // opens unlocked, another kind starts with 0 and shows its price.
          button->Init(this, type, GetCollectionLevel(kind), *price);
          // Being in this list is what lets level changes, counter resets and the tutorial pointer
          // reach the button.
          spawnUnitButtons.push_back(button);
        } else {
          Destroy(made);
        }
      }
    }
  }
  if (Engine::Transform* container = butttonsContainer.Get()) {
    if (auto* rect = container->GetGameObject().GetComponent<Engine::UI::RectTransform>()) {
      // Lays the new buttons out at once instead of waiting for a later layout pass;
      // ShowSpawnTooltip copies their positions.
      Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
  }
  if (services.BattleController != nullptr && !battleSubscribed) {
    services.BattleController->OnBattleStartEvent.Add(this, &SpawnUnitsPanel::OnBattleStartHandler);
    services.BattleController->OnBattleEndEvent.Add(this, &SpawnUnitsPanel::OnBattleEndHandler);
    battleSubscribed = true;
  }
  // SetUpdate(true) makes the delay run on real time, so a paused or slowed game does not hold it
  // back. The callback captures this, so OnDestroy kills the timer as well.
  initTimer = GetApplication().Tweens().DelayedCall(InitDelay, [this] { OnInitDelayDone(); }).SetUpdate(true).SetLink(GetId());
}

void SpawnUnitsPanel::OnDestroy() {
  initTimer.Kill();
  if (awake) {
    awake = false;
    if (Controller::IMergeUnitsController* grid = services.MergeUnitsController) {
      ReactiveExtensions::Unsubscribe(grid->UnitsCount(), this, &SpawnUnitsPanel::OnUnitsCountChanged);
      ReactiveExtensions::Unsubscribe(grid->MaxUnitCount(), this, &SpawnUnitsPanel::OnMaxUnitCountChanged);
      ReactiveExtensions::Unsubscribe(grid->SpawnedUnitsCount(), this, &SpawnUnitsPanel::OnSpawnedUnitsCountChanged);
      grid->OnResetUnitsCountEvent().Remove(this, &SpawnUnitsPanel::OnResetHandler);
    }
  }
  // The flag is set only after a non-null check of the controller, so none is repeated here; the
  // services must not be swapped in between.
  if (battleSubscribed) {
    services.BattleController->OnBattleStartEvent.Remove(this, &SpawnUnitsPanel::OnBattleStartHandler);
    services.BattleController->OnBattleEndEvent.Remove(this, &SpawnUnitsPanel::OnBattleEndHandler);
    battleSubscribed = false;
  }
  // The list shares ownership of the records, so each one is still alive here even if the slot has
  // dropped it meanwhile.
  for (const auto& data : followedCollections) data->OnLevelChangedEvent().Remove(this, &SpawnUnitsPanel::OnLevelChangedHandler);
  followedCollections.clear();
  spawnUnitButtons.clear();
}

void SpawnUnitsPanel::OnInitDelayDone() {
  initTimer = {};
  // Set before the event goes out, so a listener that asks IsInited sees true. Whoever subscribes
  // later must check IsInited, as the event has already passed.
  isInited = true;
  onInited.Invoke();
}

Battle::Data::BattleSlot* SpawnUnitsPanel::GetBattleSlot() const {
  return services.Storage != nullptr ? services.Storage->Get<Battle::Data::BattleSlot>() : nullptr;
}

int SpawnUnitsPanel::CurrentLocation() const {
  const auto* progress = services.Storage != nullptr ? services.Storage->Get<Game::Data::ProgressSlot>() : nullptr;
  // Without storage or a progress slot the panel falls back to the first location.
  return progress != nullptr ? progress->CurrentLocation : 1;
}

void SpawnUnitsPanel::InitData(int location, const Battle::Data::UnitsOnLocationsInfo& unitsInfo) {
  Battle::Data::BattleSlot* slot = GetBattleSlot();
  if (slot == nullptr) return;
  // Only a completely empty slot is filled. A kind missing from a slot that has other entries gets
  // no record here, and its level reads as 0.
  if (slot->CollectionDataList.empty()) {
    if (const std::vector<std::string>* collections = SpawnUnitsPanelDetail::LocationCollections(unitsInfo, location)) {
      // The first kind a player meets is free to field; the others are bought.
      for (const std::string& kind : *collections) slot->AddCollection(kind, kind == "Spider" ? 1 : 0);
    }
  }
  // Follows each record in the slot, not just this location's kinds; a level change for a kind
  // without a button is dropped in OnLevelChangedHandler.
  for (const auto& data : slot->CollectionDataList) {
    if (data == nullptr) continue;
    data->OnLevelChangedEvent().Add(this, &SpawnUnitsPanel::OnLevelChangedHandler);
    followedCollections.push_back(data);
  }
}

int SpawnUnitsPanel::GetCollectionLevel(const std::string& collection) const {
  const Battle::Data::BattleSlot* slot = GetBattleSlot();
  int level = 0;
  if (slot == nullptr || !slot->TryGetCollectionLevel(collection, level)) return 0;
  return level;
}

// Compares the enum's name with the collection string, which works because Start accepted the kind
// by an exact parse of that same name. Returns null for a kind that has no button.
SpawnUnitButton* SpawnUnitsPanel::FindButton(const std::string& collection) const {
  for (SpawnUnitButton* button : spawnUnitButtons) {
    if (Core::Utils::EnumParser::NameOf(button->UnitType()) == collection) return button;
  }
  return nullptr;
}

void SpawnUnitsPanel::OnUnitsCountChanged(int count) {
  // Stored before the event, so listeners that read UnitsCount get the new value.
  unitsCount = count;
  onUnitsCountChanged.Invoke(count);
}

void SpawnUnitsPanel::OnMaxUnitCountChanged(int maxCount) {
  const int spawned = services.MergeUnitsController != nullptr ? services.MergeUnitsController->SpawnedUnitsCount().Value() : 0;
  UpdatePartyLimit(spawned, maxCount);
}

void SpawnUnitsPanel::OnSpawnedUnitsCountChanged(int spawned) {
  const int maxCount = services.MergeUnitsController != nullptr ? services.MergeUnitsController->MaxUnitCount().Value() : 0;
  UpdatePartyLimit(spawned, maxCount);
}

void SpawnUnitsPanel::UpdatePartyLimit(int spawned, int maxCount) {
  // Strictly less: with a limit of 10, 9 spawned fills the bar to 0.9 and leaves spawning
  // possible, while 10 fills it and switches to the full state. A limit of 0 counts as full too.
  isSpawnAvailable = spawned < maxCount;
  // A limit of 0 would divide by zero: the bar then reads full.
  const float fill = maxCount > 0 ? static_cast<float>(spawned) / static_cast<float>(maxCount) : 1.0f;
  if (Engine::UI::Image* bar = partyLimitProgressBar.Get()) bar->SetFillAmount(fill);
  if (Engine::UI::Text* label = partyLabel.Get()) {
    // A label bound to a key follows the language: the panel switches its key instead.
    auto* binding = label->GetGameObject().GetComponent<Quillfern::Localization::LocalizeText>();
    if (binding != nullptr && binding->IsEnabled()) {
      binding->SetID(std::string(isSpawnAvailable ? SpawnTexts::PartyLimitKey : SpawnTexts::PartyFullKey));
    } else {
      label->SetText(isSpawnAvailable ? SpawnTexts::PartyLimit() : SpawnTexts::PartyFull());
    }
    label->SetColor(isSpawnAvailable ? defaultPartyColor : maxPartyColor);
  }
}

void SpawnUnitsPanel::OnLevelChangedHandler(const Battle::Data::CollectionData& data) {
  // Closes the purchase path: a bought kind's level goes from 0 to 1 in the slot, the record
  // raises its event, and the button receives 1 as its new allowance.
  if (SpawnUnitButton* button = FindButton(data.Collection)) button->UpdateMaxCount(data.Level);
}

void SpawnUnitsPanel::OnResetHandler() {
  // Refills the spawn counts and leaves the levels in the battle slot alone.
  for (SpawnUnitButton* button : spawnUnitButtons) button->ResetCount();
}

void SpawnUnitsPanel::OnBattleStartHandler() {
  // Hiding the container keeps the buttons and their counts, so the end of the battle can simply
  // show them again.
  if (Engine::Transform* container = butttonsContainer.Get()) container->GetGameObject().SetActive(false);
}

// The result is ignored: the row comes back after a win and a loss alike.
void SpawnUnitsPanel::OnBattleEndHandler(bool) {
  if (Engine::Transform* container = butttonsContainer.Get()) container->GetGameObject().SetActive(true);
}

void SpawnUnitsPanel::HideAllButtonsTooltips() {
  for (SpawnUnitButton* button : spawnUnitButtons) button->HideTooltip();
}

void SpawnUnitsPanel::ShowSpawnTooltip(const std::string& collection) {
  Engine::Transform* pointer = spawnTooltip.Get();
  // A pointer already on screen stays where it is, even when another kind is asked for; call
  // HideSpawnTooltip first to move it.
  if (pointer == nullptr || pointer->GetGameObject().ActiveSelf()) return;
  SpawnUnitButton* button = FindButton(collection);
  if (button == nullptr) return;
  // Copies the button's local position, so the pointer has to live in the same local space as the
  // buttons.
  pointer->SetLocalPosition(button->GetTransform().LocalPosition());
  pointer->GetGameObject().SetActive(true);
  if (pointer->ChildCount() == 0) return;
  Engine::Transform& bobbing = pointer->GetChild(0);
  // Drops any tween left on the child, so that two do not pull at its y together.
  GetApplication().Tweens().Kill(&bobbing);
  // The child bobs while the pointer itself holds the button's position. One way takes 0.5 s, so a
  // full up and down lasts 1 s.
  Engine::TweenLocalMoveY(bobbing, SpawnTooltipBobY, TooltipBobDuration)
      .SetEase(Engine::Ease::OutCubic)
      .SetLoops(-1, Engine::LoopType::Yoyo);
}

void SpawnUnitsPanel::HideSpawnTooltip() {
  Engine::Transform* pointer = spawnTooltip.Get();
  if (pointer == nullptr || !pointer->GetGameObject().ActiveSelf()) return;
  pointer->GetGameObject().SetActive(false);
  // The loop has no end of its own, so it has to be killed when the pointer is hidden.
  if (pointer->ChildCount() > 0) GetApplication().Tweens().Kill(&pointer->GetChild(0));
}

void SpawnUnitsPanel::ShowUpgradeTooltip() {
  Engine::Transform* pointer = upgradeTooltip.Get();
  if (pointer == nullptr || pointer->GetGameObject().ActiveSelf()) return;
  pointer->GetGameObject().SetActive(true);
  // Here the pointer itself bobs, so its position is reset before the tween starts; each showing
  // then swings between y 0 and 20, wherever the last one stopped.
  pointer->SetLocalPosition(glm::vec3(0.0f));
  GetApplication().Tweens().Kill(pointer);
  Engine::TweenLocalMoveY(*pointer, UpgradeTooltipBobY, TooltipBobDuration)
      .SetEase(Engine::Ease::OutCubic)
      .SetLoops(-1, Engine::LoopType::Yoyo);
}

void SpawnUnitsPanel::HideUpgradeTooltip() {
  Engine::Transform* pointer = upgradeTooltip.Get();
  if (pointer == nullptr || !pointer->GetGameObject().ActiveSelf()) return;
  pointer->GetGameObject().SetActive(false);
  // The tween's target is the pointer, not a child as with the spawn pointer, so the kill must
  // name the same object.
  GetApplication().Tweens().Kill(pointer);
}

}  // namespace Game::Merge::UI
