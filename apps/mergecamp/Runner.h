#pragma once
// Runs one game from parsed options: sets up the data folder and log, loads the first scene
// and steps frames until a limit, a quit request or a signal ends the run.

#include <cstdint>
#include <string>

#include "CommandLine.h"

namespace Mergecamp {

// The scene the game starts at unless --scene says otherwise.
inline constexpr const char* FirstScene = "Boot";
// The balance start screen that --balancer opens first; its PLAY goes on to FirstScene.
inline constexpr const char* BalancerScene = "Balancer";

struct RunOutcome {
  int ExitCode = 0;
  std::int64_t Frames = 0;
  double GameSeconds = 0;
  std::string Error;  // one line, when ExitCode is not 0
};

RunOutcome RunGame(const Options& options);

}  // namespace Mergecamp
