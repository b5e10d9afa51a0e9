#pragma once
// Strategy: the autoplay bot's mind. It asks the rules in a fixed order (the first that
// proposes something wins) and keeps the two bits of memory a player has: which controls it
// pressed a moment ago (a press that changed nothing is not repeated at once) and one seeded
// random stream for choosing among equal candidates. The same seed and the same screens give
// the same actions.
//
// While the tutorial shows a pointer (and for TutorialPause after one went) the bot does what
// it points at and spends nothing elsewhere: the tutorial hands out exactly the price of its
// next step, and a step taken before the tutorial asks for it can leave it waiting for ever.
// While a window is open (a Close shows) only the rules that deal with windows are asked: a
// press meant for the camp or the grid would land on the window instead.
//
// A lost attack is not repeated with the same army: after the bot presses the start, the next
// start waits until it has bought the army something (a statistic, a limit, a kind) and the
// wait for this wave has passed, or until the patience has run out; meanwhile the shop windows
// are opened before the camp spends. Each further loss on the same wave (the wave bar shows no
// new mark) doubles the wait, up to a limit, as a player who keeps losing saves up longer.
//
// Order, most urgent first: move on after a completed location, follow the tutorial's
// pointer, merge equal units, spawn, start the wave when the army is ready, buy upgrades,
// close a window with nothing left to buy, buy or upgrade buildings, hire and assign workers,
// open a shop window, unlock a new kind, pan towards work off screen, pan towards the army's
// grid.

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
  // A window looked into is not opened again for a while: the stock must grow first.
  static constexpr double WindowCooldown = 20.0;
  // A plus that found no free worker waits until one may have been bought.
  static constexpr double WorkerCooldown = 10.0;
  static constexpr double GridPanCooldown = 8.0;
  // A pointer that stays after its press waits for something else first: leave it a while.
  static constexpr double TutorialCooldown = 6.0;
  // After a pointer goes, the tutorial may show its next one: a player waits that long.
  static constexpr double TutorialPause = 3.0;
  // The longest the army waits after a start for a purchase: with nothing affordable, the
  // fight's own rewards are the way on.
  static constexpr double RetryWait = 30.0;
  static constexpr double RetryGrowth = 2.0;
  // The wait grows this many times at most (to 240 s): longer, and a wave the economy has long
  // made winnable waits for nothing.
  static constexpr int RetryDoublings = 3;
  static constexpr double RetryPatience = 150.0;
  // The wait and the patience after the n-th loss in a row on one wave (n from 1).
  static double RetryWaitAfter(int losses);
  static double RetryPatienceAfter(int losses);
  // How long a hired worker is sought a place for.
  static constexpr double HirePatience = 60.0;

  explicit Strategy(std::uint64_t seed);

  // The action for this screen, or none (nothing to do: wait and look again).
  std::optional<BotAction> Decide(const ScreenState& screen);

  // The rules in the order they are asked, with their names for the log.
  struct NamedRule {
    const char* Name;
    Rule Propose;
    // Seconds the control it pressed is left alone afterwards.
    double Cooldown = PressCooldown;
    // Asked while a window covers the screen (only the window's own rules are).
    bool OverWindow = false;
    // Asked while the tutorial points somewhere: nothing that spends the stock it handed out.
    bool DuringTutorial = false;
  };
  static const std::vector<NamedRule>& Rules();

 private:
  std::size_t Choose(std::size_t count);

  std::mt19937_64 random;
  std::map<std::string, double> coolUntil;
  double now = 0;
  double lastPointer = -1e9;
  // Set by a start press, cleared by a purchase for the army, a new location or patience.
  bool armyWaiting = false;
  double waitingSince = 0;
  bool boughtSinceStart = false;
  // Starts pressed on the wave the last start was pressed on, and which one that was.
  int lossesOnWave = 0;
  int startedAtWave = -1;
  // Set by hiring in the upgrade window, cleared once a panel counts one more worker at work.
  bool workerWaiting = false;
  double hiredAt = 0;
  int placedAtHire = 0;
};

}  // namespace Game::Autoplay
