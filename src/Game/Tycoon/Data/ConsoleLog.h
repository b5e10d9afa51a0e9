#pragma once
// ConsoleLog: where the tycoon records report misuse: the engine's console of the running
// application (untagged, as the tycoon's messages are), or stderr when none runs.

#include <string_view>

namespace Game::Tycoon::Data {

class ConsoleLog {
 public:
  ConsoleLog() = delete;
  static void Error(std::string_view message);
};

}  // namespace Game::Tycoon::Data
