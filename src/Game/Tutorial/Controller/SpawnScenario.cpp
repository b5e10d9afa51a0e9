/*
 * Has the player spawn a first unit. An initialised panel sends each try one of two ways: units
 * present finish the scenario in OnTry, while an empty grid lets CanStartTutorial begin it.
 */
#include "Game/Tutorial/Controller/SpawnScenario.h"

namespace Game::Tutorial::Controller {

void SpawnScenario::OnTry() {
  SetBattleButtonEnabled(false);
  const auto* panel = As<ITutorialSpawnPanel>(spawnPanel);
  // The count is read only after IsInited, because a count from a panel that is not ready says
  // nothing about the grid.
  if (panel != nullptr && panel->IsInited() && panel->UnitsCount() > 0) {
    // Spawned before the scenario came round: nothing left to show.
    FinishTutorial();
  }
}

bool SpawnScenario::CanStartTutorial() {
  const auto* panel = As<ITutorialSpawnPanel>(spawnPanel);
  return panel != nullptr && panel->IsInited() && panel->UnitsCount() == 0;
}

void SpawnScenario::SubscribeRetry() {
  // Initialisation is the only retry needed, as CanStartTutorial looks at neither waves nor
  // popups.
  if (auto* panel = As<ITutorialSpawnPanel>(spawnPanel)) AddRetry(panel->OnInitedEvent(), [this] { RetryNow(); });
}

void SpawnScenario::ShowFirstTutorialStep() {
  LockBattleStart();
  auto* panel = As<ITutorialSpawnPanel>(spawnPanel);
  if (panel == nullptr) return;
  panel->ShowSpawnTooltip(collection);
  Listen(panel->OnUnitsCountChangedEvent(), [this] {
    const auto* current = As<ITutorialSpawnPanel>(spawnPanel);
    if (current != nullptr && current->UnitsCount() > 0) FinishTutorial();
  });
}

void SpawnScenario::OnFinishTutorialHandler() {
  UnlockBattleStart();
  if (auto* panel = As<ITutorialSpawnPanel>(spawnPanel)) panel->HideSpawnTooltip();
}

}  // namespace Game::Tutorial::Controller
