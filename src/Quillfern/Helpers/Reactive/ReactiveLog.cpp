/*
 * Sends an error to the current application's logger, falling back to stderr.
 */
#include "Quillfern/Helpers/Reactive/ReactiveLog.h"

#include <cstdio>

#include "Engine/Application.h"

namespace Quillfern::Helpers::Reactive {

void ReactiveLog::Error(std::string_view message) {
  if (Engine::Application* application = Engine::Application::Current()) {
    application->GetLogger().LogError(message);
    return;
  }
  // The explicit length is needed because a string_view need not end in a null.
  std::fprintf(stderr, "[error] %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace Quillfern::Helpers::Reactive
