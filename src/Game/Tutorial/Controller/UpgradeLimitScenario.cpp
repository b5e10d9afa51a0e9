/*
 * Runs the lesson on raising a unit limit, driven by the spawn panel, the limits popup and the
 * battle-end event. CanStartTutorial is the gate, SubscribeRetry has it tried again, and the first
 * step wires the popup's events to the tooltip and to the finish. Panel and popup are reached
 * through As at each use, and a missing one skips its part.
 */
#include "Game/Tutorial/Controller/UpgradeLimitScenario.h"

#include "Game/Battle/Data/BattleUnitsSpawnCountInfo.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Data/ProgressSlot.h"

namespace Game::Tutorial::Controller {

bool UpgradeLimitScenario::CanStartTutorial() {
  const Game::Data::ProgressSlot* progress = services.Progress;
  const auto* panel = As<ITutorialSpawnPanel>(spawnPanel);
  return progress != nullptr && progress->BattleCount == 1 && panel != nullptr && panel->UnitsCount() == 0;
}

void UpgradeLimitScenario::SubscribeRetry() {
  if (services.OnBattleEndEvent != nullptr) AddRetry(*services.OnBattleEndEvent, [this] { RetryNow(); });
}

void UpgradeLimitScenario::ShowFirstTutorialStep() {
  LockBattleStart();
  if (auto* panel = As<ITutorialSpawnPanel>(spawnPanel)) panel->ShowUpgradeTooltip();
  if (auto* popup = As<ITutorialLimitsPopup>(limitsPopup)) {
    Listen(popup->OnLevelUpEvent(), [this] { FinishTutorial(); });
    // The panel is looked up again at each change rather than captured, so the handler copes with
    // a panel that has gone.
    Listen(popup->OnPopupActivityChangedEvent(), [this] {
      auto* panel = As<ITutorialSpawnPanel>(spawnPanel);
      if (panel == nullptr) return;
      if (IsPopupActive(limitsPopup)) {
        panel->HideUpgradeTooltip();
      } else {
        panel->ShowUpgradeTooltip();
      }
    });
  }
  const std::vector<Economy::Data::KeyValueItem>* price = nullptr;
  if (services.Balance != nullptr) {
    if (const auto* table = services.Balance->Get<Battle::Data::BattleUnitsSpawnCountInfo>();
        table != nullptr && !table->LocationUnitsSpawnInfos().empty()) {
      const auto& collections = table->LocationUnitsSpawnInfos().front().CollectionSpawnInfos;
      // Index 1 is the second step, hence the size test above 1; with a shorter or missing table
      // price stays null and is passed on as such.
      if (!collections.empty() && collections.front().SpawnInfos.size() > 1) price = &collections.front().SpawnInfos[1].Price;
    }
  }
  GrantPrice(price, false, "the second spawn step");
}

void UpgradeLimitScenario::OnFinishTutorialHandler() {
  SetBattleButtonEnabled(true);
  if (auto* panel = As<ITutorialSpawnPanel>(spawnPanel)) panel->HideUpgradeTooltip();
}

}  // namespace Game::Tutorial::Controller
