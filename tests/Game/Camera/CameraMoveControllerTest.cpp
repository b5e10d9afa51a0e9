#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtx/string_cast.hpp>

#include "Engine/Application.h"
#include "Engine/Camera/Camera.h"
#include "Engine/DI/Scope.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Physics/Plane.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Camera/Controller/CameraMoveController.h"
#include "Game/Camera/ViewController/CameraMoveArea.h"
#include "Game/GameComponents.h"
#include "Game/Scopes/LocationScopeContext.h"
#include "Support/AllocationCounter.h"
#include "Support/SceneFixture.h"

namespace CameraMoveControllerTests {

using Game::Camera::Controller::CameraMoveController;
using Game::Camera::Data::CameraMoveAreaType;
using Game::Camera::ViewController::CameraMoveArea;

testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  if (glm::length(actual - expected) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

testing::AssertionResult Near(glm::quat actual, glm::quat expected) {
  if (std::abs(glm::dot(actual, expected)) >= 1 - 1e-6f) return testing::AssertionSuccess();
  return testing::AssertionFailure() << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

// 10 / tan 60: how far ahead of a camera 10 up and 60 degrees down its look point lies.
const float Ahead = 10.0f / std::tan(glm::radians(60.0f));

// A location scope over two areas. Near (Tycoon, where the camera starts) has bounds x -4..4,
// z -2..2 and Far beyond its up side (a 1 s linear glide); Far (Merge, x locked) has Near below
// it. The camera place of Near looks at the origin; Far's stands elsewhere and turns the camera.
// A canvas covers the bottom 100 pixels of the 540 x 960 screen.
std::string SceneText(const std::string& extraObjects) {
  return R"({"objects": [
    {"name": "Main Camera", "transform": {"position": [3, 30, 3], "rotation": [10, 0, 0]},
     "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "Scope", "components": [{"type": "LocationScopeContext", "locationCamera": "Main Camera:Camera"}]},
    {"name": "Near", "components": [
      {"type": "CameraMoveArea", "areaType": "Tycoon", "areaCameraPlace": "Near/Place:Transform",
       "minBounds": [-4, -2], "maxBounds": [4, 2],
       "upNeighbour": {"area": "Far:CameraMoveArea", "movementDuration": 1, "movementEase": "Linear"}},
      {"type": "CameraMoveAreaDirectTransitionHolder", "movementDuration": 0.5},
      {"type": "StartingCameraMoveArea"}],
     "children": [{"name": "Place", "transform": {"position": [0, 10, -5.773503], "rotation": [60, 0, 0]}}]},
    {"name": "Far", "components": [
      {"type": "CameraMoveArea", "areaType": "Merge", "areaCameraPlace": "Far/Place:Transform",
       "minBounds": [0, 18], "maxBounds": [0, 22], "isXLocked": true,
       "downNeighbour": {"area": "Near:CameraMoveArea", "movementDuration": 0.5}},
      {"type": "CameraMoveAreaDirectTransitionHolder", "movementDuration": 2, "movementEase": "Linear"}],
     "children": [{"name": "Place", "transform": {"position": [0, 8, 15], "rotation": [50, 0, 0]}}]},
    {"name": "Canvas", "layer": 5, "components": [
      {"type": "RectTransform"}, {"type": "Canvas", "renderMode": "ScreenSpaceOverlay"}, {"type": "GraphicRaycaster"}],
     "children": [{"name": "Bar", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 100]},
       {"type": "Image"}]}]})" +
         extraObjects + "]}";
}

class CameraMoves : public testing::Test {
 protected:
  static constexpr float Frame = 1.0f / 60.0f;

  CameraMoves() : app(TestSupport::SettingsFor(content.Path())) { Game::RegisterGameTypes(app); }

  void Load(const std::string& extraObjects = "") {
    content.Write("scenes/Camera.json", SceneText(extraObjects));
    log = std::make_unique<TestSupport::LogCapture>(app.GetLogger());
    const Engine::SceneLoadResult loaded = app.Scenes().LoadSceneNow("Camera");
    ASSERT_TRUE(loaded.Loaded) << loaded.Error;
    ASSERT_TRUE(loaded.Problems.empty()) << testing::PrintToString(loaded.Problems);
    auto* scope = app.Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>();
    ASSERT_NE(scope, nullptr);
    controller = &scope->GetScope()->Resolve<CameraMoveController>();
    camera = app.Scenes().Find("Main Camera")->GetComponent<Engine::Camera>();
    near = app.Scenes().Find("Near")->GetComponent<CameraMoveArea>();
    far = app.Scenes().Find("Far")->GetComponent<CameraMoveArea>();
    listener = Engine::Subscribe(controller->OnCameraMoveAreaTypeChangedEvent(),
                                 [this](CameraMoveAreaType type) { entered.push_back(type); });
    Step();
  }

  // The errors of the camera: the location's other services miss the saves this fixture has
  // no storage for ("BattleSlot not found.") and are not under test here.
  std::vector<std::string> CameraErrors() const {
    std::vector<std::string> errors;
    for (const std::string& error : log->Errors()) {
      // Loaded on its own, the location has no storage and no balance: the battle reports it.
      if (error != "BattleSlot not found." && error != "ProgressSlot not found!" &&
          error != "BattleEntityObjectsContainer not found.") {
        errors.push_back(error);
      }
    }
    return errors;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app.Step(Frame);
  }
  void Press(glm::vec2 at) {
    app.GetInput().SetMousePosition(at);
    app.GetInput().PressMouseButton(0);
    Step();
  }
  void MoveTo(glm::vec2 at) {
    app.GetInput().SetMousePosition(at);
    Step();
  }
  // From the pointer's place to `to` in even steps, one frame each, button held.
  void DragTo(glm::vec2 to, int steps) {
    const glm::vec2 from = app.GetInput().MousePosition();
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
  }
  void Release() {
    app.GetInput().ReleaseMouseButton(0);
    Step();
  }

  Engine::Transform& View() { return camera->GetTransform(); }
  glm::vec3 Position() { return View().Position(); }
  // Where the camera's view ray meets the ground, worked out from its pose alone.
  glm::vec3 LookPoint() {
    const glm::vec3 forward = View().Forward();
    const glm::vec3 position = Position();
    return position + forward * (position.y / -forward.y);
  }
  glm::vec3 GroundUnder(glm::vec2 screen) {
    const Engine::Ray ray = camera->ScreenPointToRay(screen);
    float enter = 0;
    EXPECT_TRUE(Engine::Plane().Raycast(ray, enter));
    return ray.GetPoint(enter);
  }
  Engine::Transform& PlaceOf(const CameraMoveArea* area) { return *area->AreaCameraPlace(); }

  TestSupport::TempDir content;
  Engine::Application app;
  std::unique_ptr<TestSupport::LogCapture> log;
  CameraMoveController* controller = nullptr;
  Engine::Camera* camera = nullptr;
  CameraMoveArea* near = nullptr;
  CameraMoveArea* far = nullptr;
  std::vector<CameraMoveAreaType> entered;
  Engine::Subscription listener;
};

TEST_F(CameraMoves, StartAtTheStartingAreasCameraPlace) {
  Load();
  EXPECT_EQ(controller->Camera(), camera);
  EXPECT_EQ(controller->CurrentCameraMoveArea(), near);
  EXPECT_TRUE(Near(Position(), PlaceOf(near).Position()));
  EXPECT_TRUE(Near(View().Rotation(), PlaceOf(near).Rotation()));
  EXPECT_TRUE(Near(LookPoint(), {0, 0, 0}));
  EXPECT_TRUE(entered.empty());
  EXPECT_TRUE(CameraErrors().empty()) << testing::PrintToString(CameraErrors());
}

// The ground point pressed stays under the pointer; height and rotation never change.
TEST_F(CameraMoves, DragPansKeepingTheGroundUnderThePointer) {
  Load();
  const glm::quat rotation = View().Rotation();
  const float height = Position().y;
  const glm::vec2 start(270, 480);
  const glm::vec3 grabbed = GroundUnder(start);
  Press(start);
  EXPECT_TRUE(controller->IsDragging());
  DragTo({330, 420}, 4);
  EXPECT_TRUE(Near(GroundUnder({330, 420}), grabbed));
  EXPECT_NE(Position(), PlaceOf(near).Position());
  EXPECT_EQ(Position().y, height);
  EXPECT_TRUE(Near(View().Rotation(), rotation));
  Release();
  EXPECT_FALSE(controller->IsDragging());
  const glm::vec3 resting = Position();
  MoveTo({100, 100});  // the button is up: the pointer alone moves nothing
  EXPECT_EQ(Position(), resting);
}

struct BoundCase {
  std::string Name;
  glm::vec2 PointerTo;  // from the screen's centre
  glm::vec3 LookPoint;  // where the look point is held

  friend void PrintTo(const BoundCase& c, std::ostream* out) { *out << c.Name; }
};

class CameraBounds : public CameraMoves, public testing::WithParamInterface<BoundCase> {};

// Sides without a neighbour stop the look point at the bound, however far the drag goes.
TEST_P(CameraBounds, HoldTheLookPointAtTheBound) {
  Load();
  const float height = Position().y;
  Press({270, 480});
  DragTo(GetParam().PointerTo, 12);
  EXPECT_TRUE(Near(LookPoint(), GetParam().LookPoint));
  EXPECT_FLOAT_EQ(Position().y, height);
  EXPECT_EQ(controller->CurrentCameraMoveArea(), near);
  EXPECT_FALSE(controller->IsTransitioning());
}

INSTANTIATE_TEST_SUITE_P(Table, CameraBounds,
                         testing::Values(BoundCase{"PointerLeftHoldsTheRightSide", {-600, 480}, {4, 0, 0}},
                                         BoundCase{"PointerRightHoldsTheLeftSide", {1140, 480}, {-4, 0, 0}},
                                         BoundCase{"PointerUpHoldsTheNearSide", {270, 940}, {0, 0, -2}},
                                         BoundCase{"DiagonalHoldsBoth", {-600, 940}, {4, 0, -2}}),
                         [](const testing::TestParamInfo<BoundCase>& p) { return p.param.Name; });

// Past the up side the camera glides to Far: the event tells Merge at once, input is ignored
// for the whole second, and the glide ends at Far's camera place with dragging off.
TEST_F(CameraMoves, DraggingPastANeighboursSideGlidesThereIgnoringInput) {
  Load();
  Press({270, 480});
  for (int i = 0; i < 30 && !controller->IsTransitioning(); ++i) MoveTo({270, 470.0f - 20.0f * static_cast<float>(i)});
  ASSERT_TRUE(controller->IsTransitioning());
  EXPECT_EQ(entered, std::vector<CameraMoveAreaType>{CameraMoveAreaType::Merge});
  EXPECT_EQ(controller->CurrentCameraMoveArea(), far);
  EXPECT_GT(LookPoint().z, 2.0f);  // the view had crossed the side when the glide began

  // Linear over 1 s, whatever the mouse does meanwhile: the first frame took 1/60 of the
  // way, so 29 frames later the camera is 29/59 of the rest nearer.
  const glm::vec3 from = Position();
  const glm::vec3 to = PlaceOf(far).Position();
  const glm::quat turnTo = PlaceOf(far).Rotation();
  DragTo({500, 100}, 29);
  EXPECT_TRUE(controller->IsTransitioning());
  EXPECT_TRUE(Near(Position(), from + (to - from) * (29.0f / 59.0f)));
  DragTo({20, 900}, 24);
  EXPECT_TRUE(controller->IsTransitioning());
  Release();
  Step(5);
  EXPECT_FALSE(controller->IsTransitioning());
  EXPECT_FALSE(controller->IsDragging());
  EXPECT_TRUE(Near(Position(), to));
  EXPECT_TRUE(Near(View().Rotation(), turnTo));
  EXPECT_EQ(entered.size(), 1u);
}

// Far locks x: a diagonal drag moves the camera along z only.
TEST_F(CameraMoves, LockedXNeverChangesWhilePanning) {
  Load();
  controller->TryDirectTransitionToArea(CameraMoveAreaType::Merge);
  Step(120);
  ASSERT_EQ(controller->CurrentCameraMoveArea(), far);
  ASSERT_FALSE(controller->IsTransitioning());
  const glm::vec3 start = Position();
  Press({270, 480});
  DragTo({200, 520}, 4);
  EXPECT_EQ(Position().x, start.x);
  EXPECT_NE(Position().z, start.z);
  EXPECT_EQ(controller->CurrentCameraMoveArea(), far);
}

TEST_F(CameraMoves, DirectTransitionsGoToTheHoldersAreaAndNeverOverlap) {
  Load();
  controller->TryDirectTransitionToArea(CameraMoveAreaType::Battle);  // no holder for it
  EXPECT_FALSE(controller->IsTransitioning());
  EXPECT_TRUE(entered.empty());

  controller->TryDirectTransitionToArea(CameraMoveAreaType::Merge);
  EXPECT_TRUE(controller->IsTransitioning());
  controller->TryDirectTransitionToArea(CameraMoveAreaType::Tycoon);  // ignored: one is running
  EXPECT_EQ(controller->CurrentCameraMoveArea(), far);
  EXPECT_EQ(entered, std::vector<CameraMoveAreaType>{CameraMoveAreaType::Merge});
  Step(90);  // the holder's 2 s
  EXPECT_TRUE(controller->IsTransitioning());
  Step(30);
  EXPECT_FALSE(controller->IsTransitioning());
  EXPECT_TRUE(Near(Position(), PlaceOf(far).Position()));

  controller->TryDirectTransitionToArea(CameraMoveAreaType::Tycoon);
  Step(30);  // Near's holder: 0.5 s
  EXPECT_FALSE(controller->IsTransitioning());
  EXPECT_TRUE(Near(Position(), PlaceOf(near).Position()));
  EXPECT_TRUE(Near(View().Rotation(), PlaceOf(near).Rotation()));
  EXPECT_EQ(entered, (std::vector<CameraMoveAreaType>{CameraMoveAreaType::Merge, CameraMoveAreaType::Tycoon}));
}

// While a unit is dragged on the merge grid the camera is locked; unlocked, a held button
// drags again from where it is.
TEST_F(CameraMoves, LockedCameraIgnoresInput) {
  Load();
  Press({270, 480});
  controller->LockCamera();
  EXPECT_FALSE(controller->IsDragging());
  const glm::vec3 held = Position();
  DragTo({100, 400}, 3);
  EXPECT_EQ(Position(), held);
  controller->UnlockCamera();
  const glm::vec3 grabbed = GroundUnder({100, 400});
  MoveTo({100, 400});
  EXPECT_TRUE(controller->IsDragging());
  EXPECT_EQ(Position(), held);
  DragTo({160, 440}, 2);
  EXPECT_TRUE(Near(GroundUnder({160, 440}), grabbed));
}

// Panning runs every frame a finger is down: its frames allocate nothing.
TEST_F(CameraMoves, PanningFramesAllocateNothing) {
  Load();
  Press({270, 480});
  DragTo({280, 470}, 2);  // the first frames of a drag may size what the frame loop keeps
  const glm::vec3 before = Position();
  const Support::AllocationScope allocations;
  DragTo({330, 430}, 10);
  EXPECT_EQ(allocations.Count(), 0u);
  EXPECT_NE(Position(), before);
}

// A press on the UI belongs to the control under it: dragging from there does not pan.
TEST_F(CameraMoves, PressOnTheUIDoesNotPan) {
  Load();
  const glm::vec3 start = Position();
  Press({270, 50});
  EXPECT_FALSE(controller->IsDragging());
  DragTo({200, 400}, 4);
  EXPECT_EQ(Position(), start);
  Release();
  Press({200, 400});
  DragTo({260, 450}, 2);
  EXPECT_NE(Position(), start);
}

// Touch devices read the first finger. A touch that begins where the view ray misses the
// ground (above the horizon of a very wide lens) starts no drag; the next move tries again.
TEST_F(CameraMoves, TouchThatBeginsAboveTheHorizonStartsDraggingOnItsNextMove) {
  Load();
  app.GetInput().SetTouchSupported(true);
  camera->SetFieldOfView(150);
  const glm::vec3 start = Position();
  app.GetInput().BeginTouch(1, {270, 950});
  Step();
  EXPECT_FALSE(controller->IsDragging());
  app.GetInput().MoveTouch(1, {270, 940});  // still above the horizon
  Step();
  EXPECT_FALSE(controller->IsDragging());
  app.GetInput().MoveTouch(1, {270, 480});
  Step();
  EXPECT_TRUE(controller->IsDragging());
  EXPECT_EQ(Position(), start);
  const glm::vec3 grabbed = GroundUnder({270, 480});
  app.GetInput().MoveTouch(1, {290, 470});
  Step();
  EXPECT_TRUE(Near(GroundUnder({290, 470}), grabbed));
  app.GetInput().EndTouch(1, {290, 470});
  Step();
  EXPECT_FALSE(controller->IsDragging());
  // The mouse means nothing on a touch device.
  const glm::vec3 resting = Position();
  Press({270, 480});
  DragTo({300, 400}, 2);
  EXPECT_EQ(Position(), resting);
}

// One holder per area type: a second one is reported and the first keeps the type.
TEST_F(CameraMoves, SecondHolderForATypeIsReportedAndIgnored) {
  Load(R"(, {"name": "Also Merge", "components": [
    {"type": "CameraMoveArea", "areaType": "Merge", "areaCameraPlace": "Also Merge:Transform"},
    {"type": "CameraMoveAreaDirectTransitionHolder"}]})");
  EXPECT_EQ(CameraErrors(), std::vector<std::string>{
                               "A second direct transition holder for the area type Merge is ignored; the first one "
                               "stays."});
  controller->TryDirectTransitionToArea(CameraMoveAreaType::Merge);
  EXPECT_EQ(controller->CurrentCameraMoveArea(), far);
}

}  // namespace CameraMoveControllerTests
