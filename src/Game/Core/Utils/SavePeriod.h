#pragma once
// How often the local channel writes dirty slots. One second in a shipped game; crash-safety
// tests set MERGECAMP_SAVE_PERIOD (seconds) to save every frame. The command line checks the
// variable at start, so a bad value stops the game before anything is saved.

#include <optional>
#include <string>
#include <string_view>

namespace Game::Core::Utils {

struct SavePeriod {
  static constexpr double Default = 1.0;
  static constexpr std::string_view Variable = "MERGECAMP_SAVE_PERIOD";
  // Longer than this is a typo, not a setting: progress would go unsaved for a day.
  static constexpr double Maximum = 86400.0;

  // A number of seconds from 0 (every frame) to Maximum; nullopt with the reason otherwise.
  static std::optional<double> Parse(std::string_view text, std::string& error);
  // The variable's value, Default when it is not set; nullopt with the reason when it is bad.
  static std::optional<double> FromEnvironment(std::string& error);
};

}  // namespace Game::Core::Utils
