#pragma once
// Opens an address in the system browser: the one thing a settings window's community links
// need from the platform. The application holds one (Application::GetUrlOpener); headless runs
// and tests keep the LoggingUrlOpener, which opens nothing, and the desktop front end sets an
// XdgUrlOpener.

#include <string_view>

namespace Engine::IO {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void Open(std::string_view url) = 0;
};

}  // namespace Engine::IO
