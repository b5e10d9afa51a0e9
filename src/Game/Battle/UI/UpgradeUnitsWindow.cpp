/*
 * Turns the state of five separate upgrades into rows, and presses on those rows into upgrade
 * attempts. Data flows one way: an Update method reads the owning controller and pushes formatted
 * texts and a button colour into its row, which stores nothing this code reads back. Presses,
 * resource events and Show all lead back to those same Update methods, so a row has one place
 * where its content is decided. Init has to run before the rows exist, and Start and Show both see
 * to that. The subscribed and buttonsWired flags pair each event subscription with its removal in
 * OnDestroy.
 */
#include "Game/Battle/UI/UpgradeUnitsWindow.h"

#include "Core/Logger/Log.h"
#include "Engine/Application.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Battle/Controller/UnitStatsController.h"
#include "Game/Battle/Controller/UpgradeState.h"
#include "Game/Battle/UI/UpgradeTexts.h"
#include "Game/Camera/Controller/CameraMoveController.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Game/Merge/Controller/MergeGridUnitsController.h"

namespace Game::Battle::UI {

using Data::UpgradeType;

// A service that cannot be resolved leaves a null pointer, and the code below checks each of these
// four before use, so the window still opens with the matching rows only partly filled. Keep that
// check in new code that uses them.
void UpgradeUnitsWindow::Construct(Engine::DI::Resolver& resolver) {
  unitStatsController = resolver.TryResolve<Controller::UnitStatsController>();
  cameraMoveController = resolver.TryResolve<Camera::Controller::CameraMoveController>();
  resourcesController = resolver.TryResolve<Economy::Controller::ResourcesController>();
  mergeGridUnitsController = resolver.TryResolve<Merge::Controller::MergeGridUnitsController>();
}

void UpgradeUnitsWindow::Awake() {
  // Without this guard a repeated call would add the handlers again, and one press would then run
  // Show or Hide twice.
  if (buttonsWired) return;
  buttonsWired = true;
  if (Engine::UI::Button* button = showButton.Get()) button->onClick.Add(this, &UpgradeUnitsWindow::Show);
  if (Engine::UI::Button* button = hideButton.Get()) button->onClick.Add(this, &UpgradeUnitsWindow::Hide);
}

void UpgradeUnitsWindow::Start() {
  if (!isInited) {
    Init();
    return;
  }
  // Shown by a press in the very first frame, before the location's services had started:
  // the rows are filled again now that levels and prices are read.
  RefreshAllRows();
}

void UpgradeUnitsWindow::OnDestroy() {
  if (buttonsWired) {
    buttonsWired = false;
    if (Engine::UI::Button* button = showButton.Get()) button->onClick.Remove(this, &UpgradeUnitsWindow::Show);
    if (Engine::UI::Button* button = hideButton.Get()) button->onClick.Remove(this, &UpgradeUnitsWindow::Hide);
  }
  // Removal has to name the same object and method pairs that Init added. The flag skips it when
  // Init never ran or found no resources service.
  if (subscribed && resourcesController != nullptr) {
    resourcesController->OnResourceChanged().Remove(this, &UpgradeUnitsWindow::OnResourceChangedHandler);
    resourcesController->OnResourceAdded().Remove(this, &UpgradeUnitsWindow::OnResourceChangedHandler);
  }
  subscribed = false;
}

// Builds one row and returns null when it cannot. The caller stores that null in its row
// reference, and the matching Update method then returns at once, so one failed row does not stop
// the other four.
UpgradeUnitsPanel* UpgradeUnitsWindow::CreatePanel(int index, const char* objectName,
                                                   void (UpgradeUnitsWindow::*onClick)()) {
  // Made inside the location's scene, so its scope injects the row as it would any other.
  Engine::GameObject* made = Instantiate(upgradePanelTemplate, upgradePanelsPlace.Get());
  if (made == nullptr) return nullptr;
  made->SetName(objectName);
  UpgradeUnitsPanel* panel = made->GetComponent<UpgradeUnitsPanel>();
  if (panel == nullptr) {
    ::Core::Logger::Log::TraceError(::Core::Logger::LogTag::UI, this,
                                    "UpgradeUnitsWindow: the template " + upgradePanelTemplate +
                                        " has no UpgradeUnitsPanel");
    // The instance already sits under upgradePanelsPlace, so it is destroyed here; otherwise an
    // object that no Update method fills would stay in the list.
    Destroy(made);
    return nullptr;
  }
  panel->OnUpgradeClick().Add(this, onClick);
  panel->Init(index);
  return panel;
}

void UpgradeUnitsWindow::Init() {
  if (isInited) return;
  // A controller set in the scene or through SetWorkersController wins over the search. Since Init
  // runs its body once, a failed search is not repeated.
  if (!workersController) {
    workersController = GetApplication().Scenes().FindObjectOfType<Tycoon::Controller::WorkersController>(true);
  }
  // The index sets the background: 0, 2 and 4 take the first colour, 1 and 3 the second. Each row
  // is filled right after it is made, so its template texts are replaced as far as the services
  // allow.
  workerPanel = CreatePanel(0, "workerUpgradePanel", &UpgradeUnitsWindow::OnUpgradeWorkerClick);
  UpdateWorkerPanel();
  mergeLimit = CreatePanel(1, "mergeLimitPanel", &UpgradeUnitsWindow::OnUpgradeMergeLimitClick);
  UpdateMergeLimitPanel();
  attackPanel = CreatePanel(2, "attackUpgradePanel", &UpgradeUnitsWindow::OnUpgradeAttackClick);
  UpdateAttackPanel();
  attackRatePanel = CreatePanel(3, "attackRateUpgradePanel", &UpgradeUnitsWindow::OnUpgradeAttackRateClick);
  UpdateAttackRatePanel();
  hitPointsPanel = CreatePanel(4, "hitPointsUpgradePanel", &UpgradeUnitsWindow::OnUpgradeHitPointsClick);
  UpdateHitPointsPanel();
  if (resourcesController != nullptr && !subscribed) {
    resourcesController->OnResourceChanged().Add(this, &UpgradeUnitsWindow::OnResourceChangedHandler);
    // A resource held for the first time is announced as added, not changed.
    resourcesController->OnResourceAdded().Add(this, &UpgradeUnitsWindow::OnResourceChangedHandler);
    subscribed = true;
  }
  isInited = true;
}

// Falls back to the component's own object when no windowRoot is set. IsShown makes the same
// choice; change both together, or resource changes would be judged by a different object than the
// one being switched.
void UpgradeUnitsWindow::SetWindowShown(bool shown) {
  Engine::GameObject* root = windowRoot.Get();
  (root != nullptr ? *root : GetGameObject()).SetActive(shown);
}

void UpgradeUnitsWindow::Show() {
  // A press can arrive before Start. Init then runs here, and the later Start finds isInited set
  // and only refreshes.
  if (!isInited) Init();
  if (cameraMoveController != nullptr) cameraMoveController->LockCamera();
  SetWindowShown(true);
  // All five, not the worker row alone: hidden rows skip the resource changes (below), and
  // the rows were filled when the window started, which can come before the location's
  // services had read their levels and prices.
  RefreshAllRows();
  // Set before the event, so a listener that asks IsActive while handling it already gets the new
  // value. Hide keeps the same order.
  isActive = true;
  onPopupActivityChanged.Invoke(true);
}

void UpgradeUnitsWindow::Hide() {
  if (cameraMoveController != nullptr) cameraMoveController->UnlockCamera();
  SetWindowShown(false);
  isActive = false;
  onPopupActivityChanged.Invoke(false);
}

// Shared by the three statistic rows. A null panel means nothing is done; a null state still gives
// the row its icon and name but leaves level, multiplier, price and colour as they were.
void UpgradeUnitsWindow::UpdateStatPanel(UpgradeUnitsPanel* panel, Controller::UpgradeState* state, UpgradeType type,
                                         const char* nameKey) {
  if (panel == nullptr) return;
  panel->UpdateIcon(type);
  panel->UpdateLabel(UpgradeTexts::Text(nameKey));
  if (state == nullptr) return;
  panel->UpdateLevelText(UpgradeTexts::Level(state->CurrentLevel()));
  panel->UpdateMultiplierText(UpgradeTexts::Multiplier(state->Modifier()));
  // Read once so that price text and colour agree. At the last step the row shows the maximum text
  // in the disabled colour, and NextPrice is not called; one step earlier it shows a price,
  // coloured by whether it can be paid.
  const bool isMax = state->IsUpgradeMax();
  panel->UpdatePrice(isMax ? UpgradeTexts::Text("upgrade_max") : UpgradeTexts::Price(Coin, state->NextPrice()));
  // Affordability is only defined below the last level.
  panel->UpdateButtonState(!isMax && state->HasEnoughResourcesForUpgrade());
}

void UpgradeUnitsWindow::UpdateWorkerPanel() {
  UpgradeUnitsPanel* panel = workerPanel.Get();
  if (panel == nullptr) return;
  panel->UpdateIcon(UpgradeType::Worker);
  panel->UpdateMultiplierText(UpgradeTexts::Text("upgrade_step"));
  panel->UpdateLabel(UpgradeTexts::Text("upgrade_workers"));
  // Without a controller the level, price and colour keep their previous content, while the texts
  // above and the tooltip below are still set.
  if (Tycoon::Controller::WorkersController* workers = workersController.Get()) {
    panel->UpdateLevelText(UpgradeTexts::Limit(workers->WorkersCount()));
    const bool isMax = workers->IsWorkersUpgradeMax();
    panel->UpdatePrice(isMax ? UpgradeTexts::Text("upgrade_max")
                             : UpgradeTexts::Price(Coin, workers->WorkerCoinsNextPrice()));
    panel->UpdateButtonState(!isMax && workers->HasEnoughResourcesForUpgrade());
  }
  // Applied at each refresh of this row, not only when the flag changes, because the setter merely
  // stores the value. A tooltip shown or hidden by other means is therefore overridden at the next
  // refresh.
  if (isShowWorkerTooltip) {
    panel->ShowButtonTooltip();
  } else {
    panel->HideButtonTooltip();
  }
}

void UpgradeUnitsWindow::UpdateMergeLimitPanel() {
  UpgradeUnitsPanel* panel = mergeLimit.Get();
  if (panel == nullptr) return;
  panel->UpdateIcon(UpgradeType::MergeLimit);
  panel->UpdateMultiplierText(UpgradeTexts::Text("upgrade_step"));
  panel->UpdateLabel(UpgradeTexts::Text("upgrade_party_limit"));
  Merge::Controller::MergeGridUnitsController* grid = mergeGridUnitsController;
  // The icon, step and name above need no controller, which is why this check comes after them.
  if (grid == nullptr) return;
  panel->UpdateLevelText(UpgradeTexts::Limit(grid->MaxUnitCount().Value()));
  const bool isMax = grid->IsUpgradeMax();
  panel->UpdatePrice(isMax ? UpgradeTexts::Text("upgrade_max") : UpgradeTexts::Price(Coin, grid->CoinsNextPrice()));
  panel->UpdateButtonState(!isMax && grid->HasEnoughResourcesForUpgrade());
}

void UpgradeUnitsWindow::UpdateAttackPanel() {
  // A missing controller is passed on as a null state, which UpdateStatPanel accepts; the two
  // methods below do the same.
  UpdateStatPanel(attackPanel.Get(), unitStatsController != nullptr ? unitStatsController->AttackUpgrade() : nullptr,
                  UpgradeType::Attack, "upgrade_attack");
}

void UpgradeUnitsWindow::UpdateAttackRatePanel() {
  UpdateStatPanel(attackRatePanel.Get(),
                  unitStatsController != nullptr ? unitStatsController->AttackRateUpgrade() : nullptr,
                  UpgradeType::AttackRate, "upgrade_attack_rate");
}

void UpgradeUnitsWindow::UpdateHitPointsPanel() {
  UpdateStatPanel(hitPointsPanel.Get(),
                  unitStatsController != nullptr ? unitStatsController->HitPointsUpgrade() : nullptr,
                  UpgradeType::HitPoints, "upgrade_hit_points");
}

// The row is refreshed whether or not anything was bought, so a new count shows without depending
// on a resource event. The four click handlers below follow the same pattern.
void UpgradeUnitsWindow::OnUpgradeWorkerClick() {
  if (Tycoon::Controller::WorkersController* workers = workersController.Get()) workers->OnBuyClick();
  UpdateWorkerPanel();
}

void UpgradeUnitsWindow::OnUpgradeMergeLimitClick() {
  if (mergeGridUnitsController != nullptr) mergeGridUnitsController->TryUpgradeMergeLimit();
  UpdateMergeLimitPanel();
}

void UpgradeUnitsWindow::OnUpgradeAttackClick() {
  // The upgrade itself is checked as well as the controller, since AttackUpgrade returns a pointer
  // that may be null.
  if (unitStatsController != nullptr && unitStatsController->AttackUpgrade() != nullptr) {
    unitStatsController->AttackUpgrade()->TryUpgrade();
  }
  UpdateAttackPanel();
}

void UpgradeUnitsWindow::OnUpgradeAttackRateClick() {
  if (unitStatsController != nullptr && unitStatsController->AttackRateUpgrade() != nullptr) {
    unitStatsController->AttackRateUpgrade()->TryUpgrade();
  }
  UpdateAttackRatePanel();
}

void UpgradeUnitsWindow::OnUpgradeHitPointsClick() {
  if (unitStatsController != nullptr && unitStatsController->HitPointsUpgrade() != nullptr) {
    unitStatsController->HitPointsUpgrade()->TryUpgrade();
  }
  UpdateHitPointsPanel();
}

// The resource name is ignored: whichever resource changed, the whole set of rows is refreshed.
void UpgradeUnitsWindow::OnResourceChangedHandler(const std::string& /*resource*/, double /*amount*/) {
  // Deliveries change resources many times a minute; rows nobody sees are filled on Show
  // instead, so a frame with the window closed formats nothing.
  if (IsShown()) RefreshAllRows();
}

// Asks the object itself instead of isActive, which only Show and Hide write. A root that is
// active in the scene before the first Show counts as shown here while isActive is still false.
bool UpgradeUnitsWindow::IsShown() const {
  const Engine::GameObject* root = windowRoot.Get();
  return (root != nullptr ? *root : GetGameObject()).ActiveInHierarchy();
}

// Can run before Init, because each of these methods returns when its row is null.
void UpgradeUnitsWindow::RefreshAllRows() {
  UpdateWorkerPanel();
  UpdateMergeLimitPanel();
  UpdateAttackPanel();
  UpdateAttackRatePanel();
  UpdateHitPointsPanel();
}

}  // namespace Game::Battle::UI
