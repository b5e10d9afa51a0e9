#pragma once
// PlayProgress: the few numbers that tell how a play-through is going (location, wave, the
// attempts at it, the stock, workers, units on the grid), read from the saved records, and
// the one-line form the headless run prints once per game minute. The simulator samples the
// same numbers, so its curves and the printed lines agree.

#include <map>
#include <string>

#include "Engine/Application.h"

namespace Game::Autoplay {

struct PlayProgress {
  int Location = 0;
  int Wave = 0;
  int Attempts = 0;
  // Resource id -> amount, in id order.
  std::map<std::string, double> Stock;
  int Workers = 0;
  int Units = 0;
  // The location-complete popup is up: the location is won, whether or not a next one follows.
  bool LocationComplete = false;

  // The game's state now; zeros where the records are not there yet (the first frames).
  static PlayProgress Read(Engine::Application& app);
};

// "[03:00] location 1 wave 2 attempts 1 stock coin=120 wood=4 workers 2 units 3"
std::string FormatProgressLine(double gameSeconds, const PlayProgress& progress);

}  // namespace Game::Autoplay
