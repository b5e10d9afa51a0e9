// Arbitrary argument vectors (NUL-separated) through the command-line parser: it must answer
// with options or a one-line error, never crash. An argument "SAVE=<text>" becomes the
// MERGECAMP_SAVE_PERIOD variable instead, so the setting is fuzzed with the arguments.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments(1);
  for (std::size_t i = 0; i < size && arguments.size() < 64; ++i) {
    if (data[i] == 0) {
      arguments.emplace_back();
    } else {
      arguments.back().push_back(static_cast<char>(data[i]));
    }
  }
  Mergecamp::Environment environment;
  environment.Home = "/nonexistent-home";
  for (auto it = arguments.begin(); it != arguments.end();) {
    if (it->rfind("SAVE=", 0) == 0) {
      environment.SavePeriod = it->substr(5);
      it = arguments.erase(it);
    } else {
      ++it;
    }
  }
  environment.ContentCandidates = {std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data"};
  const auto result = Mergecamp::ParseCommandLine(arguments, environment);
  if (result.ExitCode != 0 && result.Error.find('\n') != std::string::npos) __builtin_trap();
  // An accepted period is one the save loop can wait for.
  if (result.ExitCode == 0 && result.Action == Mergecamp::ParseResult::Outcome::Run &&
      !(result.Parsed.SavePeriod >= 0.0 && result.Parsed.SavePeriod <= 86400.0)) {
    __builtin_trap();
  }
  return 0;
}
