/*
 * Walks the player through buying the first building. CanStartTutorial looks up the saved building
 * record and keeps it, and ShowFirstTutorialStep later listens to that same record, so the check
 * has to run before the step. In between, the step grants the price, shows the buy pointer and
 * moves the camera.
 */
#include "Game/Tutorial/Controller/BuildScenario.h"

#include "Game/Camera/Controller/CameraMoveController.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Tycoon/Data/BuildingsInfo.h"
#include "Game/Tycoon/UI/BuildingUI.h"

namespace Game::Tutorial::Controller {

void BuildScenario::OnTry() { LockBattleStart(); }

bool BuildScenario::CanStartTutorial() {
  Tycoon::Controller::BuildingController* target = building.Get();
  if (target == nullptr) return false;
  // Looked up once: the record is the slot's for the whole location.
  if (buildingData == nullptr) buildingData = services.BuildingDataOf(*target);
  // A record with Rank 0 means not built, even if the building component would say otherwise;
  // IsBuilt only stands in for a missing record.
  const bool built = buildingData != nullptr ? buildingData->Rank > 0 : target->IsBuilt();
  return !IsWaveInProgress() && !IsPopupActive(limitsPopup) && !built;
}

void BuildScenario::SubscribeRetry() {
  RetryOnPopupClosed(limitsPopup);
  RetryOnWaveEnd();
}

void BuildScenario::ShowFirstTutorialStep() {
  // Stays null if the balance, the table or one of its first entries is missing. Each level is
  // tested for emptiness before front(), which is undefined on an empty vector.
  const std::vector<Economy::Data::KeyValueItem>* price = nullptr;
  if (services.Balance != nullptr) {
    if (const auto* table = services.Balance->Get<Tycoon::Data::BuildingsInfo>();
        table != nullptr && !table->LocationBuildings().empty() && !table->LocationBuildings().front().Buildings.empty()) {
      const auto& first = table->LocationBuildings().front().Buildings.front();
      if (first != nullptr && !first->Ranks.empty()) price = &first->Ranks.front().Price;
    }
  }
  GrantPrice(price, true, "the first building");
  if (Tycoon::Controller::BuildingController* target = building.Get()) {
    if (Tycoon::UI::BuildingUI* panel = target->BuildingUI()) panel->ShowAnimatedBuyTooltip();
  }
  if (buildingData != nullptr) {
    Listen(buildingData->OnRankChangedEvent(), [this] {
      // Rank is read afresh at each change, so a change that leaves it at 0 keeps the scenario
      // running, while 0 to 1 finishes it.
      if (buildingData->Rank > 0) FinishTutorial();
    });
  }
  if (services.CameraMove != nullptr) services.CameraMove->TryDirectTransitionToArea(Camera::Data::CameraMoveAreaType::Tycoon);
}

void BuildScenario::OnFinishTutorialHandler() {
  if (Tycoon::Controller::BuildingController* target = building.Get()) {
    if (Tycoon::UI::BuildingUI* panel = target->BuildingUI()) panel->HideAnimatedBuyTooltip();
  }
}

}  // namespace Game::Tutorial::Controller
