#include "Game/Autoplay/Strategy.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Game::Autoplay {

Strategy::Strategy(std::uint64_t seed) : random(seed) {}

const std::vector<Strategy::NamedRule>& Strategy::Rules() {
  static const std::vector<NamedRule> rules = {
      {"continue after location", &ContinueAfterLocation, PressCooldown, true, true},
      {"follow tutorial", &FollowTutorialPointer, TutorialCooldown, true, true},
      {"merge", &MergeEqualUnits, PressCooldown, false, true},
      {"spawn", &SpawnUnit},
      {"start wave", &StartWave, PressCooldown, false, true},
      {"buy upgrade", &BuyUpgrade, PressCooldown, true, true},
      {"close window", &CloseIdleWindow, PressCooldown, true, true},
      {"open window after a loss", &OpenShopAfterLoss, WindowCooldown},
      {"buy building", &BuyOrUpgradeBuilding},
      {"assign worker", &AssignWorker, WorkerCooldown},
      {"move worker", &MoveWorkerToIdleBuilding, WorkerCooldown},
      {"open window", &OpenShopWindow, WindowCooldown},
      {"unlock kind", &UnlockKind},
      {"pan", &PanTowardsWork, PanCooldown, false, true},
      {"pan to grid", &PanToGrid, GridPanCooldown},
  };
  return rules;
}

double Strategy::RetryWaitAfter(int losses) {
  return RetryWait * std::pow(RetryGrowth, std::clamp(losses, 1, RetryDoublings + 1) - 1);
}

double Strategy::RetryPatienceAfter(int losses) { return std::max(RetryPatience, 2 * RetryWaitAfter(losses)); }

std::size_t Strategy::Choose(std::size_t count) {
  if (count <= 1) return 0;
  // Modulo of the raw stream, not a library distribution: the same on every standard library.
  return static_cast<std::size_t>(random() % count);
}

std::optional<BotAction> Strategy::Decide(const ScreenState& screen) {
  now = screen.Time;
  RuleContext context;
  context.IsCooling = [this](std::string_view path) {
    const auto found = coolUntil.find(std::string(path));
    return found != coolUntil.end() && found->second > now;
  };
  context.Choose = [this](std::size_t count) { return Choose(count); };
  if (armyWaiting) {
    const double waited = now - waitingSince;
    if ((boughtSinceStart && waited >= RetryWaitAfter(lossesOnWave)) || waited >= RetryPatienceAfter(lossesOnWave)) {
      armyWaiting = false;
    }
  }
  context.ArmyWaiting = armyWaiting;
  // A plus pressed while the new worker still walks in does nothing: it waits until a panel
  // counts one more at work, or gives up after a while (a hire the stock did not pay).
  if (workerWaiting && (PlacedWorkers(screen) > placedAtHire || now - hiredAt >= HirePatience)) workerWaiting = false;
  context.WorkerWaiting = workerWaiting;
  const bool windowOpen = std::any_of(screen.Controls.begin(), screen.Controls.end(), [](const ScreenControl& control) {
    return control.OnScreen && control.Name() == "Close";
  });
  if (!screen.Pointers.empty()) lastPointer = now;
  const bool guided = now - lastPointer < TutorialPause;
  for (const NamedRule& rule : Rules()) {
    if (windowOpen && !rule.OverWindow) continue;
    if (guided && !rule.DuringTutorial) continue;
    std::optional<BotAction> action = rule.Propose(screen, context);
    if (!action) continue;
    if (!action->Target.empty()) {
      coolUntil[action->Target] = now + rule.Cooldown;
    }
    const std::string_view name = rule.Name;
    if (name == "start wave") {
      // The same wave as the last start: that attack was lost.
      lossesOnWave = screen.WavesWon >= 0 && screen.WavesWon == startedAtWave ? lossesOnWave + 1 : 1;
      startedAtWave = screen.WavesWon;
      armyWaiting = true;
      boughtSinceStart = false;
      waitingSince = now;
    } else if (name == "buy upgrade" && ContainsWord(action->Target, "worker")) {
      // A hired worker makes coins, not a stronger army; it stands idle until a plus sends it.
      workerWaiting = true;
      hiredAt = now;
      placedAtHire = PlacedWorkers(screen);
    } else if (name == "move worker") {
      // The worker taken off counts as placed again once a plus has sent it on.
      workerWaiting = true;
      hiredAt = now;
      placedAtHire = PlacedWorkers(screen) - 1;
    } else if (name == "unlock kind" || name == "buy upgrade") {
      boughtSinceStart = true;
    } else if (name == "continue after location") {
      armyWaiting = false;
      startedAtWave = -1;
    }
    if (name == "continue after location") workerWaiting = false;
    action->Why = std::string(rule.Name) + ": " + action->Why;
    return action;
  }
  return std::nullopt;
}

}  // namespace Game::Autoplay
