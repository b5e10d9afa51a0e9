#pragma once
// The game's command line: parsing and validation, separate from running so the tests and
// the fuzzer can drive it without starting a game.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Log/Logger.h"
#include "Quillfern/Localization/DeviceLanguage.h"

namespace Mergecamp {

struct Options {
  bool Headless = false;
  std::filesystem::path DataDir;
  std::filesystem::path ContentDir;
  std::string Scene;  // empty: the game's first scene
  std::optional<std::int64_t> Frames;
  std::optional<double> Seconds;
  bool Autoplay = false;
  // Press the space key once the first location scene runs, which opens the developer console:
  // a screenshot of the console (with --press for its windows) needs no hand at the keyboard.
  bool OpenConsole = false;
  // Open the balance start screen (scene "Balancer") before the game's first scene.
  bool Balancer = false;
  // The window's size in points (--window); also the screen of a headless screenshot.
  int WindowWidth = 540;
  int WindowHeight = 960;
  bool WindowSizeGiven = false;
  // Scene paths of controls to press, in order, each once it is there ("Canvas/Settings
  // Button"): a screenshot of a window that opens on a press needs no bot.
  std::vector<std::string> Presses;
  // Where to write the last frame as PNG; empty: no screenshot.
  std::filesystem::path Screenshot;
  std::uint64_t Seed = 0;
  bool SeedGiven = false;
  Engine::LogType LogLevel = Engine::LogType::Warning;
  // The language of this run's texts (--language); unset: the saved choice, else the device's.
  std::optional<Quillfern::Localization::DeviceLanguage> Language;
  // Seconds between save passes (MERGECAMP_SAVE_PERIOD; 1 unless a test asks for another).
  double SavePeriod = 1.0;
};

struct ParseResult {
  enum class Outcome { Run, Exit };
  Outcome Action = Outcome::Run;
  int ExitCode = 0;
  std::string Output;  // text for stdout (help, version)
  std::string Error;   // one line for stderr when ExitCode is not 0
  Options Parsed;
};

// Where data and content go when the command line does not say.
struct Environment {
  std::optional<std::string> XdgDataHome;
  std::optional<std::string> Home;
  // MERGECAMP_SAVE_PERIOD, when set.
  std::optional<std::string> SavePeriod;
  // Candidate shipped-content folders, first existing one wins.
  std::vector<std::filesystem::path> ContentCandidates;

  static Environment FromProcess(const char* argv0);
};

// arguments: argv without the program name.
ParseResult ParseCommandLine(const std::vector<std::string>& arguments, const Environment& environment);

// A path of scene objects ("Canvas/Settings Button"): 1 to MaxPressPathLength printable
// characters, no control characters.
inline constexpr std::size_t MaxPressPathLength = 256;
bool IsValidObjectPath(const std::string& path);

// The languages --language accepts: the codes of the general table's columns.
std::optional<Quillfern::Localization::DeviceLanguage> ParseLanguageCode(const std::string& code);

// A scene name from outside text must stay a plain name: it becomes a file name.
bool IsValidSceneName(const std::string& name);

// "WIDTHxHEIGHT" with each side from MinWindowSide to MaxWindowSide; false for anything else.
inline constexpr int MinWindowSide = 16;
inline constexpr int MaxWindowSide = 16384;
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace Mergecamp
