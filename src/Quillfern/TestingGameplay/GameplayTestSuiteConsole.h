#pragma once
// GameplayTestSuiteConsole: the developer console's memory of the log. From construction to
// Dispose it listens to the application's log and keeps every message:
//
//   1. a new message is appended;
//   2. when more than MaxLog are held and the new one is neither an Error nor an Exception,
//      the oldest message goes (whatever its type), so a burst of ordinary lines can never
//      push out the errors a tester opened the console to read; only beyond MaxKeptLog
//      messages does the oldest go whatever the new one is, so an error logged every frame
//      cannot grow the list without end;
//   3. OnNewLogReceived is raised with the new message.
//
// CopyLogsToClipboard hands every message, as message + " " + stack trace, to the clipboard.
//
// The first MaxLog + 1 entries are made up front with room for a typical line, and once the
// list is full a message reuses the oldest entry's buffers, so a game that logs now and then
// in its steady frames allocates nothing for the console (a longer line grows its buffer once).

#include <cstddef>
#include <vector>
#include <string_view>

#include "Engine/Core/Event.h"
#include "Quillfern/TestingGameplay/LogMessage.h"

namespace Engine {
class Logger;
struct LogMessage;
namespace IO {
class Clipboard;
}
}  // namespace Engine

namespace Quillfern::TestingGameplay {

class GameplayTestSuiteConsole {
 public:
  static constexpr std::size_t MaxLog = 100;
  static constexpr std::size_t MaxKeptLog = 1000;

  GameplayTestSuiteConsole(Engine::Logger& logger, Engine::IO::Clipboard& clipboard);
  ~GameplayTestSuiteConsole();
  GameplayTestSuiteConsole(const GameplayTestSuiteConsole&) = delete;
  GameplayTestSuiteConsole& operator=(const GameplayTestSuiteConsole&) = delete;

  // Stops listening to the log; the messages already held stay.
  void Dispose();

  void OnHandlerLog(std::string_view message, std::string_view stackTrace, Engine::LogType type);
  void ClearLogs();
  void CopyLogsToClipboard() const;

  const std::vector<LogMessage>& LogMessages() const { return logMessages; }
  Engine::Event<const LogMessage&> OnNewLogReceived;

 private:
  void OnEngineLog(const Engine::LogMessage& message);
  // The entry the next message is written to: the oldest one moved to the end when the list
  // must drop one, else a new one.
  LogMessage& NextEntry(Engine::LogType type);
  void Raise(const LogMessage& entry);

  Engine::Logger* logger;
  Engine::IO::Clipboard& clipboard;
  std::vector<LogMessage> logMessages;
  // Entries made up front and not yet in use (cleared ones return here).
  std::vector<LogMessage> spare;
  // What listeners are handed: a copy, since a listener that logs changes the list; kept so
  // the copy reuses its buffers. A nested message gets a copy of its own.
  LogMessage raised;
  int raising = 0;
};

}  // namespace Quillfern::TestingGameplay
