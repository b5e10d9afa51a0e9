#pragma once
// Strategy: the autoplay bot's mind. It asks the rules in a fixed order (the first that
// proposes something wins) and keeps the two bits of memory a player has: which controls it
// pressed a moment ago (a press that changed nothing is not repeated at once) and one seeded
// random stream for choosing among equal candidates. The same seed and the same screens give
// the same actions.
//
// Order, most urgent first: move on after a completed location, follow the tutorial's
// pointer, merge equal units, spawn, start the wave when the army is ready, buy upgrades, buy
// or upgrade buildings, hire and assign workers, pan towards work off screen.

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Game/Autoplay/BotAction.h"
#include "Game/Autoplay/Rules.h"
#include "Game/Autoplay/ScreenState.h"

namespace Game::Autoplay {

class Strategy {
 public:
  // Seconds a pressed control is left alone (its press may need the stock to grow first).
  static constexpr double PressCooldown = 2.0;
  static constexpr double PanCooldown = 3.0;

  explicit Strategy(std::uint64_t seed);

  // The action for this screen, or none (nothing to do: wait and look again).
  std::optional<BotAction> Decide(const ScreenState& screen);

  // The rules in the order they are asked, with their names for the log.
  struct NamedRule {
    const char* Name;
    Rule Propose;
  };
  static const std::vector<NamedRule>& Rules();

 private:
  std::size_t Choose(std::size_t count);

  std::mt19937_64 random;
  std::map<std::string, double> coolUntil;
  double now = 0;
};

}  // namespace Game::Autoplay
