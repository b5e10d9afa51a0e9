/*
 * Boots the shipped content, steps frames until Location_1 is the active scene, presses that
 * location's settings button and later the window's background, and checks the modal stack after
 * each press. The controller resolved from the root scope ties the steps together: the test only
 * reads its stack, while the changes come from the scene's own buttons. Warnings and errors logged
 * on the way must add up to none, so trouble during boot or the scene change fails here too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Core/Modals/ModalsController.h"
#include "Core/Modals/UI/CanvasModal.h"
#include "Engine/Application.h"
#include "Engine/DI/ScopeContext.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Button.h"
#include "Game/GameComponents.h"
#include "Support/SceneFixture.h"

namespace SettingsWindowTests {

namespace fs = std::filesystem;
using Controller = Core::Modals::ModalsController<Core::Modals::UI::CanvasModal>;

// The shipped game: the modal stack is made with the application scope, and a location's
// settings button opens the settings window above the location's own canvas.
TEST(SettingsWindow, TheLocationButtonOpensItAndABackgroundTapClosesIt) {
  TestSupport::TempDir data;
  Engine::Application app(TestSupport::SettingsFor(fs::path(MERGECAMP_SOURCE_DIR) / "data", data.Path()));
  Game::RegisterGameTypes(app);
  TestSupport::LogCapture log(app.GetLogger());
  log.AllowFreshCamp();
  ASSERT_TRUE(app.Scenes().LoadSceneNow("Boot").Loaded);
  Engine::DI::ScopeContext* root = Engine::DI::ScopeContext::FindRoot(app.Scenes());
  ASSERT_NE(root, nullptr);
  // Made while the scope was built, before anything asked for it.
  Controller* controller = root->GetScope()->TryResolve<Controller>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(static_cast<Core::Modals::IModalsController*>(controller),
            root->GetScope()->TryResolve<Core::Modals::IModalsController>());

  // The name check ends the loop early; 20 frames is only a ceiling, and the assert after it turns
  // a location that never arrives into a failure instead of a hang.
  for (int frame = 0; frame < 20 && app.Scenes().GetActiveScene().GetName() != "Location_1"; ++frame) {
    app.Step(1.0f / 60.0f);
  }
  ASSERT_EQ(app.Scenes().GetActiveScene().GetName(), "Location_1");
  Engine::GameObject* button = app.Scenes().Find("Canvas/Settings Button");
  ASSERT_NE(button, nullptr);
  button->GetComponent<Engine::UI::Button>()->Press();
  app.Step(1.0f / 60.0f);

  ASSERT_EQ(controller->TypedStack().size(), 1u);
  Core::Modals::UI::CanvasModal& modal = *controller->StackTop();
  EXPECT_EQ(modal.DrawOrder(), 1000);
  EXPECT_EQ(modal.GetGameObject().GetName(), "Settings Modal(0)");
  for (const char* part : {"Panel/SoundToggle", "Panel/MusicToggle", "Panel/Version", "Panel/DiscordButton",
                           "Panel/TelegramButton"}) {
    EXPECT_NE(app.Scenes().Find(std::string("Settings Modal(0)/") + part), nullptr) << part;
  }

  Engine::GameObject* background = app.Scenes().Find("Settings Modal(0)/Background");
  ASSERT_NE(background, nullptr);
  // Lets 40 / 60, about 0.67 seconds of game time, pass before the tap, so the press meets a
  // window that has been open for a while.
  for (int frame = 0; frame < 40; ++frame) app.Step(1.0f / 60.0f);
  // The modal is expected to die in the loop below, so its life is asked through a Ref; the plain
  // reference above must not be touched after that.
  const Engine::Ref<Core::Modals::UI::CanvasModal> open(&modal);
  background->GetComponent<Engine::UI::Button>()->Press();
  for (int frame = 0; frame < 20 && open.IsAlive(); ++frame) app.Step(1.0f / 60.0f);
  EXPECT_FALSE(open.IsAlive());
  EXPECT_TRUE(controller->Stack().empty());
  EXPECT_THAT(log.Warnings(), testing::IsEmpty());
  EXPECT_THAT(log.Errors(), testing::IsEmpty());
  app.Quitting.Invoke();
}

}  // namespace SettingsWindowTests
