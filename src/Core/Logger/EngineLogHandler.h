#pragma once
// The default handler: writes each message to the engine log of the thread's current
// application, the tag's name as the engine log's tag (it is printed before the message).

#include "Core/Logger/ILogHandler.h"
#include "Core/Logger/LogItem.h"

namespace Core::Logger {

class EngineLogHandler : public ILogHandler {
 public:
  void Trace(LogTag tag, Engine::LogType type, std::string_view message) override;
  void Trace(LogTag tag, Engine::LogType type, const Engine::Object* context, std::string_view message) override;

  // With no application on this thread the line goes to stderr, so nothing is lost.
  virtual void Write(const LogItem& item);
};

}  // namespace Core::Logger
