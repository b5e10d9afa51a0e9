/*
 * Sends an error to the running application's logger, or to stderr without one.
 */
#include "Game/Tycoon/Data/ConsoleLog.h"

#include <cstdio>

#include "Engine/Application.h"

namespace Game::Tycoon::Data {

void ConsoleLog::Error(std::string_view message) {
  if (Engine::Application* application = Engine::Application::Current()) {
    application->GetLogger().LogError(message);
    return;
  }
  // The precision bounds the print, since a string_view need not be null-terminated.
  std::fprintf(stderr, "[error] %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace Game::Tycoon::Data
