#pragma once
// One simulated play-through: the shipped game from a fresh save, played by the autoplay bot
// for a limit of game time as fast as the machine steps it, with its saves in memory unless
// asked to keep them. It records when each location was completed, the attempts each wave
// took, the stock once a game minute and where the bot got stuck. The simulator runs many of
// these (each in a child process) and joins their results into a report.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Mergecamp {

struct RunSettings {
  std::uint64_t Seed = 0;
  double Seconds = 600;
  std::filesystem::path ContentDir;
  // Empty: the content's own tables.
  std::filesystem::path TablesDir;
  // Empty: saves stay in memory; else this run saves under KeepSaves/seed-<seed>.
  std::filesystem::path KeepSaves;
};

struct RunResult {
  struct Location {
    int Number = 0;
    // Game seconds from entering the location to completing it.
    double Seconds = 0;
  };
  struct Wave {
    int Location = 0;
    int Number = 0;
    // Battles fought on it, the winning one included.
    int Attempts = 0;
    bool Won = false;
  };
  struct StockSample {
    double Seconds = 0;
    std::map<std::string, double> Stock;
  };

  std::uint64_t Seed = 0;
  double Seconds = 0;
  std::vector<Location> Completed;
  std::vector<Wave> Waves;
  std::vector<StockSample> Stock;
  int FinalLocation = 0;
  int FinalWave = 0;
  // Empty when the run ended without one.
  std::string Error;
};

RunResult PlayRun(const RunSettings& settings);

}  // namespace Mergecamp
