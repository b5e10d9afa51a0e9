/*
 * Routes presses on the bar to the two windows and to the callbacks the suite passes in. Init must
 * run before the buttons work: it stores the callbacks, binds the handlers, sets up both panels
 * and leaves the cheat window showing. Show and Close toggle only the popup's own object, so
 * reopening brings back the window chosen last.
 */
#include "Quillfern/TestingGameplay/GameplayTestSuitePopup.h"

#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteCheatButtonPanel.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteConsolePanel.h"

namespace Quillfern::TestingGameplay {

void GameplayTestSuitePopup::Init(const std::vector<TabButtonInfo>& tabButtonInfos,
                                  std::function<void()> onClosedTestPopup, std::function<void()> onSwitchFps,
                                  GameplayTestSuiteConsole& console) {
  // A second call returns before using its arguments, so handlers aren't added twice, and new
  // callbacks or a different console are ignored.
  if (isInited) return;
  isInited = true;
  onClosedTestPopupEvent = std::move(onClosedTestPopup);
  onSwitchFPSCounter = std::move(onSwitchFps);
  if (auto* button = consoleButton.Get()) button->onClick.Add(this, &GameplayTestSuitePopup::ShowConsole);
  if (auto* button = cheatsButton.Get()) button->onClick.Add(this, &GameplayTestSuitePopup::ShowCheatButtons);
  if (auto* button = fpsButton.Get()) button->onClick.Add(this, &GameplayTestSuitePopup::SwitchFPSCounter);
  if (auto* button = closeButton.Get()) button->onClick.Add(this, &GameplayTestSuitePopup::Close);
  if (auto* panel = cheatButtonPanel.Get()) panel->Init(tabButtonInfos);
  if (auto* panel = consolePanel.Get()) panel->Init(console);
  ShowCheatButtons();
}

void GameplayTestSuitePopup::UpdateButtons(const std::vector<TabButtonInfo>& tabButtonInfos) {
  if (auto* panel = cheatButtonPanel.Get()) panel->UpdateButtons(tabButtonInfos);
}

void GameplayTestSuitePopup::Show() { GetGameObject().SetActive(true); }

void GameplayTestSuitePopup::ShowConsole() {
  if (auto* window = consoleWindow.Get()) window->SetActive(true);
  if (auto* window = cheatButtonsWindow.Get()) window->SetActive(false);
  if (auto* image = notificationImage.Get()) image->GetGameObject().SetActive(false);
}

void GameplayTestSuitePopup::ShowCheatButtons() {
  if (auto* window = consoleWindow.Get()) window->SetActive(false);
  if (auto* window = cheatButtonsWindow.Get()) window->SetActive(true);
}

void GameplayTestSuitePopup::SwitchFPSCounter() {
  // Calling an empty std::function throws, and this one is empty until Init has run.
  if (onSwitchFPSCounter) onSwitchFPSCounter();
}

void GameplayTestSuitePopup::Close() {
  // The popup is already inactive when the callback runs, so a listener that checks IsShown gets
  // false.
  GetGameObject().SetActive(false);
  if (onClosedTestPopupEvent) onClosedTestPopupEvent();
}

}  // namespace Quillfern::TestingGameplay
