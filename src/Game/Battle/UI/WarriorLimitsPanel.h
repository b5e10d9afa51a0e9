#pragma once
// WarriorLimitsPanel: one row of the warrior limits popup: raises how many units of one
// collection (unit kind) may be spawned, paying the multi-resource price of the next step of
// BattleUnitsSpawnCountInfo.
//
//   1. Awake: the refusal tooltip is hidden at once; the buy button gets OnUpgradeClick.
//   2. Init(collection): the location (ProgressSlot), the table and the battle slot are taken,
//      resource changes are followed (RefreshButtonInteractable), then Refresh.
//   3. Refresh: icon, locked panel (limit 0) or opened panel, "cur <sprite name=ArrowRight>
//      next" or the maximum alone, the fill cur/max, the price or "Max" with the disabled
//      colour. A collection missing from the slot changes nothing; one missing from the table
//      has a maximum of 0 and so shows as at its maximum.
//   4. OnUpgradeClick: at the maximum the tooltip says so; with enough resources the price is
//      paid, the limit raised (BattleSlot::LevelUpCollection), the row refreshed and
//      OnLevelUpEvent(collection, new limit) raised; otherwise the tooltip lists what to
//      produce.
//   5. OnDestroy: resource changes are no longer followed.

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "Core/UI/ButtonView.h"
#include "Core/UI/TooltipView.h"
#include "Engine/Core/Event.h"
#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Game/Economy/Data/KeyValueItem.h"

namespace Quillfern::Persistence {
class Storage;
}
namespace Game::Core::Controller {
class Balance;
}
namespace Game::Economy::Controller {
class ResourcesController;
}
namespace Game::Battle::Data {
class BattleSlot;
class BattleUnitsSpawnCountInfo;
}  // namespace Game::Battle::Data

namespace Game::Battle::UI {

class WarriorLimitsPanel : public Engine::Component {
 public:
  using LevelUpEvent = Engine::Event<const std::string&, int>;

  void Construct(Engine::DI::Resolver& resolver);

  void Init(const std::string& collection);
  void Refresh();
  void RefreshButtonInteractable();
  // False, with the error "Price is NOT correct ", for a missing or empty price.
  bool HasEnoughResources() const;
  void OnUpgradeClick();
  void RemovePriceResource(const std::function<void()>& onSuccess);

  LevelUpEvent& OnLevelUpEvent() { return onLevelUp; }
  const std::string& Collection() const { return collection; }
  int CurrentCount() const { return currentCount; }
  int MaxCount() const { return maxCount; }
  bool IsMaxLevel() const { return currentCount >= maxCount; }
  // The next step's price; null when there is none.
  const std::vector<Economy::Data::KeyValueItem>* CurrentPrice() const { return hasPrice ? &currentPrice : nullptr; }

  Engine::UI::Image* UnitIcon() const { return unitIcon.Get(); }
  Engine::GameObject* LockedPanel() const { return lockedPanel.Get(); }
  Engine::GameObject* OpenedPanel() const { return openedPanel.Get(); }
  Engine::UI::Text* ProgressLabel() const { return progressLabel.Get(); }
  Engine::UI::Image* Progress() const { return progress.Get(); }
  ::Core::UI::ButtonView* UpgradeButtonView() const { return upgradeButtonView.Get(); }
  ::Core::UI::TooltipView* Tooltip() const { return tooltip.Get(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("unitIcon", &WarriorLimitsPanel::unitIcon),
                      Engine::Field("lockedPanel", &WarriorLimitsPanel::lockedPanel),
                      Engine::Field("openedPanel", &WarriorLimitsPanel::openedPanel),
                      Engine::Field("progressLabel", &WarriorLimitsPanel::progressLabel),
                      Engine::Field("progress", &WarriorLimitsPanel::progress),
                      Engine::Field("upgradeButtonView", &WarriorLimitsPanel::upgradeButtonView),
                      Engine::Field("tooltip", &WarriorLimitsPanel::tooltip)};
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnResourceChangedHandler(const std::string& resource, double amount);

  Engine::Ref<Engine::UI::Image> unitIcon;
  Engine::Ref<Engine::GameObject> lockedPanel;
  Engine::Ref<Engine::GameObject> openedPanel;
  Engine::Ref<Engine::UI::Text> progressLabel;
  Engine::Ref<Engine::UI::Image> progress;
  Engine::Ref<::Core::UI::ButtonView> upgradeButtonView;
  Engine::Ref<::Core::UI::TooltipView> tooltip;

  Economy::Controller::ResourcesController* resourcesController = nullptr;
  Game::Core::Controller::Balance* balance = nullptr;
  Quillfern::Persistence::Storage* storage = nullptr;
  Data::BattleSlot* battleSlot = nullptr;
  Data::BattleUnitsSpawnCountInfo* unitsInfo = nullptr;
  int location = 0;
  std::string collection;
  int currentCount = 0;
  int maxCount = 0;
  // A copy: a fetch of the table while the popup is open replaces its rows.
  std::vector<Economy::Data::KeyValueItem> currentPrice;
  bool hasPrice = false;
  bool clickWired = false;
  bool subscribed = false;
  LevelUpEvent onLevelUp;
};

}  // namespace Game::Battle::UI
