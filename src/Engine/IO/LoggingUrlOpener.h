#pragma once
// The UrlOpener of headless runs and tests: says in the log what would have been opened, so a
// test or a server run never starts a browser.

#include "Engine/IO/UrlOpener.h"

namespace Engine {
class Logger;
}

namespace Engine::IO {

class LoggingUrlOpener final : public UrlOpener {
 public:
  explicit LoggingUrlOpener(Logger& log) : logger(log) {}
  void Open(std::string_view url) override;

 private:
  Logger& logger;
};

}  // namespace Engine::IO
