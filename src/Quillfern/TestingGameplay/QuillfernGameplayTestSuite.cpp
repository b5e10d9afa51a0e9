/*
 * Ties the console, the popup, the shake detector and the FPS counter to one suite per
 * application. Awake either claims the application's slot or destroys its own root, and registered
 * records which happened, so Update and OnDestroy do nothing on a rejected suite. Buttons collect
 * in tabButtons and reach the popup through ShowPopup or UpdateButtons. Presses on Close and FPS
 * come back through the two callbacks given to the popup's Init.
 */
#include "Quillfern/TestingGameplay/QuillfernGameplayTestSuite.h"

#include <cmath>

#include <fmt/format.h>

#include "Engine/Application.h"
#include "Engine/Input/KeyCode.h"
#include "Engine/Log/Logger.h"
#include "Engine/Object/Transform.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteConsole.h"
#include "Quillfern/TestingGameplay/GameplayTestSuitePopup.h"

namespace Quillfern::TestingGameplay {

namespace SuiteDetail {
// The application's one suite; a weak handle, so a destroyed suite reads as none.
struct Registered {
  Engine::Ref<QuillfernGameplayTestSuite> Suite;
};
}  // namespace SuiteDetail

// Defined here because unique_ptr needs the complete GameplayTestSuiteConsole to delete it, and
// the header only declares that class.
QuillfernGameplayTestSuite::~QuillfernGameplayTestSuite() = default;

QuillfernGameplayTestSuite* QuillfernGameplayTestSuite::Instance() {
  Engine::Application* app = Engine::Application::Current();
  // With no application there is no logger to warn through, so this null comes back silently.
  if (app == nullptr) return nullptr;
  return Instance(*app);
}

QuillfernGameplayTestSuite* QuillfernGameplayTestSuite::Instance(Engine::Application& application) {
  auto* registered = application.Services().Find<SuiteDetail::Registered>();
  QuillfernGameplayTestSuite* suite = registered != nullptr ? registered->Suite.Get() : nullptr;
  if (suite == nullptr) application.GetLogger().LogWarning("QuillfernGameplayTestSuite: plugin isn't initialized.");
  return suite;
}

void QuillfernGameplayTestSuite::Awake() {
  auto& slot = GetApplication().Services().Get<SuiteDetail::Registered>();
  if (QuillfernGameplayTestSuite* other = slot.Suite.Get(); other != nullptr && other != this) {
    // The return comes before registered is set: this object has subscribed to nothing, so its
    // OnDestroy has nothing to undo.
    Destroy(&GetTransform().Root().GetGameObject());
    return;
  }
  slot.Suite = this;
  registered = true;
  DontDestroyOnLoad(&GetTransform().Root().GetGameObject());
  gameplayTestSuiteConsole =
      std::make_unique<GameplayTestSuiteConsole>(GetApplication().GetLogger(), GetApplication().GetClipboard());
  shakeDetector.Init(GetApplication().GetInput().Acceleration());
  shakeDetector.OnShaked.Add(this, &QuillfernGameplayTestSuite::ShowPopup);
  gameplayTestSuiteConsole->OnNewLogReceived.Add(this, &QuillfernGameplayTestSuite::OnNewLogNotification);
}

void QuillfernGameplayTestSuite::OnDestroy() {
  if (!registered) return;
  shakeDetector.OnShaked.Remove(this, &QuillfernGameplayTestSuite::ShowPopup);
  if (gameplayTestSuiteConsole) {
    gameplayTestSuiteConsole->OnNewLogReceived.Remove(this, &QuillfernGameplayTestSuite::OnNewLogNotification);
    gameplayTestSuiteConsole->Dispose();
  }
}

void QuillfernGameplayTestSuite::Update() {
  if (!registered) return;
  if (GetApplication().GetInput().GetKeyDown(Engine::KeyCode::Space)) {
    ShowPopup();
    OnOpenedTestPopupEvent.Invoke();
  }
  shakeDetector.Refresh(GetApplication().GetInput().Acceleration());
  OnUpdateEvent.Invoke();
}

void QuillfernGameplayTestSuite::AddButton(const std::string& tabName, const std::string& buttonName,
                                           std::function<void()> buttonCallback) {
  ButtonInfo info{tabName, buttonName, std::move(buttonCallback)};
  // Tabs keep the order of their first button: adding A/x, B/y, A/z gives A with x and z, then B
  // with y. A repeated button name is appended, not replaced.
  for (TabButtonInfo& tab : tabButtons) {
    if (tab.Name == tabName) {
      tab.TestButtonsByTab.push_back(std::move(info));
      return;
    }
  }
  tabButtons.push_back(TabButtonInfo{tabName, {}});
  tabButtons.back().TestButtonsByTab.push_back(std::move(info));
}

void QuillfernGameplayTestSuite::UpdateButtons() {
  // Before the first opening there is nothing to refresh, since ShowPopup passes the whole list to
  // Init.
  if (auto* popup = buttonsPopup.Get(); popup != nullptr && popup->IsInited()) popup->UpdateButtons(tabButtons);
}

void QuillfernGameplayTestSuite::ShowPopup() {
  GameplayTestSuitePopup* popup = buttonsPopup.Get();
  if (popup == nullptr || !gameplayTestSuiteConsole) return;
  if (!popup->IsInited()) {
    // Both lambdas hold a plain this, so the suite must still exist whenever the popup calls them.
    popup->Init(
        tabButtons, [this] { OnClosedPopupEventHandler(); }, [this] { OnSwitchFPSHandler(); },
        *gameplayTestSuiteConsole);
  } else {
    // The callbacks registered since the last opening (a new location's services).
    popup->UpdateButtons(tabButtons);
  }
  popup->Show();
}

void QuillfernGameplayTestSuite::ClosePopup() {
  // Once the popup is initialised, Close calls back into OnClosedPopupEventHandler, so this path
  // and the popup's own button raise the same event.
  if (auto* popup = buttonsPopup.Get()) popup->Close();
}

void QuillfernGameplayTestSuite::OnClosedPopupEventHandler() { OnClosedTestPopupEvent.Invoke(); }

void QuillfernGameplayTestSuite::OnSwitchFPSHandler() {
  counterActive = !counterActive;
  if (auto* text = fpsText.Get()) text->GetGameObject().SetActive(counterActive);
  // Subscribing only while the counter is on keeps UpdateFPS out of the frame loop otherwise.
  // deltaTime isn't reset, so the average resumes from its last value.
  if (counterActive) {
    OnUpdateEvent.Add(this, &QuillfernGameplayTestSuite::UpdateFPS);
  } else {
    OnUpdateEvent.Remove(this, &QuillfernGameplayTestSuite::UpdateFPS);
  }
}

void QuillfernGameplayTestSuite::UpdateFPS() {
  // Starting from 0, the reading falls towards its true level: with steady 1/60 s frames the first
  // update shows 600, the second 316, and it settles at 60.
  deltaTime += (GetTime().UnscaledDeltaTime() - deltaTime) * 0.1f;
  if (auto* text = fpsText.Get(); text != nullptr && deltaTime > 0.0f) {
    // The tolerance keeps float noise in the settled average (1/60 s read as 60.0004 fps) from
    // rounding a steady 60 up to 61.
    const double fps = std::ceil(1.0 / static_cast<double>(deltaTime) - 1e-3);
    text->SetText(fmt::format("FPS: {0}", static_cast<long long>(fps)));
  }
}

void QuillfernGameplayTestSuite::OnNewLogNotification(const LogMessage& logMessage) {
  Engine::UI::Image* image = notificationImage.Get();
  // A mark that already shows stays on, whatever the level of the messages that follow.
  if (image == nullptr || image->GetGameObject().ActiveSelf()) return;
  if (IsErrorLog(logMessage.Type)) image->GetGameObject().SetActive(true);
}

}  // namespace Quillfern::TestingGameplay
