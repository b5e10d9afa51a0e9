#pragma once
// The game's tagged log: every message names the game area it comes from and goes, unchanged
// and unfiltered, to the current handler. Format messages before passing them.
//
//   Log::TraceWarning(LogTag::DI, scope, "Missing info in root scope context.");
//
// One handler serves the whole process, whichever thread sets or uses it; an EngineLogHandler
// is installed the first time Log is used. The default handler writes to the log of the
// application the calling thread works for.

#include <memory>
#include <string_view>

#include "Core/Logger/ILogHandler.h"
#include "Core/Logger/LogTag.h"
#include "Engine/Log/Logger.h"

namespace Engine {
class Object;
}

namespace Core::Logger {

class Log {
 public:
  Log() = delete;

  static std::shared_ptr<ILogHandler> Handler();
  // Null puts the default handler back.
  static void SetHandler(std::shared_ptr<ILogHandler> handler);

  static void Trace(LogTag tag, std::string_view message);
  static void TraceWarning(LogTag tag, std::string_view message);
  static void TraceError(LogTag tag, std::string_view message);

  static void Trace(LogTag tag, const Engine::Object* context, std::string_view message);
  static void TraceWarning(LogTag tag, const Engine::Object* context, std::string_view message);
  static void TraceError(LogTag tag, const Engine::Object* context, std::string_view message);

  static void Trace(LogTag tag, Engine::LogType type, std::string_view message);
  static void Trace(LogTag tag, Engine::LogType type, const Engine::Object* context, std::string_view message);

  // Every level and tag is traced; callers may still ask before building a costly message.
  static bool IsTraceRequired(Engine::LogType type, LogTag tag);
};

}  // namespace Core::Logger
