#pragma once
// The shipped game with a front end, booted from "Boot" over a fresh data folder until a
// location is the active scene: what the pictures of a played location start from. The
// tutorial is saved as finished: it would move the camera to the camp and lock the start.

#include <memory>
#include <string>

#include "Engine/Application.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Frontend/Display.h"
#include "FrontendFixture.h"
#include "Game/GameComponents.h"
#include "Game/Tycoon/CampPlay.h"
#include "Support/SceneFixture.h"

namespace FrontendTest {

struct BootedGame {
  enum class Target { Offscreen, Window };

  // Empty when the location is active; otherwise what went wrong.
  std::string Boot(Target target, const std::string& location = "Location_1") {
    UseDummyDrivers();
    app = std::make_unique<Engine::Application>(TestSupport::SettingsFor(ShippedContent(), dir.Path()));
    Game::RegisterGameTypes(*app);
    std::string error;
    display = target == Target::Window
                  ? Frontend::Display::OpenWindow(*app, Frontend::WindowSettings{540, 960, true}, error)
                  : Frontend::Display::OpenOffscreen(*app, error);
    if (display == nullptr) return "no front end: " + error;
    CampTesting::Camp::SaveFinishedTutorial(dir.Path());
    if (!app->Scenes().LoadSceneNow("Boot").Loaded) return "Boot did not load";
    for (int frame = 0; frame < 20 && app->Scenes().GetActiveScene().GetName() != location; ++frame) {
      app->Step(1.0f / 60.0f);
    }
    const std::string active = app->Scenes().GetActiveScene().GetName();
    return active == location ? std::string() : "the active scene is " + active;
  }

  TestSupport::TempDir dir;
  std::unique_ptr<Engine::Application> app;
  std::unique_ptr<Frontend::Display> display;
};

}  // namespace FrontendTest
