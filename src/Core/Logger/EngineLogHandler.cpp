/*
 * Both Trace overloads pack their arguments into a LogItem and pass it to the virtual Write, so
 * overriding Write alone is enough to catch messages from either.
 */
#include "Core/Logger/EngineLogHandler.h"

#include <fmt/core.h>

#include <cstdio>

#include "Engine/Application.h"
#include "Engine/Object/Object.h"

namespace Core::Logger {

void EngineLogHandler::Trace(LogTag tag, Engine::LogType type, std::string_view message) {
  Write(LogItem{tag, type, std::string(message), nullptr});
}

void EngineLogHandler::Trace(LogTag tag, Engine::LogType type, const Engine::Object* context,
                             std::string_view message) {
  Write(LogItem{tag, type, std::string(message), context});
}

void EngineLogHandler::Write(const LogItem& item) {
  const std::string tag = ToString(item.Tag);
  if (Engine::Application* application = Engine::Application::Current()) {
    application->GetLogger().Write(item.Type, tag, item.Message, item.Context);
    return;
  }
  Engine::LogMessage message;
  message.Type = item.Type;
  message.Tag = tag;
  message.Message = item.Message;
  // The application's logger takes the object itself; here its id and name are copied into the
  // message, and without a context those fields keep their defaults.
  if (item.Context != nullptr) {
    message.Context = item.Context->GetId();
    message.ContextName = item.Context->GetName();
  }
  fmt::print(stderr, "[{}] {}\n", Engine::ToString(item.Type), Engine::Logger::FormatLine(message));
}

}  // namespace Core::Logger
