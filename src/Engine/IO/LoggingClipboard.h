#pragma once
// The Clipboard of headless runs and tests: keeps the text for GetText and says in the log
// what was copied, so a server run that copies the console still leaves it somewhere readable.

#include <string>

#include "Engine/IO/Clipboard.h"

namespace Engine {
class Logger;
}

namespace Engine::IO {

class LoggingClipboard final : public Clipboard {
 public:
  explicit LoggingClipboard(Logger& log) : logger(log) {}
  void SetText(std::string_view text) override;
  std::string GetText() const override { return text; }

 private:
  Logger& logger;
  std::string text;
};

}  // namespace Engine::IO
