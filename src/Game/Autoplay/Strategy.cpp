#include "Game/Autoplay/Strategy.h"

namespace Game::Autoplay {

Strategy::Strategy(std::uint64_t seed) : random(seed) {}

const std::vector<Strategy::NamedRule>& Strategy::Rules() {
  static const std::vector<NamedRule> rules = {
      {"continue after location", &ContinueAfterLocation},
      {"follow tutorial", &FollowTutorialPointer},
      {"merge", &MergeEqualUnits},
      {"spawn", &SpawnUnit},
      {"start wave", &StartWave},
      {"buy upgrade", &BuyUpgrade},
      {"buy building", &BuyOrUpgradeBuilding},
      {"assign worker", &AssignWorker},
      {"pan", &PanTowardsWork},
  };
  return rules;
}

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
  for (const NamedRule& rule : Rules()) {
    std::optional<BotAction> action = rule.Propose(screen, context);
    if (!action) continue;
    if (!action->Target.empty()) {
      coolUntil[action->Target] = now + (action->Type == BotAction::Kind::Pan ? PanCooldown : PressCooldown);
    }
    action->Why = std::string(rule.Name) + ": " + action->Why;
    return action;
  }
  return std::nullopt;
}

}  // namespace Game::Autoplay
