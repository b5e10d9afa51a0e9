/*
 * Turns the argument list and a snapshot of the process environment into either a filled Options
 * or an exit with its code and text. Environment::FromProcess gathers the variables and the likely
 * content folders; ParseCommandLine then works on what it is handed and touches the disk only to
 * look for scenes. Most values arrive as plain strings or numbers and are checked one after
 * another, and the first bad one ends the parse through Fail. The content folder must be settled
 * before the scene check, which looks for a file inside it. Nothing is printed here: the caller
 * writes Output and Error.
 */
#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

#include "Engine/Application.h"
#include "Game/Core/Utils/SavePeriod.h"

namespace Mergecamp {

namespace {

// Line ends at the back are dropped before inner ones become spaces, so "bad\nvalue\n" gives "bad
// value" without a trailing blank. Fail needs this because its messages can quote an argument that
// holds line breaks.
std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// Exit code 2 marks a problem with the command line or its surroundings. Parsed keeps its defaults
// here, so a caller has to look at Action before using it.
ParseResult Fail(std::string message) {
  ParseResult result;
  result.Action = ParseResult::Outcome::Exit;
  result.ExitCode = 2;
  result.Error = "mergecamp: error: " + OneLine(std::move(message));
  return result;
}

}  // namespace

// Neither a dot nor a slash gets through, so the name cannot lead out of the scenes folder once
// ".json" is added to it.
bool IsValidSceneName(const std::string& name) {
  if (name.empty() || name.size() > 128) return false;
  for (const char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool IsValidObjectPath(const std::string& path) {
  if (path.empty() || path.size() > MaxPressPathLength) return false;
  for (const char c : path) {
    // Where char is signed, bytes from 0x80 up are negative and would fail the test against 0x20;
    // the cast lets UTF-8 names through. The length limit above counts bytes, not letters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

// The match is exact: "EN" or "en-US" gives nullopt.
std::optional<Quillfern::Localization::DeviceLanguage> ParseLanguageCode(const std::string& code) {
  if (code == "en") return Quillfern::Localization::DeviceLanguage::English;
  if (code == "ru") return Quillfern::Localization::DeviceLanguage::Russian;
  return std::nullopt;
}

bool ParseWindowSize(const std::string& text, int& width, int& height) {
  // The split is at the first cross, so in "10x20x30" the height becomes "20x30" and is refused
  // for its letter.
  const std::size_t cross = text.find_first_of("xX");
  if (cross == std::string::npos) return false;
  const auto side = [](const std::string& digits, int& out) {
    // Digits only, and few enough that the number cannot overflow.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(digits);
    return out >= MinWindowSide && out <= MaxWindowSide;
  };
  // Both sides are parsed into locals first, so a failed call leaves the caller's width and height
  // as they were.
  int w = 0;
  int h = 0;
  if (!side(text.substr(0, cross), w) || !side(text.substr(cross + 1), h)) return false;
  width = w;
  height = h;
  return true;
}

Environment Environment::FromProcess(const char* argv0) {
  Environment environment;
  // A variable that is set but empty counts as unset, so an empty XDG_DATA_HOME still lets HOME
  // decide.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') environment.XdgDataHome = xdg;
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') environment.Home = home;
  if (const char* period = std::getenv(std::string(Game::Core::Utils::SavePeriod::Variable).c_str())) {
    environment.SavePeriod = period;
  }

  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error && argv0 != nullptr) exe = std::filesystem::absolute(argv0, error);
  if (!exe.empty()) {
    // The folder holding the executable is the anchor for both layouts: /opt/game/bin/mergecamp
    // gives /opt/game/share/mergecamp/data, and /src/build/debug/bin/mergecamp gives /src/data.
    const auto bin = exe.parent_path();
    environment.ContentCandidates.push_back(bin.parent_path() / "share" / "mergecamp" / "data");  // installed
    environment.ContentCandidates.push_back(bin.parent_path().parent_path().parent_path() / "data");  // build/<preset>/bin
  }
#ifdef MERGECAMP_SOURCE_DIR
  // Added last, so the source tree serves only when neither folder beside the executable has
  // scenes.
  environment.ContentCandidates.emplace_back(std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data");
#endif
  return environment;
}

ParseResult ParseCommandLine(const std::vector<std::string>& arguments, const Environment& environment) {
  CLI::App cli{"Mergecamp: merge units, run a camp economy and fight waves.", "mergecamp"};
  Options options;
  std::string dataDir;
  std::string contentDir;
  std::string logLevel;
  std::string seed;
  cli.add_flag("--headless", options.Headless, "Run without a window");
  cli.add_option("--data-dir", dataDir, "Persistent data folder (saves, preferences, log)");
  cli.add_option("--content", contentDir, "Shipped content folder (scenes, templates, tables)");
  cli.add_option("--scene", options.Scene, "Start at this scene instead of the first one");
  // Plain numbers stand in for the optionals in Options. The option's count() later tells "not
  // given" from a given 0, which is refused instead of being read as no limit.
  std::int64_t frameLimit = 0;
  double secondsLimit = 0;
  auto* frames = cli.add_option("--frames", frameLimit, "Stop after N frames");
  auto* seconds = cli.add_option("--seconds", secondsLimit, "Stop after S seconds of game time");
  cli.add_flag("--autoplay", options.Autoplay, "Let the bot play");
  cli.add_flag("--open-console", options.OpenConsole,
               "Open the developer console (the space key) once the first location runs");
  cli.add_flag("--balancer", options.Balancer,
               "Open the balance start screen first: reload the tables, keep and restore save snapshots");
  std::string windowSize;
  std::string screenshot;
  auto* window = cli.add_option("--window", windowSize, "Window size in points, WIDTHxHEIGHT (default 540x960)");
  auto* shot = cli.add_option("--screenshot", screenshot,
                              "Write the last frame as PNG to FILE after the run (needs --frames or --seconds)");
  cli.add_option("--press", options.Presses,
                 "Press the button or toggle at this scene path once it is there (repeatable, in order)");
  cli.add_option("--seed", seed, "Seed of the random generator");
  std::string language;
  auto* languageOption =
      cli.add_option("--language", language, "Language of the texts for this run: en or ru (the saved choice stays)");
  cli.add_option("--log-level", logLevel, "Least severe level printed: Log, Warning, Assert, Error, Exception");
  cli.set_version_flag("--version", std::string("mergecamp ") + Engine::Application::Version());

  // CLI11 takes the arguments (program name excluded) in reverse order.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  // CLI11's help and version exceptions derive from ParseError, so their handlers must stay ahead
  // of the general one; otherwise --help would end as an error with code 2.
  try {
    cli.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    ParseResult result;
    result.Action = ParseResult::Outcome::Exit;
    result.Output = cli.help();
    return result;
  } catch (const CLI::CallForVersion&) {
    ParseResult result;
    result.Action = ParseResult::Outcome::Exit;
    result.Output = std::string("mergecamp ") + Engine::Application::Version() + "\n";
    return result;
  } catch (const CLI::ParseError& failure) {
    return Fail(failure.what());
  }

  if (frames->count() > 0) {
    if (frameLimit <= 0) return Fail("--frames: expected a positive number of frames");
    options.Frames = frameLimit;
  }
  if (seconds->count() > 0) {
    // The finite test is needed for "nan", which is not <= 0 and would pass the second test alone.
    if (!std::isfinite(secondsLimit) || secondsLimit <= 0) return Fail("--seconds: expected a positive number of seconds");
    options.Seconds = secondsLimit;
  }
  if (window->count() > 0) {
    if (!ParseWindowSize(windowSize, options.WindowWidth, options.WindowHeight)) {
      return Fail("--window: '" + windowSize + "' is not WIDTHxHEIGHT with each side " + std::to_string(MinWindowSide) +
                  " to " + std::to_string(MaxWindowSide) + " (for example 540x960)");
    }
    // Tells an explicit 540x960 from the same default size.
    options.WindowSizeGiven = true;
  }
  if (shot->count() > 0) {
    if (screenshot.empty()) return Fail("--screenshot: expected a file name");
    // Reads the limits stored above, so this check has to come after those of --frames and
    // --seconds.
    if (!options.Frames && !options.Seconds) {
      return Fail("--screenshot: needs --frames N or --seconds S to know which frame to keep");
    }
    options.Screenshot = screenshot;
  }
  if (!logLevel.empty()) {
    const auto level = Engine::ParseLogType(logLevel);
    if (!level) return Fail("--log-level: unknown level '" + logLevel + "' (Log, Warning, Assert, Error, Exception)");
    options.LogLevel = *level;
  }
  if (!seed.empty()) {
    // Digits only: std::stoull would accept "-1" and wrap it around.
    if (seed.size() > 20 || seed.find_first_not_of("0123456789") != std::string::npos) {
      return Fail("--seed: expected a whole number from 0 to 18446744073709551615");
    }
    // strtoull sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // reject a good seed. The length test alone is not enough: 99999999999999999999 has 20 digits
    // and still overflows.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(seed.c_str(), &end, 10);
    if (errno == ERANGE || end == nullptr || *end != '\0') {
      return Fail("--seed: expected a whole number from 0 to 18446744073709551615");
    }
    options.Seed = value;
    // Keeps --seed 0 apart from no seed at all, since Seed is 0 in both cases.
    options.SeedGiven = true;
  }
  for (const std::string& path : options.Presses) {
    if (!IsValidObjectPath(path)) {
      return Fail("--press: expected a scene path of 1 to " + std::to_string(MaxPressPathLength) +
                  " characters without control characters (for example \"Canvas/Settings Button\")");
    }
  }
  if (options.Balancer && !options.Scene.empty()) {
    return Fail("--balancer: the start screen opens before the game's first scene; leave out --scene");
  }
  if (languageOption->count() > 0) {
    options.Language = ParseLanguageCode(language);
    if (!options.Language) return Fail("--language: unknown language '" + language + "' (en or ru)");
  }
  // Has to run before the name is joined into a file path at the end of this function.
  if (!options.Scene.empty() && !IsValidSceneName(options.Scene)) {
    return Fail("--scene: '" + options.Scene + "' is not a scene name (letters, digits, '_' and '-' only)");
  }

  if (environment.SavePeriod) {
    std::string why;
    const auto period = Game::Core::Utils::SavePeriod::Parse(*environment.SavePeriod, why);
    if (!period) return Fail(why);
    options.SavePeriod = *period;
  }

  // The order is the precedence: the option, then XDG_DATA_HOME, then the usual place under HOME.
  // The folder is only named here, not created.
  if (!dataDir.empty()) {
    options.DataDir = dataDir;
  } else if (environment.XdgDataHome) {
    options.DataDir = std::filesystem::path(*environment.XdgDataHome) / "mergecamp";
  } else if (environment.Home) {
    options.DataDir = std::filesystem::path(*environment.Home) / ".local" / "share" / "mergecamp";
  } else {
    return Fail("no data folder: set --data-dir, XDG_DATA_HOME or HOME");
  }

  std::error_code error;
  if (!contentDir.empty()) {
    options.ContentDir = contentDir;
    // A given folder without scenes is an error and does not fall back to the candidates, so a
    // mistyped path cannot quietly start other content. The error_code overload turns a failed
    // lookup into false instead of an exception.
    if (!std::filesystem::is_directory(options.ContentDir / "scenes", error)) {
      return Fail("--content: '" + contentDir + "' has no scenes folder");
    }
  } else {
    for (const auto& candidate : environment.ContentCandidates) {
      if (std::filesystem::is_directory(candidate / "scenes", error)) {
        options.ContentDir = candidate;
        break;
      }
    }
    if (options.ContentDir.empty()) return Fail("cannot find the game's data folder; pass --content DIR");
  }
  if (!options.Scene.empty() &&
      !std::filesystem::is_regular_file(options.ContentDir / "scenes" / (options.Scene + ".json"), error)) {
    return Fail("--scene: no scene named '" + options.Scene + "' in " + (options.ContentDir / "scenes").string());
  }

  ParseResult result;
  result.Parsed = std::move(options);
  return result;
}

}  // namespace Mergecamp
