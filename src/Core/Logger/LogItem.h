#pragma once
// One message of the game's log as a handler writes it.

#include <string>

#include "Core/Logger/LogTag.h"
#include "Engine/Log/Logger.h"

namespace Engine {
class Object;
}

namespace Core::Logger {

struct LogItem {
  LogTag Tag = LogTag::Common;
  Engine::LogType Type = Engine::LogType::Log;
  std::string Message;
  // The object the message is about; null when there is none. Only valid during the call.
  const Engine::Object* Context = nullptr;
};

}  // namespace Core::Logger
