#pragma once
// The desktop's UrlOpener: hands the address to xdg-open, which starts the user's browser.
//
// Addresses come from data files, so only http and https addresses without blanks or control
// characters are passed on (an authored "file:" or "-option" must not reach xdg-open), and the
// program is started directly, never through a shell. The child is waited for on a detached
// thread, so the frame never blocks and no zombie stays behind.

#include <string_view>

#include "Engine/IO/UrlOpener.h"

namespace Engine {
class Logger;
}

namespace Engine::IO {

class XdgUrlOpener final : public UrlOpener {
 public:
  explicit XdgUrlOpener(Logger& log) : logger(log) {}
  void Open(std::string_view url) override;

  // True for the addresses Open passes on.
  static bool IsOpenable(std::string_view url);

 private:
  Logger& logger;
};

}  // namespace Engine::IO
