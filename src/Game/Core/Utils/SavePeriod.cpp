/*
 * Reads the save period from the environment and checks its range, with text that is set but empty
 * counting as an error, not as Default.
 */
#include "Game/Core/Utils/SavePeriod.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace Game::Core::Utils {

std::optional<double> SavePeriod::Parse(std::string_view text, std::string& error) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, code] = std::from_chars(text.data(), end, value);
  // Stopping before the end rejects "1s"; isfinite is needed because from_chars accepts "nan",
  // which passes both range comparisons.
  if (text.empty() || code != std::errc() || stop != end || !std::isfinite(value) || value < 0.0 ||
      value > Maximum) {
    error = fmt::format("{} must be a number of seconds from 0 to {}, not \"{}\"", Variable, Maximum, text);
    return std::nullopt;
  }
  return value;
}

std::optional<double> SavePeriod::FromEnvironment(std::string& error) {
  const char* text = std::getenv(std::string(Variable).c_str());
  if (text == nullptr) return Default;
  return Parse(text, error);
}

}  // namespace Game::Core::Utils
