#pragma once
// The console window: the rows of every captured message (kept up to date while it exists),
// the detail view a row opens, and the Clear and Copy buttons.

#include <tuple>

#include "Engine/Math/Color.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Quillfern/TestingGameplay/LogMessage.h"

#include <vector>

namespace Engine::UI {
class Button;
}

namespace Quillfern::TestingGameplay {

class GameplayTestSuiteConsole;
class GameplayTestSuiteLogInfoViewPopup;
class GameplayTestSuiteLogItemsManager;

class GameplayTestSuiteConsolePanel : public Engine::Component {
 public:
  void Init(GameplayTestSuiteConsole& console);
  void ShowLog(const std::vector<LogMessage>& logMessages);
  void NewLogHandler(const LogMessage& logMessage);
  void ShowLogItemPopup(const LogMessage& logMessage, const Engine::Color& logColor);
  void ClearLog();
  void CopyToClipboard();

  GameplayTestSuiteLogItemsManager* LogItemsManager() const { return logItemsManager.Get(); }
  GameplayTestSuiteLogInfoViewPopup* LogInfoView() const { return logInfoView.Get(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("logItemsManager", &GameplayTestSuiteConsolePanel::logItemsManager),
                      Engine::Field("logInfoView", &GameplayTestSuiteConsolePanel::logInfoView),
                      Engine::Field("clearButton", &GameplayTestSuiteConsolePanel::clearButton),
                      Engine::Field("copyButton", &GameplayTestSuiteConsolePanel::copyButton)};
  }

 protected:
  void OnDestroy() override;

 private:
  Engine::Ref<GameplayTestSuiteLogItemsManager> logItemsManager;
  Engine::Ref<GameplayTestSuiteLogInfoViewPopup> logInfoView;
  Engine::Ref<Engine::UI::Button> clearButton;
  Engine::Ref<Engine::UI::Button> copyButton;
  // The suite owns it and outlives this panel (the panel is part of the suite's object).
  GameplayTestSuiteConsole* gameplayTestSuiteConsole = nullptr;
  bool makingRow = false;
};

}  // namespace Quillfern::TestingGameplay
