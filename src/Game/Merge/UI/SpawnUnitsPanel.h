#pragma once
// SpawnUnitsPanel: the row of spawn buttons under the battle screen, one per unit kind of the
// location, and the party bar above it. It is the one place that knows which kinds a location
// fields and at which allowance, so the buttons, the tutorial and the HUD read it:
//
//  1. Wake-up: both tutorial pointers hidden; the grid's UnitsCount, MaxUnitCount and
//     SpawnedUnitsCount are followed (each delivered once at once), the grid's counter reset
//     refills every button.
//  2. Start: the location's kinds (UnitsOnLocationsInfo, location n at index n - 1) get a
//     button each, made from spawnUnitButtonTemplate under butttonsContainer. A first visit
//     fills the battle slot with the kinds (Spider at allowance 1, the others locked at 0). A
//     name that is no unit kind is logged and a kind without a level-1 price is skipped: their
//     buttons are removed again, so the row holds working buttons only. The buttons hide while
//     a battle runs.
//  3. IsInited turns true 0.2 s of real time after Start (the tutorial waits for the layout).
//  4. The bar shows party size / party limit; the label reads "Party limit" while spawning is
//     possible, "Party is full!" (in maxPartyColor) when not.
//  5. The tutorial's pointers: spawnTooltip over a kind's button (its first child bobs up to
//     y 70), upgradeTooltip at its own origin (bobbing up to y 20), both out-cubic, back and
//     forth forever.

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/DI/Resolver.h"
#include "Engine/Math/Color.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Object/Transform.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace Quillfern::Persistence {
class Storage;
}
namespace Game::Core::Controller {
class Balance;
}
namespace Game::Economy::Controller {
class ResourcesController;
}
namespace Game::Battle::Controller {
class BattleController;
}
namespace Game::Battle::Data {
class BattleSlot;
class CollectionData;
class UnitsOnLocationsInfo;
}  // namespace Game::Battle::Data
namespace Game::Merge::Controller {
class IMergeUnitsController;
class MergeGridUnitsController;
}  // namespace Game::Merge::Controller

namespace Game::Merge::UI {

class SpawnUnitButton;

class SpawnUnitsPanel : public Engine::Component {
 public:
  static constexpr float InitDelay = 0.2f;  // seconds of real time after Start
  static constexpr float SpawnTooltipBobY = 70.0f;
  static constexpr float UpgradeTooltipBobY = 20.0f;
  static constexpr float TooltipBobDuration = 0.5f;

  // What the panel works with; any may be null (the panel then does less, see the .cpp).
  struct Services {
    Economy::Controller::ResourcesController* ResourcesController = nullptr;
    Controller::IMergeUnitsController* MergeUnitsController = nullptr;
    Controller::MergeGridUnitsController* MergeGridUnitsController = nullptr;
    const Game::Core::Controller::Balance* Balance = nullptr;
    Quillfern::Persistence::Storage* Storage = nullptr;
    Battle::Controller::BattleController* BattleController = nullptr;
  };

  void Construct(Engine::DI::Resolver& resolver);
  // Without a scope (tests, tools); before the object wakes.
  void SetServices(const Services& value) { services = value; }
  const Services& GetServices() const { return services; }

  bool IsSpawnAvailable() const { return isSpawnAvailable; }
  int UnitsCount() const { return unitsCount; }
  bool IsInited() const { return isInited; }
  Engine::Event<int>& OnUnitsCountChangedEvent() { return onUnitsCountChanged; }
  Engine::Event<>& OnInitedEvent() { return onInited; }

  // The tutorial's pointers.
  void ShowSpawnTooltip(const std::string& collection);
  void HideSpawnTooltip();
  void ShowUpgradeTooltip();
  void HideUpgradeTooltip();
  void HideAllButtonsTooltips();

  // Fills an empty battle slot with the location's kinds and follows every kind's level.
  void InitData(int location, const Battle::Data::UnitsOnLocationsInfo& unitsInfo);
  // The kind's allowance from the battle slot; 0 when it holds no entry for it.
  int GetCollectionLevel(const std::string& collection) const;

  const std::vector<SpawnUnitButton*>& SpawnUnitButtons() const { return spawnUnitButtons; }
  SpawnUnitButton* FindButton(const std::string& collection) const;
  Engine::UI::Image* PartyLimitProgressBar() const { return partyLimitProgressBar.Get(); }
  Engine::UI::Text* PartyLabel() const { return partyLabel.Get(); }
  Engine::Transform* SpawnTooltip() const { return spawnTooltip.Get(); }
  Engine::Transform* UpgradeTooltip() const { return upgradeTooltip.Get(); }
  Engine::Transform* ButtonsContainer() const { return butttonsContainer.Get(); }
  const Engine::Color& DefaultPartyColor() const { return defaultPartyColor; }
  const Engine::Color& MaxPartyColor() const { return maxPartyColor; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("partyLimitProgressBar", &SpawnUnitsPanel::partyLimitProgressBar),
                      Engine::Field("partyLabel", &SpawnUnitsPanel::partyLabel),
                      Engine::Field("defaultPartyColor", &SpawnUnitsPanel::defaultPartyColor),
                      Engine::Field("maxPartyColor", &SpawnUnitsPanel::maxPartyColor),
                      Engine::Field("spawnTooltip", &SpawnUnitsPanel::spawnTooltip),
                      Engine::Field("upgradeTooltip", &SpawnUnitsPanel::upgradeTooltip),
                      Engine::Field("spawnUnitButtonTemplate", &SpawnUnitsPanel::spawnUnitButtonTemplate),
                      Engine::Field("butttonsContainer", &SpawnUnitsPanel::butttonsContainer)};
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnUnitsCountChanged(int count);
  void OnMaxUnitCountChanged(int maxCount);
  void OnSpawnedUnitsCountChanged(int spawned);
  void UpdatePartyLimit(int spawned, int maxCount);
  void OnLevelChangedHandler(const Battle::Data::CollectionData& data);
  void OnResetHandler();
  void OnBattleStartHandler();
  void OnBattleEndHandler(bool isWin);
  void OnInitDelayDone();
  Battle::Data::BattleSlot* GetBattleSlot() const;
  int CurrentLocation() const;

  Engine::Ref<Engine::UI::Image> partyLimitProgressBar;
  Engine::Ref<Engine::UI::Text> partyLabel;
  Engine::Color defaultPartyColor{1, 1, 1, 1};
  Engine::Color maxPartyColor{1, 0.3f, 0.3f, 1};
  Engine::Ref<Engine::Transform> spawnTooltip;
  Engine::Ref<Engine::Transform> upgradeTooltip;
  std::string spawnUnitButtonTemplate = "Location/SpawnUnitButton";
  Engine::Ref<Engine::Transform> butttonsContainer;

  Services services;
  std::vector<SpawnUnitButton*> spawnUnitButtons;
  // The records whose level the panel follows, kept so the listeners can be taken off again.
  std::vector<std::shared_ptr<Battle::Data::CollectionData>> followedCollections;
  bool isSpawnAvailable = false;
  int unitsCount = 0;
  bool isInited = false;
  bool awake = false;
  bool battleSubscribed = false;
  Engine::Tween initTimer;
  Engine::Event<int> onUnitsCountChanged;
  Engine::Event<> onInited;
};

}  // namespace Game::Merge::UI
