/*
 * Guides the player to put a worker on the building. CanStartTutorial gates the start on live
 * state and fills the cached references, SubscribeRetry names the events that can change that
 * answer, and ShowFirstTutorialStep then follows the worker count until it rises above 0. The
 * assign pointer has one switch, RefreshTooltip, which the first step and both popups' events
 * share.
 */
#include "Game/Tutorial/Controller/AssignScenario.h"

#include "Engine/Object/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Game/Tycoon/UI/BuildingUI.h"

namespace Game::Tutorial::Controller {

bool AssignScenario::CanStartTutorial() {
  if (!workersController) workersController = GetGameObject().GetScene().FindObjectOfType<Tycoon::Controller::WorkersController>(true);
  Tycoon::Controller::BuildingController* target = building.Get();
  const Tycoon::Controller::WorkersController* workers = workersController.Get();
  if (target == nullptr || workers == nullptr) return false;
  if (buildingData == nullptr) buildingData = services.BuildingDataOf(*target);
  // The saved record decides when there is one: Rank 0 is not built, Rank 1 is. The building
  // itself is asked only without a record.
  const bool built = buildingData != nullptr ? buildingData->Rank > 0 : target->IsBuilt();
  return !IsWaveInProgress() && !IsPopupActive(upgradeWindow) && built && workers->WorkersCount() > 0;
}

void AssignScenario::SubscribeRetry() {
  RetryOnWaveEnd();
  RetryOnPopupClosed(upgradeWindow);
}

void AssignScenario::ShowFirstTutorialStep() {
  LockBattleStart();
  Tycoon::Controller::BuildingController* target = building.Get();
  if (target == nullptr) return;
  // The listener below hears only later changes, so a worker already in place has to be caught
  // here.
  if (target->CurrentWorkersCount() > 0) {
    FinishTutorial();
    return;
  }
  RefreshTooltip();
  for (const Engine::Ref<Engine::Component>* popup : {&upgradeWindow, &limitsPopup}) {
    // The handler rereads both popups instead of using the event's argument: one closing must not
    // bring the pointer back while the other is still open.
    if (auto* face = As<ITutorialPopup>(*popup)) Listen(face->OnPopupActivityChangedEvent(), [this] { RefreshTooltip(); });
  }
  Listen(target->OnWorkersCountChangedEvent(), [this] {
    const Tycoon::Controller::BuildingController* current = building.Get();
    if (current != nullptr && current->CurrentWorkersCount() > 0) FinishTutorial();
  });
}

void AssignScenario::RefreshTooltip() {
  Tycoon::Controller::BuildingController* target = building.Get();
  Tycoon::UI::BuildingUI* panel = target != nullptr ? target->BuildingUI() : nullptr;
  if (panel == nullptr) return;
  if (IsPopupActive(upgradeWindow) || IsPopupActive(limitsPopup)) {
    panel->HideAnimatedAssignTooltip();
  } else {
    panel->ShowAnimatedAssignTooltip();
  }
}

void AssignScenario::OnFinishTutorialHandler() {
  Tycoon::Controller::BuildingController* target = building.Get();
  if (Tycoon::UI::BuildingUI* panel = target != nullptr ? target->BuildingUI() : nullptr) panel->HideAnimatedAssignTooltip();
}

}  // namespace Game::Tutorial::Controller
