/*
 * Collects log messages in a bounded list, tells listeners about each one and can copy them all to
 * the clipboard. Messages arrive through OnEngineLog, from the logger's event, or through
 * OnHandlerLog, called directly; both take a slot from NextEntry, write into it and pass it to
 * Raise. Entries move between the spare pool and the list so that their text buffers are reused.
 */
#include "Quillfern/TestingGameplay/GameplayTestSuiteConsole.h"

#include <charconv>
#include <string>
#include <utility>

#include "Engine/IO/Clipboard.h"
#include "Engine/Log/Logger.h"

namespace Quillfern::TestingGameplay {

namespace ConsoleDetail {
// Room for a typical line and its origin in every entry made up front.
constexpr std::size_t ReservedMessage = 160;
constexpr std::size_t ReservedStackTrace = 64;
}  // namespace ConsoleDetail
using ConsoleDetail::ReservedMessage;
using ConsoleDetail::ReservedStackTrace;

GameplayTestSuiteConsole::GameplayTestSuiteConsole(Engine::Logger& log, Engine::IO::Clipboard& target)
    : logger(&log), clipboard(target) {
  logMessages.reserve(MaxLog + 1);
  spare.resize(MaxLog + 1);
  for (LogMessage& entry : spare) {
    entry.Message.reserve(ReservedMessage);
    entry.StackTrace.reserve(ReservedStackTrace);
  }
  // Subscribes last, when the list and the pool are ready to take a message.
  logger->OnLogMessage.Add(this, &GameplayTestSuiteConsole::OnEngineLog);
}

GameplayTestSuiteConsole::~GameplayTestSuiteConsole() { Dispose(); }

void GameplayTestSuiteConsole::Dispose() {
  // A null logger marks the console as disposed, so the destructor can follow an explicit Dispose
  // without harm. Until then the logger must stay alive, as it is used here to unsubscribe.
  if (logger == nullptr) return;
  logger->OnLogMessage.Remove(this, &GameplayTestSuiteConsole::OnEngineLog);
  logger = nullptr;
}

LogMessage& GameplayTestSuiteConsole::NextEntry(Engine::LogType type) {
  // The same outcome as appending and then dropping the oldest when the list holds more than
  // MaxLog (for an ordinary message) or MaxKeptLog (for any).
  const bool drop = (logMessages.size() >= MaxLog && !IsKeptLog(type)) || logMessages.size() >= MaxKeptLog;
  // With 100 held, an ordinary message recycles the oldest and the size stays 100, while an error
  // makes it 101. The next ordinary message then drops one and adds one, leaving 101. At 1000 an
  // error recycles too.
  if (drop && !logMessages.empty()) {
    LogMessage recycled = std::move(logMessages.front());
    logMessages.erase(logMessages.begin());
    logMessages.push_back(std::move(recycled));
  } else if (!spare.empty()) {
    logMessages.push_back(std::move(spare.back()));
    spare.pop_back();
  } else {
    logMessages.emplace_back();
  }
  LogMessage& entry = logMessages.back();
  // A recycled entry still holds its old text, and OnEngineLog appends, so both strings must be
  // emptied here.
  entry.Type = type;
  entry.Message.clear();
  entry.StackTrace.clear();
  return entry;
}

void GameplayTestSuiteConsole::OnEngineLog(const Engine::LogMessage& message) {
  LogMessage& entry = NextEntry(message.Type);
  // The line the log's sinks print (Logger::FormatLine), written into the reused buffer.
  if (!message.Tag.empty()) entry.Message.append(message.Tag).append(": ");
  entry.Message.append(message.Message);
  if (!message.Context.IsNull()) entry.Message.append(" (").append(message.ContextName).append(")");
  // 24 characters are enough for a 64-bit integer, which takes at most 20 in decimal. No
  // terminator is written; the end pointer bounds the append below.
  char number[24];
  const auto written = std::to_chars(number, number + sizeof number, message.Frame);
  entry.StackTrace.append("frame ").append(number, written.ptr);
  if (!message.Tag.empty()) entry.StackTrace.append(", tag ").append(message.Tag);
  if (!message.Context.IsNull()) entry.StackTrace.append(", object ").append(message.ContextName);
  Raise(entry);
}

void GameplayTestSuiteConsole::OnHandlerLog(std::string_view message, std::string_view stackTrace,
                                            Engine::LogType type) {
  LogMessage& entry = NextEntry(type);
  entry.Message.assign(message);
  entry.StackTrace.assign(stackTrace);
  Raise(entry);
}

void GameplayTestSuiteConsole::Raise(const LogMessage& entry) {
  // A count above zero means a listener further up the stack may still be reading raised, so a
  // message logged from inside it must not overwrite that object.
  if (raising > 0) {
    const LogMessage nested = entry;
    OnNewLogReceived.Invoke(nested);
    return;
  }
  raised.Message.assign(entry.Message);
  raised.StackTrace.assign(entry.StackTrace);
  raised.Type = entry.Type;
  // Lowers the count in a destructor, so it is restored even if a listener throws.
  struct Depth {
    int& Count;
    explicit Depth(int& count) : Count(count) { ++Count; }
    ~Depth() { --Count; }
  } depth(raising);
  OnNewLogReceived.Invoke(raised);
}

void GameplayTestSuiteConsole::ClearLogs() {
  for (LogMessage& entry : logMessages) {
    // Caps the pool at MaxLog + 1 entries: after a run of 300 errors has emptied it, clearing
    // returns 101 entries and frees the other 199.
    if (spare.size() > MaxLog) break;
    spare.push_back(std::move(entry));
  }
  logMessages.clear();
}

// With nothing held, the clipboard is still set, to empty text.
void GameplayTestSuiteConsole::CopyLogsToClipboard() const {
  std::string text;
  for (const LogMessage& entry : logMessages) {
    text += entry.Message;
    text += ' ';
    text += entry.StackTrace;
  }
  clipboard.SetText(text);
}

}  // namespace Quillfern::TestingGameplay
