#include "Quillfern/TestingGameplay/GameplayTestSuiteConsolePanel.h"

#include "Engine/UI/Button.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteConsole.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteLogInfoViewPopup.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteLogItemView.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteLogItemsManager.h"

namespace Quillfern::TestingGameplay {

void GameplayTestSuiteConsolePanel::Init(GameplayTestSuiteConsole& console) {
  if (gameplayTestSuiteConsole != nullptr) return;
  gameplayTestSuiteConsole = &console;
  if (auto* button = clearButton.Get()) button->onClick.Add(this, &GameplayTestSuiteConsolePanel::ClearLog);
  if (auto* button = copyButton.Get()) button->onClick.Add(this, &GameplayTestSuiteConsolePanel::CopyToClipboard);
  if (auto* manager = logItemsManager.Get()) manager->Init();
  ShowLog(console.LogMessages());
  console.OnNewLogReceived.Add(this, &GameplayTestSuiteConsolePanel::NewLogHandler);
}

void GameplayTestSuiteConsolePanel::OnDestroy() {
  if (gameplayTestSuiteConsole != nullptr) {
    gameplayTestSuiteConsole->OnNewLogReceived.Remove(this, &GameplayTestSuiteConsolePanel::NewLogHandler);
  }
}

void GameplayTestSuiteConsolePanel::ShowLog(const std::vector<LogMessage>& logMessages) {
  // A copy: making rows may log, which appends to the list being walked.
  const std::vector<LogMessage> shown = logMessages;
  for (const LogMessage& message : shown) NewLogHandler(message);
}

void GameplayTestSuiteConsolePanel::NewLogHandler(const LogMessage& logMessage) {
  GameplayTestSuiteLogItemsManager* manager = logItemsManager.Get();
  // A message logged while a row is made (a broken template) gets no row of its own, or a
  // failing row would log, make another row and fail again without end; the console holds it.
  if (manager == nullptr || makingRow) return;
  makingRow = true;
  GameplayTestSuiteLogItemView* view = manager->PopLogView();
  makingRow = false;
  if (view == nullptr) return;
  view->Init(logMessage);
  // A reused row is already listened to; listening twice would open the detail view twice.
  if (!view->OnClickLogItem.Contains(this, &GameplayTestSuiteConsolePanel::ShowLogItemPopup)) {
    view->OnClickLogItem.Add(this, &GameplayTestSuiteConsolePanel::ShowLogItemPopup);
  }
}

void GameplayTestSuiteConsolePanel::ShowLogItemPopup(const LogMessage& logMessage, const Engine::Color& logColor) {
  if (auto* view = logInfoView.Get()) view->Init(logMessage, logColor);
}

void GameplayTestSuiteConsolePanel::ClearLog() {
  if (gameplayTestSuiteConsole != nullptr) gameplayTestSuiteConsole->ClearLogs();
  if (auto* manager = logItemsManager.Get()) manager->ClearLogs();
}

void GameplayTestSuiteConsolePanel::CopyToClipboard() {
  if (gameplayTestSuiteConsole != nullptr) gameplayTestSuiteConsole->CopyLogsToClipboard();
}

}  // namespace Quillfern::TestingGameplay
