#include "Core/Logger/Log.h"

#include <atomic>

#include "Core/Logger/EngineLogHandler.h"

namespace Core::Logger {

namespace {
// Atomic: a thread may replace the handler while others trace through it.
std::atomic<std::shared_ptr<ILogHandler>> current;
}  // namespace

std::shared_ptr<ILogHandler> Log::Handler() {
  std::shared_ptr<ILogHandler> handler = current.load();
  if (handler != nullptr) return handler;
  std::shared_ptr<ILogHandler> installed = std::make_shared<EngineLogHandler>();
  // Another thread may install one first; then that one is everybody's.
  if (current.compare_exchange_strong(handler, installed)) return installed;
  return handler;
}

void Log::SetHandler(std::shared_ptr<ILogHandler> handler) { current.store(std::move(handler)); }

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
  // Held for the call: a handler replaced meanwhile must not be freed while it runs.
  const std::shared_ptr<ILogHandler> handler = Handler();
  handler->Trace(tag, type, message);
}

void Log::Trace(LogTag tag, Engine::LogType type, const Engine::Object* context, std::string_view message) {
  const std::shared_ptr<ILogHandler> handler = Handler();
  handler->Trace(tag, type, context, message);
}

bool Log::IsTraceRequired(Engine::LogType, LogTag) { return true; }

}  // namespace Core::Logger
