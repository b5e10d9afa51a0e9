#pragma once
// SpawnUnitButton: one unit kind in the spawn panel. Unlocked (allowance > 0) it spawns a
// level-1 unit per press until the allowance of this battle is used; locked (allowance 0) it
// shows the price of allowance 1 and buys it:
//
//  - counterLabel "{0}/{1}": spawns left, allowance; priceLabel " <sprite name=coin> 40" (each
//    price item after a blank);
//  - the background is the enabled sprite when a press would do something (spawns left, or
//    the unlock affordable), the disabled one otherwise; a locked button follows the player's
//    resources for that;
//  - a press that cannot spawn says why in the info tooltip: "Unit limit reached", "Party
//    limit reached", or "Produce more" + the missing resources + "in camp" for a locked kind.
//    A press that spawns uses the allowance even when the grid refuses the unit.
//  - buying takes every price item (a failed deduction is logged, the unlock still happens)
//    and raises the kind's level in the battle slot; the panel hears the level change and
//    turns the button into an unlocked one with a full allowance.
//
// The button needs an Engine::UI::Button on its object; when checkAvailability is set, the
// button only shows in locations whose kinds include unitType.

#include <string>
#include <tuple>
#include <vector>

#include "Core/UI/TooltipView.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Game/Battle/ViewController/EntityType.h"
#include "Game/Economy/Data/KeyValueItem.h"

namespace Core::Audio::Controller {
class AudioController;
}
namespace Quillfern::Persistence {
class Storage;
}
namespace Game::Core::Controller {
class Balance;
}
namespace Game::Economy::Controller {
class ResourcesController;
}
namespace Game::Merge::Controller {
class MergeGridUnitsController;
}

namespace Game::Merge::UI {

class SpawnUnitsPanel;

class SpawnUnitButton : public Engine::Component {
 public:
  using EntityType = Battle::ViewController::EntityType;
  using Price = std::vector<Economy::Data::KeyValueItem>;

  struct Services {
    ::Core::Audio::Controller::AudioController* AudioController = nullptr;
    Controller::MergeGridUnitsController* MergeGridUnitsController = nullptr;
    Economy::Controller::ResourcesController* ResourcesController = nullptr;
    const Game::Core::Controller::Balance* Balance = nullptr;
    Quillfern::Persistence::Storage* Storage = nullptr;
  };

  void Construct(Engine::DI::Resolver& resolver);
  // Without a scope (tests, tools).
  void SetServices(const Services& value) { services = value; }

  void Init(SpawnUnitsPanel* panel, EntityType type, int maxCount, const Price& price);
  void UpdateMaxCount(int maxCount);
  void RefreshCounter();
  // The grid's counters were reset: the full allowance again.
  void ResetCount();
  void RefreshIconBack(bool isOpened);
  bool HasEnoughResources() const;
  template <class F>
  void RemovePriceResource(F&& onSuccess) {
    if (TryRemovePriceResource()) onSuccess();
  }
  void OnSpawnButtonClick();
  void HideTooltip();
  void ShowUnitLimitTooltip();
  void ShowPartyLimitTooltip();
  void ShowNotEnoughResourcesTooltip();
  // "Produce more\n<sprite name=coin>coin,<sprite name=wood>wood\nin camp" for coin and wood.
  static std::string NotEnoughResourcesText(const Price& price);
  // " <sprite name=coin> 40": each item after a blank.
  static std::string PriceText(const Price& price);

  EntityType UnitType() const { return unitType; }
  bool IsOpened() const { return currentMaxCount > 0; }
  int CurrentCount() const { return currentCount; }
  int CurrentMaxCount() const { return currentMaxCount; }
  const Price& GetPrice() const { return price; }
  bool IsShowButton() const;
  Engine::UI::Button* GetSpawnButton() const { return spawnButton; }
  Engine::UI::Image* Icon() const { return icon.Get(); }
  Engine::UI::Image* IconBack() const { return iconBack.Get(); }
  Engine::UI::Text* CounterLabel() const { return counterLabel.Get(); }
  Engine::UI::Text* PriceLabel() const { return priceLabel.Get(); }
  Engine::GameObject* Locked() const { return locked.Get(); }
  Engine::GameObject* Opened() const { return opened.Get(); }
  Engine::GameObject* OpenedFirstView() const { return openedFirstView.Get(); }
  Engine::GameObject* OpenedDefaultView() const { return openedDefaultView.Get(); }
  ::Core::UI::TooltipView* InfoTooltip() const { return infoTooltip.Get(); }
  const std::string& EnableSpawnSprite() const { return enableSpawnSprite; }
  const std::string& DisableSpawnSprite() const { return disableSpawnSprite; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("unitType", &SpawnUnitButton::unitType),
                      Engine::Field("checkAvailability", &SpawnUnitButton::checkAvailability),
                      Engine::Field("icon", &SpawnUnitButton::icon),
                      Engine::Field("iconBack", &SpawnUnitButton::iconBack),
                      Engine::Field("enableSpawnSprite", &SpawnUnitButton::enableSpawnSprite),
                      Engine::Field("disableSpawnSprite", &SpawnUnitButton::disableSpawnSprite),
                      Engine::Field("counterLabel", &SpawnUnitButton::counterLabel),
                      Engine::Field("priceLabel", &SpawnUnitButton::priceLabel),
                      Engine::Field("locked", &SpawnUnitButton::locked),
                      Engine::Field("opened", &SpawnUnitButton::opened),
                      Engine::Field("openedFirstView", &SpawnUnitButton::openedFirstView),
                      Engine::Field("openedDefaultView", &SpawnUnitButton::openedDefaultView),
                      Engine::Field("infoTooltip", &SpawnUnitButton::infoTooltip),
                      Engine::Field("buttonClickClip", &SpawnUnitButton::buttonClickClip),
                      Engine::Field("spawnClip", &SpawnUnitButton::spawnClip)};
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool TryRemovePriceResource();
  void OnResourceChangedHandler(const std::string& id, double amount);
  void FollowResources(bool follow);
  void PlayClip(const Engine::AudioClip& clip) const;
  void ShowInfo(const std::string& text);

  EntityType unitType = EntityType::Unknown;
  bool checkAvailability = false;
  Engine::Ref<Engine::UI::Image> icon;
  Engine::Ref<Engine::UI::Image> iconBack;
  std::string enableSpawnSprite;
  std::string disableSpawnSprite;
  Engine::Ref<Engine::UI::Text> counterLabel;
  Engine::Ref<Engine::UI::Text> priceLabel;
  Engine::Ref<Engine::GameObject> locked;
  Engine::Ref<Engine::GameObject> opened;
  Engine::Ref<Engine::GameObject> openedFirstView;
  Engine::Ref<Engine::GameObject> openedDefaultView;
  Engine::Ref<::Core::UI::TooltipView> infoTooltip;
  Engine::AudioClip buttonClickClip;
  Engine::AudioClip spawnClip;

  Services services;
  Engine::UI::Button* spawnButton = nullptr;
  Price price;
  int currentCount = 0;
  int currentMaxCount = 0;
  SpawnUnitsPanel* spawnUnitsPanel = nullptr;
  bool followsResources = false;
};

}  // namespace Game::Merge::UI
