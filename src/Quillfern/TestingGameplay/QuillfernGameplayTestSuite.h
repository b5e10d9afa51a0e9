#pragma once
// QuillfernGameplayTestSuite: the in-game developer console. One lives on an object of the first
// scene and is kept across scene loads; game code reaches it through Instance() and registers
// cheat buttons by tab with AddButton.
//
// When it wakes it starts up:
//   1. it becomes the application's Instance (a second suite, from a scene opened again,
//      destroys its own object and leaves the first in place);
//   2. it keeps its root object across scene loads;
//   3. it creates the console, which captures the log from then on, and shows the error mark
//      when an Error, Assert or Exception arrives;
//   4. it starts the shake detector on the current reading, and a shake opens the popup.
// Every frame: the space key opens the popup (and raises OnOpenedTestPopupEvent), the shake
// detector reads the accelerometer, then OnUpdateEvent runs (the FPS counter when it is on).
//
// The popup is built on its first opening from the buttons registered by then; later openings
// refresh the titles and callbacks of those buttons, so a location that registers its cheats
// again (with its own services) is what the buttons then reach.
//
// The FPS counter smooths the frame time (deltaTime += (frame - deltaTime) * 0.1, from 0) and
// shows "FPS: {0}" with ceil(1 / deltaTime).

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Quillfern/TestingGameplay/ButtonInfo.h"
#include "Quillfern/TestingGameplay/LogMessage.h"
#include "Quillfern/TestingGameplay/ShakeDetector.h"

namespace Engine {
class Application;
namespace UI {
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Quillfern::TestingGameplay {

class GameplayTestSuiteConsole;
class GameplayTestSuitePopup;

class QuillfernGameplayTestSuite : public Engine::Component {
 public:
  ~QuillfernGameplayTestSuite() override;

  // The suite of the current application; null (and the warning "QuillfernGameplayTestSuite:
  // plugin isn't initialized.") when it has none.
  static QuillfernGameplayTestSuite* Instance();
  static QuillfernGameplayTestSuite* Instance(Engine::Application& application);

  void AddButton(const std::string& tabName, const std::string& buttonName, std::function<void()> buttonCallback);
  void ClearTabButtonsInfo() { tabButtons.clear(); }
  void UpdateButtons();
  void ShowPopup();
  void ClosePopup();
  void UpdateFPS();
  void OnNewLogNotification(const LogMessage& logMessage);
  void OnClosedPopupEventHandler();
  void OnSwitchFPSHandler();

  Engine::Event<> OnUpdateEvent;
  Engine::Event<> OnOpenedTestPopupEvent;
  Engine::Event<> OnClosedTestPopupEvent;

  const std::vector<TabButtonInfo>& TabButtons() const { return tabButtons; }
  GameplayTestSuitePopup* Popup() const { return buttonsPopup.Get(); }
  GameplayTestSuiteConsole* Console() const { return gameplayTestSuiteConsole.get(); }
  ShakeDetector& GetShakeDetector() { return shakeDetector; }
  Engine::UI::Text* FpsText() const { return fpsText.Get(); }
  Engine::UI::Image* NotificationImage() const { return notificationImage.Get(); }
  bool CounterActive() const { return counterActive; }
  float SmoothedDeltaTime() const { return deltaTime; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("buttonsPopup", &QuillfernGameplayTestSuite::buttonsPopup),
                      Engine::Field("fpsText", &QuillfernGameplayTestSuite::fpsText),
                      Engine::Field("notificationImage", &QuillfernGameplayTestSuite::notificationImage),
                      Engine::Field("shakeDetector", &QuillfernGameplayTestSuite::shakeDetector)};
  }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Engine::Ref<GameplayTestSuitePopup> buttonsPopup;
  Engine::Ref<Engine::UI::Text> fpsText;
  Engine::Ref<Engine::UI::Image> notificationImage;
  ShakeDetector shakeDetector;
  std::unique_ptr<GameplayTestSuiteConsole> gameplayTestSuiteConsole;
  float deltaTime = 0.0f;
  bool counterActive = false;
  bool registered = false;
  std::vector<TabButtonInfo> tabButtons;
};

}  // namespace Quillfern::TestingGameplay
