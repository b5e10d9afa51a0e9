/*
 * Leads the player to hire the first worker. OnTry finds the workers controller, which both the
 * waiting phase and the first step listen to through the same OnWorkersCountChanged check. Two
 * pointers share the work: one on the button while the upgrade window is closed, one inside the
 * window, switched by a flag on the window itself. Finishing takes both down.
 */
#include "Game/Tutorial/Controller/HireScenario.h"

#include "Engine/Object/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Tycoon/Data/WorkersInfo.h"

namespace Game::Tutorial::Controller {

void HireScenario::OnTry() {
  LockBattleStart();
  // Filled before it is needed: SubscribeRetry and the first step only read this reference, and
  // with it empty neither would hear of a hire.
  if (!workersController) workersController = GetGameObject().GetScene().FindObjectOfType<Tycoon::Controller::WorkersController>(true);
}

bool HireScenario::CanStartTutorial() {
  Tycoon::Controller::BuildingController* target = building.Get();
  if (target == nullptr) return false;
  if (buildingData == nullptr) buildingData = services.BuildingDataOf(*target);
  const bool built = buildingData != nullptr ? buildingData->Rank > 0 : target->IsBuilt();
  return !IsWaveInProgress() && !IsPopupActive(upgradeWindow) && built;
}

void HireScenario::SubscribeRetry() {
  RetryOnPopupClosed(upgradeWindow);
  RetryOnWaveEnd();
  // Buying a worker while waiting is the scenario's action done.
  if (Tycoon::Controller::WorkersController* workers = workersController.Get()) {
    // Goes to the count check rather than RetryNow, so a hire made while waiting does not lead
    // into the first step and its coin grant.
    AddRetry(workers->OnWorkersCountChangedEvent, [this] { OnWorkersCountChanged(); });
  }
}

void HireScenario::ShowFirstTutorialStep() {
  const std::vector<Economy::Data::KeyValueItem>* price = nullptr;
  if (services.Balance != nullptr) {
    if (const auto* table = services.Balance->Get<Tycoon::Data::WorkersInfo>();
        table != nullptr && !table->LocationWorkers().empty() && !table->LocationWorkers().front().Workers.empty()) {
      price = &table->LocationWorkers().front().Workers.front().Price;
    }
  }
  GrantPrice(price, true, "the first worker");
  // No window check is needed here, as CanStartTutorial requires the upgrade window to be closed.
  if (::Core::UI::TooltipView* tooltip = buttonTooltip.Get()) tooltip->ShowAnimated();
  if (auto* window = As<ITutorialUpgradeWindow>(upgradeWindow)) {
    window->SetShowWorkerTooltip(true);
    Listen(window->OnPopupActivityChangedEvent(), [this] {
      ::Core::UI::TooltipView* tooltip = buttonTooltip.Get();
      if (tooltip == nullptr) return;
      // The current state is read because the untyped event hands over no argument: open hides the
      // button pointer, closed shows it again.
      if (IsPopupActive(upgradeWindow)) {
        tooltip->HideAnimated();
      } else {
        tooltip->ShowAnimated();
      }
    });
  }
  if (Tycoon::Controller::WorkersController* workers = workersController.Get()) {
    Listen(workers->OnWorkersCountChangedEvent, [this] { OnWorkersCountChanged(); });
  }
}

void HireScenario::OnWorkersCountChanged() {
  const Tycoon::Controller::WorkersController* workers = workersController.Get();
  // A change alone is not enough; the count must be above 0, so a drop to 0 leaves the scenario
  // running.
  if (workers != nullptr && workers->WorkersCount() > 0) FinishTutorial();
}

void HireScenario::OnFinishTutorialHandler() {
  if (::Core::UI::TooltipView* tooltip = buttonTooltip.Get()) tooltip->HideAnimated();
  if (auto* window = As<ITutorialUpgradeWindow>(upgradeWindow)) {
    // The flag goes off first, so the panel update after it runs with the worker pointer already
    // switched off.
    window->SetShowWorkerTooltip(false);
    window->UpdateWorkerPanel();
  }
}

}  // namespace Game::Tutorial::Controller
