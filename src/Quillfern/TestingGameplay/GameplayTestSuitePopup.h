#pragma once
// The console's full-screen popup: a bar with Console, Cheats, FPS and Close, and the two
// windows it switches between (the cheat buttons and the log). Init is run on the first opening
// with what the suite knows by then; after that UpdateButtons refreshes the existing buttons.
// Showing the log window hides the suite's error mark again.

#include <functional>
#include <tuple>
#include <vector>

#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Quillfern/TestingGameplay/ButtonInfo.h"

namespace Engine::UI {
class Button;
class Image;
}  // namespace Engine::UI

namespace Quillfern::TestingGameplay {

class GameplayTestSuiteCheatButtonPanel;
class GameplayTestSuiteConsole;
class GameplayTestSuiteConsolePanel;

class GameplayTestSuitePopup : public Engine::Component {
 public:
  void Init(const std::vector<TabButtonInfo>& tabButtonInfos, std::function<void()> onClosedTestPopup,
            std::function<void()> onSwitchFps, GameplayTestSuiteConsole& console);
  void UpdateButtons(const std::vector<TabButtonInfo>& tabButtonInfos);
  void Show();
  void ShowConsole();
  void ShowCheatButtons();
  void SwitchFPSCounter();
  void Close();

  bool IsInited() const { return isInited; }
  bool IsShown() const { return GetGameObject().ActiveSelf(); }
  GameplayTestSuiteCheatButtonPanel* CheatButtonPanel() const { return cheatButtonPanel.Get(); }
  GameplayTestSuiteConsolePanel* ConsolePanel() const { return consolePanel.Get(); }
  Engine::GameObject* CheatButtonsWindow() const { return cheatButtonsWindow.Get(); }
  Engine::GameObject* ConsoleWindow() const { return consoleWindow.Get(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("cheatButtonPanel", &GameplayTestSuitePopup::cheatButtonPanel),
                      Engine::Field("consolePanel", &GameplayTestSuitePopup::consolePanel),
                      Engine::Field("cheatButtonsWindow", &GameplayTestSuitePopup::cheatButtonsWindow),
                      Engine::Field("consoleWindow", &GameplayTestSuitePopup::consoleWindow),
                      Engine::Field("notificationImage", &GameplayTestSuitePopup::notificationImage),
                      Engine::Field("consoleButton", &GameplayTestSuitePopup::consoleButton),
                      Engine::Field("cheatsButton", &GameplayTestSuitePopup::cheatsButton),
                      Engine::Field("fpsButton", &GameplayTestSuitePopup::fpsButton),
                      Engine::Field("closeButton", &GameplayTestSuitePopup::closeButton)};
  }

 private:
  Engine::Ref<GameplayTestSuiteCheatButtonPanel> cheatButtonPanel;
  Engine::Ref<GameplayTestSuiteConsolePanel> consolePanel;
  Engine::Ref<Engine::GameObject> cheatButtonsWindow;
  Engine::Ref<Engine::GameObject> consoleWindow;
  Engine::Ref<Engine::UI::Image> notificationImage;
  Engine::Ref<Engine::UI::Button> consoleButton;
  Engine::Ref<Engine::UI::Button> cheatsButton;
  Engine::Ref<Engine::UI::Button> fpsButton;
  Engine::Ref<Engine::UI::Button> closeButton;
  std::function<void()> onClosedTestPopupEvent;
  std::function<void()> onSwitchFPSCounter;
  bool isInited = false;
};

}  // namespace Quillfern::TestingGameplay
