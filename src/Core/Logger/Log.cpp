#include "Core/Logger/Log.h"

#include "Core/Logger/EngineLogHandler.h"

namespace Core::Logger {

namespace {
thread_local std::shared_ptr<ILogHandler> current;
}  // namespace

const std::shared_ptr<ILogHandler>& Log::Handler() {
  if (!current) current = std::make_shared<EngineLogHandler>();
  return current;
}

void Log::SetHandler(std::shared_ptr<ILogHandler> handler) { current = std::move(handler); }

void Log::Trace(LogTag tag, std::string_view message) { Trace(tag, Engine::LogType::Log, message); }

void Log::TraceWarning(LogTag tag, std::string_view message) { Trace(tag, Engine::LogType::Warning, message); }

void Log::TraceError(LogTag tag, std::string_view message) { Trace(tag, Engine::LogType::Error, message); }

void Log::Trace(LogTag tag, const Engine::Object* context, std::string_view message) {
  Trace(tag, Engine::LogType::Log, context, message);
}

void Log::TraceWarning(LogTag tag, const Engine::Object* context, std::string_view message) {
  Trace(tag, Engine::LogType::Warning, context, message);
}

void Log::TraceError(LogTag tag, const Engine::Object* context, std::string_view message) {
  Trace(tag, Engine::LogType::Error, context, message);
}

void Log::Trace(LogTag tag, Engine::LogType type, std::string_view message) {
  // Held for the call: a handler that replaces itself must not be freed while it runs.
  const std::shared_ptr<ILogHandler> handler = Handler();
  handler->Trace(tag, type, message);
}

void Log::Trace(LogTag tag, Engine::LogType type, const Engine::Object* context, std::string_view message) {
  const std::shared_ptr<ILogHandler> handler = Handler();
  handler->Trace(tag, type, context, message);
}

bool Log::IsTraceRequired(Engine::LogType, LogTag) { return true; }

}  // namespace Core::Logger
