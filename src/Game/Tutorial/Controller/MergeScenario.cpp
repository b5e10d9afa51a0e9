/*
 * Teaches the first merge on a grid that holds exactly one mergeable pair. The start conditions
 * depend on the panel, the wave and two popups, and SubscribeRetry covers each of these sources.
 * Once shown, the scenario watches only the unit count.
 */
#include "Game/Tutorial/Controller/MergeScenario.h"

#include "Game/Tutorial/Data/TutorialSlot.h"

namespace Game::Tutorial::Controller {

void MergeScenario::OnTry() {
  if (services.Tutorial != nullptr && services.Tutorial->IsMerged()) {
    FinishTutorial();
    return;
  }
  LockBattleStart();
}

bool MergeScenario::CanStartTutorial() {
  const auto* panel = As<ITutorialSpawnPanel>(spawnPanel);
  // Two units of one kind at level 1 pass. Levels 1 and 2 do not, since they cannot merge, and
  // neither do three units, even with a pair among them.
  return panel != nullptr && panel->IsInited() && !IsWaveInProgress() && !IsPopupActive(limitsPopup) &&
         !IsPopupActive(upgradeWindow) && panel->UnitsCount() == 2 &&
         panel->HoldsAnEqualPair();
}

void MergeScenario::SubscribeRetry() {
  RetryOnWaveEnd();
  RetryOnPopupClosed(limitsPopup);
  RetryOnPopupClosed(upgradeWindow);
  if (auto* panel = As<ITutorialSpawnPanel>(spawnPanel)) {
    AddRetry(panel->OnUnitsCountChangedEvent(), [this] { RetryNow(); });
    AddRetry(panel->OnInitedEvent(), [this] { RetryNow(); });
  }
}

void MergeScenario::ShowFirstTutorialStep() {
  if (::Core::UI::TooltipView* tooltip = tooltipView.Get()) tooltip->ShowAnimated();
  if (auto* panel = As<ITutorialSpawnPanel>(spawnPanel)) {
    Listen(panel->OnUnitsCountChangedEvent(), [this] {
      const auto* current = As<ITutorialSpawnPanel>(spawnPanel);
      // A merge turns two units into one, so the count falls from 2 to 1. A spawn that raises it
      // to 3 does not finish the scenario.
      if (current != nullptr && current->UnitsCount() < 2) FinishTutorial();
    });
  }
}

void MergeScenario::OnFinishTutorialHandler() {
  UnlockBattleStart();
  if (::Core::UI::TooltipView* tooltip = tooltipView.Get()) tooltip->HideAnimated();
}

}  // namespace Game::Tutorial::Controller
