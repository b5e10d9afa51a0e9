#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "Engine/Application.h"
#include "Engine/Camera/Camera.h"
#include "Engine/DI/Scope.h"
#include "Engine/Scene/SceneManager.h"
#include "FrontendFixture.h"
#include "Game/Camera/Controller/CameraMoveController.h"
#include "Game/Camera/ViewController/CameraMoveArea.h"
#include "Game/GameComponents.h"
#include "Game/Scopes/LocationScopeContext.h"

namespace LocationCameraWindowTests {

using Game::Camera::Controller::CameraMoveController;
using Game::Camera::ViewController::CameraMoveArea;

// The shipped first location in a window of SDL's dummy driver, dragged through SDL's event
// queue as a player's mouse would.
class LocationCameraWindow : public testing::Test {
 protected:
  void SetUp() override {
    FrontendTest::UseDummyDrivers();
    app = std::make_unique<Engine::Application>(TestSupport::SettingsFor(FrontendTest::ShippedContent(), dir.Path()));
    Game::RegisterGameTypes(*app);
    std::string error;
    display = Frontend::Display::OpenWindow(*app, Frontend::WindowSettings{540, 960, true}, error);
    ASSERT_NE(display, nullptr) << error;
    ASSERT_TRUE(app->Scenes().LoadSceneNow("Location_1").Loaded);
    auto* context = app->Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>();
    ASSERT_NE(context, nullptr);
    controller = &context->GetScope()->Resolve<CameraMoveController>();
    view = &app->Scenes().Find("Main Camera")->GetTransform();
    tycoon = app->Scenes().Find("Camera Areas/Tycoon Area")->GetComponent<CameraMoveArea>();
    merge = app->Scenes().Find("Camera Areas/Merge Area")->GetComponent<CameraMoveArea>();
    Frame();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    if (app) app->Quitting.Invoke();
  }

  // Window points, from the top-left (the dummy window has one pixel per point).
  void PushMouse(Uint32 type, SDL_Point at) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.windowID = display->GetWindow()->Id();
      event.motion.x = at.x;
      event.motion.y = at.y;
      event.motion.state = SDL_BUTTON_LMASK;
    } else {
      event.button.windowID = display->GetWindow()->Id();
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.clicks = 1;
      event.button.x = at.x;
      event.button.y = at.y;
    }
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  void Frame() {
    display->PollEvents();
    app->Step(1.0f / 60.0f);
  }
  // Press, move in even steps of one frame each, release.
  void Drag(SDL_Point from, SDL_Point to, int steps) {
    PushMouse(SDL_MOUSEMOTION, from);
    PushMouse(SDL_MOUSEBUTTONDOWN, from);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      PushMouse(SDL_MOUSEMOTION, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
      Frame();
    }
    PushMouse(SDL_MOUSEBUTTONUP, to);
    Frame();
  }

  TestSupport::TempDir dir;
  std::unique_ptr<Engine::Application> app;
  std::unique_ptr<Frontend::Display> display;
  CameraMoveController* controller = nullptr;
  Engine::Transform* view = nullptr;
  CameraMoveArea* tycoon = nullptr;
  CameraMoveArea* merge = nullptr;
};

TEST_F(LocationCameraWindow, DraggingPansTheCampThenGlidesToTheMergeGrid) {
  const glm::vec3 start = view->Position();
  // Sideways across the camp: the camera follows the ground the other way, at its height.
  Drag({400, 600}, {200, 600}, 8);
  EXPECT_GT(view->Position().x, start.x + 1.0f);
  EXPECT_FLOAT_EQ(view->Position().y, start.y);
  EXPECT_EQ(controller->CurrentCameraMoveArea(), tycoon);
  EXPECT_FALSE(controller->IsTransitioning());

  // Down the screen pulls the view forward, past the camp's far side: the glide to the grid.
  Drag({270, 200}, {270, 900}, 10);
  EXPECT_EQ(controller->CurrentCameraMoveArea(), merge);
  for (int frame = 0; frame < 90 && controller->IsTransitioning(); ++frame) Frame();
  EXPECT_FALSE(controller->IsTransitioning());
  EXPECT_LT(glm::length(view->Position() - merge->AreaCameraPlace()->Position()), 1e-3f);

  // Up the screen pulls it back, past the grid's near side, to the camp.
  Drag({270, 800}, {270, 100}, 10);
  EXPECT_EQ(controller->CurrentCameraMoveArea(), tycoon);
  for (int frame = 0; frame < 90 && controller->IsTransitioning(); ++frame) Frame();
  EXPECT_LT(glm::length(view->Position() - tycoon->AreaCameraPlace()->Position()), 1e-3f);
}

}  // namespace LocationCameraWindowTests
