#pragma once
// One captured log message of the developer console. The engine keeps no stack traces, so
// StackTrace carries what the engine does know about where the message came from: the frame,
// the tag and the object it is about.

#include <string>

#include "Engine/Log/Logger.h"

namespace Quillfern::TestingGameplay {

struct LogMessage {
  std::string Message;
  std::string StackTrace;
  Engine::LogType Type = Engine::LogType::Log;
};

// Error and Exception are the messages the console never drops to make room.
inline bool IsKeptLog(Engine::LogType type) { return type == Engine::LogType::Error || type == Engine::LogType::Exception; }
// What earns the red mark on the console's opener.
inline bool IsErrorLog(Engine::LogType type) { return IsKeptLog(type) || type == Engine::LogType::Assert; }

}  // namespace Quillfern::TestingGameplay
