#pragma once
// Where Log sends the game's messages. Messages arrive formatted and are not filtered.

#include <string_view>

#include "Core/Logger/LogTag.h"
#include "Engine/Log/Logger.h"

namespace Engine {
class Object;
}

namespace Core::Logger {

class ILogHandler {
 public:
  virtual ~ILogHandler() = default;
  virtual void Trace(LogTag tag, Engine::LogType type, std::string_view message) = 0;
  virtual void Trace(LogTag tag, Engine::LogType type, const Engine::Object* context, std::string_view message) = 0;
};

}  // namespace Core::Logger
