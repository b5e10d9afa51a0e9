#pragma once
// UpgradeUnitsWindow: the battle screen's upgrade window with five rows, in this order and
// under these object names: hire a worker ("workerUpgradePanel"), the party limit
// ("mergeLimitPanel"), attack ("attackUpgradePanel"), attack rate ("attackRateUpgradePanel")
// and hit points ("hitPointsUpgradePanel"). It holds no upgrade rules: a click calls the owner
// of the upgrade (UpgradeState::TryUpgrade, WorkersController::OnBuyClick,
// MergeGridUnitsController::TryUpgradeMergeLimit), ignores the result and refreshes the row.
//
//   1. Init (on Start, or on the first Show when that comes first): the rows are made from the
//      row template under upgradePanelsPlace, named, bound, given their index and filled once;
//      then every resource change (or first-held resource) while the window is shown refreshes
//      all five rows (a hidden window is filled on Show, so deliveries with the window closed
//      cost nothing). A Start after such an early Show fills the rows again.
//   2. Show: the camera is locked (a drag behind the window must not pan it), windowRoot is
//      shown, all five rows refreshed, IsActive becomes true, OnPopupActivityChangedEvent(true).
//   3. Hide: the camera unlocked, windowRoot hidden, IsActive false, the event with false.
//
// Row texts: "lvl {0}" (statistic level), "limit {0}" (worker count, party limit),
// "x{0:F2}" (statistic multiplier), "+1" (worker, party limit), "MAX" at the last step,
// otherwise "<sprite name=coin> {price:F0}". The button colour is enabled when the next step
// exists and can be paid. The worker row's button tooltip follows IsShowWorkerTooltip (the
// tutorial sets it, then asks for UpdateWorkerPanel).
//
// The component sits on an object that stays active; windowRoot (a child) is what is shown
// and hidden. showButton and hideButton (the screen's opening button, the window's close
// button) call Show and Hide. The WorkersController is not a scope service: it is authored,
// or found in the scene on Init when left empty.

#include <string>
#include <tuple>

#include "Engine/Core/Event.h"
#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"
#include "Engine/Object/Transform.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/UI/Button.h"
#include "Game/Battle/Data/UpgradeType.h"
#include "Game/Battle/UI/UpgradeUnitsPanel.h"
#include "Game/Tycoon/Controller/WorkersController.h"

namespace Game::Battle::Controller {
class UnitStatsController;
class UpgradeState;
}  // namespace Game::Battle::Controller
namespace Game::Camera::Controller {
class CameraMoveController;
}
namespace Game::Economy::Controller {
class ResourcesController;
}
namespace Game::Merge::Controller {
class MergeGridUnitsController;
}

namespace Game::Battle::UI {

class UpgradeUnitsWindow : public Engine::Component {
 public:
  static constexpr const char* Coin = "<sprite name=coin>";
  using ActivityEvent = Engine::Event<bool>;

  void Construct(Engine::DI::Resolver& resolver);

  void Init();
  void Show();
  void Hide();

  bool IsActive() const { return isActive; }
  bool IsInited() const { return isInited; }
  ActivityEvent& OnPopupActivityChangedEvent() { return onPopupActivityChanged; }
  bool IsShowWorkerTooltip() const { return isShowWorkerTooltip; }
  void SetIsShowWorkerTooltip(bool value) { isShowWorkerTooltip = value; }

  void UpdateWorkerPanel();
  void UpdateMergeLimitPanel();
  void UpdateAttackPanel();
  void UpdateAttackRatePanel();
  void UpdateHitPointsPanel();

  void OnUpgradeWorkerClick();
  void OnUpgradeMergeLimitClick();
  void OnUpgradeAttackClick();
  void OnUpgradeAttackRateClick();
  void OnUpgradeHitPointsClick();
  void OnResourceChangedHandler(const std::string& resource, double amount);

  // Null until Init.
  UpgradeUnitsPanel* WorkerPanel() const { return workerPanel.Get(); }
  UpgradeUnitsPanel* MergeLimitPanel() const { return mergeLimit.Get(); }
  UpgradeUnitsPanel* AttackPanel() const { return attackPanel.Get(); }
  UpgradeUnitsPanel* AttackRatePanel() const { return attackRatePanel.Get(); }
  UpgradeUnitsPanel* HitPointsPanel() const { return hitPointsPanel.Get(); }
  Engine::GameObject* WindowRoot() const { return windowRoot.Get(); }

  // Authored in scenes; set by code that builds a window by hand.
  void SetUpgradePanelTemplate(std::string value) { upgradePanelTemplate = std::move(value); }
  void SetUpgradePanelsPlace(Engine::Transform* value) { upgradePanelsPlace = value; }
  void SetWindowRoot(Engine::GameObject* value) { windowRoot = value; }
  void SetWorkersController(Tycoon::Controller::WorkersController* value) { workersController = value; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("upgradePanelTemplate", &UpgradeUnitsWindow::upgradePanelTemplate),
                      Engine::Field("upgradePanelsPlace", &UpgradeUnitsWindow::upgradePanelsPlace),
                      Engine::Field("windowRoot", &UpgradeUnitsWindow::windowRoot),
                      Engine::Field("workersController", &UpgradeUnitsWindow::workersController),
                      Engine::Field("showButton", &UpgradeUnitsWindow::showButton),
                      Engine::Field("hideButton", &UpgradeUnitsWindow::hideButton)};
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  UpgradeUnitsPanel* CreatePanel(int index, const char* objectName, void (UpgradeUnitsWindow::*onClick)());
  void UpdateStatPanel(UpgradeUnitsPanel* panel, Controller::UpgradeState* state, Data::UpgradeType type,
                       const char* nameKey);
  void SetWindowShown(bool shown);
  bool IsShown() const;
  // Worker, party limit, attack, attack rate, hit points.
  void RefreshAllRows();

  std::string upgradePanelTemplate = "Battle/UpgradeUnitsPanel";
  Engine::Ref<Engine::Transform> upgradePanelsPlace;
  Engine::Ref<Engine::GameObject> windowRoot;
  Engine::Ref<Tycoon::Controller::WorkersController> workersController;
  Engine::Ref<Engine::UI::Button> showButton;
  Engine::Ref<Engine::UI::Button> hideButton;

  Controller::UnitStatsController* unitStatsController = nullptr;
  Camera::Controller::CameraMoveController* cameraMoveController = nullptr;
  Economy::Controller::ResourcesController* resourcesController = nullptr;
  Merge::Controller::MergeGridUnitsController* mergeGridUnitsController = nullptr;

  Engine::Ref<UpgradeUnitsPanel> attackPanel;
  Engine::Ref<UpgradeUnitsPanel> attackRatePanel;
  Engine::Ref<UpgradeUnitsPanel> hitPointsPanel;
  Engine::Ref<UpgradeUnitsPanel> workerPanel;
  Engine::Ref<UpgradeUnitsPanel> mergeLimit;
  bool isInited = false;
  bool isActive = false;
  bool isShowWorkerTooltip = false;
  bool subscribed = false;
  bool buttonsWired = false;
  ActivityEvent onPopupActivityChanged;
};

}  // namespace Game::Battle::UI
