#include "Quillfern/TestingGameplay/GameplayTestSuiteConsole.h"

#include <string>

#include "Engine/IO/Clipboard.h"
#include "Engine/Log/Logger.h"

namespace Quillfern::TestingGameplay {

GameplayTestSuiteConsole::GameplayTestSuiteConsole(Engine::Logger& log, Engine::IO::Clipboard& target)
    : logger(&log), clipboard(target) {
  logger->OnLogMessage.Add(this, &GameplayTestSuiteConsole::OnEngineLog);
}

GameplayTestSuiteConsole::~GameplayTestSuiteConsole() { Dispose(); }

void GameplayTestSuiteConsole::Dispose() {
  if (logger == nullptr) return;
  logger->OnLogMessage.Remove(this, &GameplayTestSuiteConsole::OnEngineLog);
  logger = nullptr;
}

void GameplayTestSuiteConsole::OnEngineLog(const Engine::LogMessage& message) {
  std::string origin = "frame " + std::to_string(message.Frame);
  if (!message.Tag.empty()) origin += ", tag " + message.Tag;
  if (!message.Context.IsNull()) origin += ", object " + message.ContextName;
  OnHandlerLog(Engine::Logger::FormatLine(message), origin, message.Type);
}

void GameplayTestSuiteConsole::OnHandlerLog(std::string_view message, std::string_view stackTrace,
                                            Engine::LogType type) {
  logMessages.push_back(LogMessage{std::string(message), std::string(stackTrace), type});
  if ((logMessages.size() > MaxLog && !IsKeptLog(type)) || logMessages.size() > MaxKeptLog) logMessages.pop_front();
  // A copy: a listener that logs in turn may change the list under the reference.
  const LogMessage added = logMessages.back();
  OnNewLogReceived.Invoke(added);
}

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
