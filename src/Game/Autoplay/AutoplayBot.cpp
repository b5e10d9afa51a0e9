/*
 * Alternates between playing out a pointer action and looking for the next one, so the strategy is
 * never asked while the driver is busy.
 */
#include "Game/Autoplay/AutoplayBot.h"

#include "Engine/Time/Time.h"

namespace Game::Autoplay {

AutoplayBot::AutoplayBot(Engine::Application& application, std::uint64_t seed)
    : app(application), reader(application), strategy(seed), driver(application.GetInput()) {}

void AutoplayBot::BeforeFrame() {
  if (driver.Busy()) {
    driver.BeforeFrame();
    return;
  }
  const double now = app.GetTime().TimeSinceStart();
  // The tolerance keeps rounding in the summed time from delaying a look by a frame.
  if (now + 1e-9 < nextLook) return;
  nextLook = now + LookPeriod;
  reader.Read(screen);
  ++counts.Looks;
  const std::optional<BotAction> action = strategy.Decide(screen);
  if (!action) return;
  switch (action->Type) {
    case BotAction::Kind::Tap: ++counts.Taps; break;
    case BotAction::Kind::Drag: ++counts.Drags; break;
    case BotAction::Kind::Pan: ++counts.Pans; break;
  }
  if (OnAction) OnAction(*action);
  driver.Begin(*action);
  // Presses in the same frame as the decision.
  driver.BeforeFrame();
}

}  // namespace Game::Autoplay
