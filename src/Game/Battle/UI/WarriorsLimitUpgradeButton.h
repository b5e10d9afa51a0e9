#pragma once
// WarriorsLimitUpgradeButton: the battle screen's button that opens the warrior limits popup.
// Its marker is shown exactly while at least one collection below its maximum can be paid.
//
//   1. Awake: the button's click opens the popup (a press in the first frame already works).
//   2. Start (Init): the battle slot, location and table are taken; the popup's level-ups and
//      every resource change are followed; then RefreshPrices, RefreshUpgradeable,
//      RefreshButtonView.
//   3. RefreshPrices: one next-step price per collection below its maximum, in slot order (a
//      missing price is kept empty, which is never affordable).
//   4. RefreshUpgradeable: canUpgrade becomes true at the first affordable price, false when
//      none is; the marker follows.
//
// A level-up in the popup reads the prices again; a resource change only asks them again.

#include <optional>
#include <tuple>
#include <vector>

#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/UI/Button.h"
#include "Game/Battle/UI/WarriorsLimitsPopup.h"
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

class WarriorsLimitUpgradeButton : public Engine::Component {
 public:
  using Price = std::vector<Economy::Data::KeyValueItem>;

  void Construct(Engine::DI::Resolver& resolver);

  void Init();
  void RefreshPrices();
  void RefreshUpgradeable();
  void RefreshButtonView();
  // False, with the error "Price is NOT correct ", for a missing or empty price.
  bool HasEnoughResources(const Price* price) const;
  void ShowPopup();

  bool CanUpgrade() const { return canUpgrade; }
  // One per collection below its maximum; empty where the table has no price.
  const std::vector<std::optional<Price>>& Prices() const { return prices; }
  Engine::GameObject* UpgradeMarker() const { return upgradeMarker.Get(); }
  WarriorsLimitsPopup* Popup() const { return popup.Get(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("upgradeMarker", &WarriorsLimitUpgradeButton::upgradeMarker),
                      Engine::Field("popup", &WarriorsLimitUpgradeButton::popup),
                      Engine::Field("button", &WarriorsLimitUpgradeButton::button)};
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnLevelUpHandler(const std::string& collection, int level);
  void OnResourcesUpdatedHandler(const std::string& resource, double amount);

  Engine::Ref<Engine::GameObject> upgradeMarker;
  Engine::Ref<WarriorsLimitsPopup> popup;
  Engine::Ref<Engine::UI::Button> button;

  Game::Core::Controller::Balance* balance = nullptr;
  Quillfern::Persistence::Storage* storage = nullptr;
  Economy::Controller::ResourcesController* resourcesController = nullptr;
  Data::BattleSlot* battleSlot = nullptr;
  Data::BattleUnitsSpawnCountInfo* unitsInfo = nullptr;
  int location = 0;
  int currentCount = 0;
  int maxCount = 0;
  // Copies: a fetch of the table replaces its rows.
  std::vector<std::optional<Price>> prices;
  bool canUpgrade = false;
  bool subscribed = false;
};

}  // namespace Game::Battle::UI
