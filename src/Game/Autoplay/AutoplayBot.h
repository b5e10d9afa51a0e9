#pragma once
// AutoplayBot: a player made of code, for the headless run, the balance simulator and the
// end-to-end tests. It lives beside the game, not in a scene: the runner calls BeforeFrame
// before every frame, and the bot either goes on with the pointer action it is playing or,
// every LookPeriod seconds of game time, looks at the screen (ScreenReader), asks its
// Strategy what to do and starts that action on the PointerDriver. The game sees a pointer
// and nothing else, so the bot can only do what a player can.
//
// It sits in the game layer because reading the merge grid's units needs the game's types;
// it changes no game state itself.

#include <cstdint>
#include <functional>
#include <string>

#include "Engine/Application.h"
#include "Game/Autoplay/BotAction.h"
#include "Game/Autoplay/PointerDriver.h"
#include "Game/Autoplay/ScreenReader.h"
#include "Game/Autoplay/ScreenState.h"
#include "Game/Autoplay/Strategy.h"

namespace Game::Autoplay {

class AutoplayBot {
 public:
  // A player's glance: often enough to keep up, rare enough to cost nothing.
  static constexpr double LookPeriod = 0.25;

  struct Counts {
    int Looks = 0;
    int Taps = 0;
    int Drags = 0;
    int Pans = 0;
  };

  AutoplayBot(Engine::Application& application, std::uint64_t seed);

  void BeforeFrame();

  const Counts& GetCounts() const { return counts; }
  const ScreenState& LastScreen() const { return screen; }
  // Told of every action as it begins (the headless run logs them).
  std::function<void(const BotAction&)> OnAction;

 private:
  Engine::Application& app;
  ScreenReader reader;
  Strategy strategy;
  PointerDriver driver;
  ScreenState screen;
  double nextLook = 0;
  Counts counts;
};

}  // namespace Game::Autoplay
