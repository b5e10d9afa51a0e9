/*
 * Checks that UI frames allocate no memory once they have settled. Each test builds the same
 * scene, runs warm-up frames so that reused buffers can grow, then opens an allocation scope over
 * 200 more frames. In those frames the mouse is placed, the application stepped and the render
 * lists asked for. Each test also checks that the pointer work took place, since a count of zero
 * would mean little for idle frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Camera/Camera.h"
#include "Engine/Input/EventSystem.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsRaycaster.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/CanvasSystem.h"
#include "Engine/UI/ContentSizeFitter.h"
#include "Engine/UI/GridLayoutGroup.h"
#include "Engine/UI/LayoutGroup.h"
#include "Engine/UI/RichText.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/UIFixture.h"
#include "Support/AllocationCounter.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace SteadyFrameAllocationTests {

// Counts the drags it gets, so the test can tell the pointer really was handled.
class DragCounter : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IDragHandler {
 public:
  int drags = 0;
  void OnPointerDown(Engine::PointerEventData&) override {}
  void OnDrag(Engine::PointerEventData&) override { ++drags; }
};

class SteadyFrames : public UITesting::UIFixture {
 protected:
  // A HUD with a scaler, groups, rows, a grid, texts and buttons, over a world crate.
  void BuildScene() {
    Engine::GameObject& cameraObject = Make("Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Engine::Camera>();
    cameraObject.AddComponent<Engine::PhysicsRaycaster>();
    Engine::GameObject& crate = Make("Crate");
    crate.AddComponent<Engine::BoxCollider>().SetSize({2, 2, 2});
    counter = &crate.AddComponent<DragCounter>();

    Engine::UI::Canvas& canvas = MakeCanvas("Hud");
    auto& scaler = canvas.GetGameObject().AddComponent<Engine::UI::CanvasScaler>();
    scaler.SetUiScaleMode(Engine::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080, 1920});
    // Both HUD blocks keep clear of the canvas centre, so the pointer can reach the world there:
    // this one spans y 740 to 860 from the centre, the grid -900 to -500.
    auto& top = MakeElement(canvas.GetGameObject(), "Top", {1000, 120}, {0, 800});
    top.GetGameObject().AddComponent<Engine::UI::CanvasGroup>().SetAlpha(0.9f);
    top.GetGameObject().AddComponent<Engine::UI::HorizontalLayoutGroup>().SetSpacing(8);
    for (int i = 0; i < 4; ++i) {
      auto& cell = MakeImage(top.GetGameObject(), "Cell", {10, 10});
      auto& label = MakeElement(cell.GetGameObject(), "Label", {100, 40}).GetGameObject().AddComponent<Engine::UI::RichText>();
      label.SetText("<sprite name=coin> <b>1235</b>");
      label.GetGameObject().AddComponent<Engine::UI::ContentSizeFitter>().SetHorizontalFit(
          Engine::UI::FitMode::PreferredSize);
    }
    auto& grid = MakeElement(canvas.GetGameObject(), "Grid", {600, 400}, {0, -700});
    grid.GetGameObject().AddComponent<Engine::UI::GridLayoutGroup>();
    for (int i = 0; i < 6; ++i) {
      auto& image = MakeImage(grid.GetGameObject(), "Slot", {10, 10});
      // Slots 0, 2 and 4 are buttons and the others toggles, so the first slot is the button that
      // the hover test needs.
      if (i % 2 == 0) {
        image.GetGameObject().AddComponent<Engine::UI::Button>();
      } else {
        image.GetGameObject().AddComponent<Engine::UI::Toggle>();
      }
    }
  }

  DragCounter* counter = nullptr;
};

TEST_F(SteadyFrames, PointerDraggingOverTheWorldAndLayoutAllocateNothing) {
  BuildScene();
  // Kept outside the lambda so that its capacity carries over; a vector made anew in each frame
  // would allocate inside the measured scope.
  std::vector<Engine::UI::Canvas*> order;
  const auto frame = [&](float x) {
    app.GetInput().SetMousePosition({x, 480});
    Step();
    app.Canvases().GetDrawOrder(order);
    for (Engine::UI::Canvas* canvas : order) canvas->RenderList();
  };
  app.GetInput().SetMousePosition({270, 480});
  app.GetInput().PressMouseButton(0);
  // The pointer swings between 270 and 271, too little to start a drag, while the rest warms up.
  for (int i = 0; i < 30; ++i) frame(270.0f + static_cast<float>(i % 2));
  frame(300);  // past the drag threshold

  Support::AllocationScope scope;
  // x climbs from 300 to 306 and falls back to 300, so the pointer moves in each pass after the
  // first. The bound of 150 drags leaves room for frames without one.
  for (int i = 0; i < 200; ++i) frame(300.0f + static_cast<float>(i % 7));
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_GT(counter->drags, 150) << "the drags really happened";
}

TEST_F(SteadyFrames, HoveringOverAButtonAllocatesNothing) {
  BuildScene();
  Engine::UI::Canvas& canvas = *app.Scenes().Find("Hud")->GetComponent<Engine::UI::Canvas>();
  // The corners are read after a frame, once the scaler and the grid have had a chance to place
  // the slot.
  Step();
  // Over the first grid slot.
  const auto* slot = app.Scenes().Find("Hud/Grid/Slot");
  ASSERT_NE(slot, nullptr);
  std::array<glm::vec3, 4> corners{};
  slot->GetComponent<Engine::UI::RectTransform>()->GetWorldCorners(corners);
  // Corners 0 and 2 lie opposite each other, so their mean is the centre: (100, 200) and (160,
  // 240) give (130, 220).
  const glm::vec2 over = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
  app.GetInput().SetMousePosition(over);
  Step(30);
  canvas.RenderList();  // its first build sizes the lists
  ASSERT_TRUE(app.GetEventSystem().IsPointerOverUI());

  Support::AllocationScope scope;
  for (int i = 0; i < 200; ++i) {
    app.GetInput().SetMousePosition(over + glm::vec2(static_cast<float>(i % 3), 0));
    Step();
    canvas.RenderList();
  }
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_EQ(app.GetEventSystem().PrimaryPointer().PointerEnter.Get(), slot);
}

}  // namespace
