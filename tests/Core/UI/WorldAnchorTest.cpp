/*
 * Checks that a WorldAnchor keeps a label on a canvas over the projected position of a world
 * object. The fixture places a unit ten units in front of the camera and a label on its own
 * canvas; Expected() works out the right spot from the unit's current position, so tests can move
 * the unit, step a frame and compare. The other tests cover when the component switches itself
 * off, which canvas and camera it picks, and that following allocates nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "Core/UI/WorldAnchor.h"
#include "Core/UI/ToolkitFixture.h"
#include "Engine/Camera/Camera.h"
#include "Engine/Tween/TransformTweens.h"
#include "Support/AllocationCounter.h"

namespace {

using Core::UI::WorldAnchor;
using UITesting::Near;

// Uses its own canvas, hud, beside the base fixture's, so finding the right one is part of what is
// tested.
class WorldAnchorTest : public ToolkitTesting::ToolkitFixture {
 protected:
  WorldAnchorTest()
      : camera(Make("Main Camera").AddComponent<Engine::Camera>()),
        unit(Make("Unit").GetTransform()),
        hud(MakeCanvas("Hud", 5, 2)) {
    unit.SetPosition({0, 0, 10});
    label = &MakeElement(hud.GetGameObject(), "HitPoints", {80, 20}).GetGameObject().AddComponent<WorldAnchor>();
    label->SetAnchor(&unit);
    // In the unit's local space. Expected() repeats this value and the canvas offset below, so a
    // change here must be made there too.
    label->SetAnchorOffset({0, 1, 0});
    label->SetCanvasOffset({0, 10, 0});
    Step();
  }
  // Where the label belongs for the unit where it is now: the projected point, 10 canvas
  // units (20 pixels at scale factor 2) higher.
  glm::vec2 Expected() const {
    const glm::vec3 screen = camera.WorldToScreenPoint(unit.TransformPoint({0, 1, 0}));
    return {screen.x, screen.y + 20};
  }
  glm::vec2 LabelPosition() const { return glm::vec2(label->GetTransform().Position()); }

  Engine::Camera& camera;
  Engine::Transform& unit;
  Engine::UI::Canvas& hud;
  WorldAnchor* label = nullptr;
};

TEST_F(WorldAnchorTest, TheLabelFollowsItsWorldPointAfterAllMovement) {
  // Neither was assigned by the fixture: the label found the canvas above it and the camera by
  // itself.
  EXPECT_EQ(label->GetCanvas(), &hud);
  EXPECT_EQ(label->Camera(), &camera);
  EXPECT_TRUE(Near(LabelPosition(), Expected()));
  const float z = label->GetTransform().Position().z;

  // Moved by a tween, which runs after the components' updates.
  Engine::TweenMove(unit, {3, -1, 14}, 0.5f).SetEase(Engine::Ease::Linear);
  // The 30 frames cover the whole 0.5 s tween. Expected() is worked out after each step, so a
  // label lagging one frame behind would fail at once.
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    ASSERT_TRUE(Near(LabelPosition(), Expected())) << "frame " << frame;
  }
  EXPECT_EQ(label->GetTransform().Position().z, z) << "its own depth is kept";
  // The tween is over by now, so it does not overwrite this position.
  unit.SetPosition({-2, 0, 8});
  Step();
  EXPECT_TRUE(Near(LabelPosition(), Expected()));
}

TEST_F(WorldAnchorTest, TheCanvasOffsetIsInTheParentsUnits) {
  auto& panel = MakeElement(hud.GetGameObject(), "Panel", {100, 100});
  // The label's offset of 10 becomes 10 * 0.25 * 2 = 5 pixels, and the rotation turns its
  // direction from up to left.
  panel.GetTransform().SetLocalScale(glm::vec3(0.25f));
  panel.GetTransform().SetLocalEulerAngles({0, 0, 90});
  label->GetTransform().SetParent(&panel.GetTransform());
  Step();
  const glm::vec3 screen = camera.WorldToScreenPoint(unit.TransformPoint({0, 1, 0}));
  // 10 units up in a quarter-size parent turned a quarter left, at scale factor 2.
  EXPECT_TRUE(Near(LabelPosition(), {screen.x - 5, screen.y}));
}

TEST_F(WorldAnchorTest, SettingTheAnchorSwitchesTheComponentOnAndOff) {
  label->SetAnchor(nullptr);
  EXPECT_FALSE(label->IsEnabled());
  // Remembered so that the moves below can be shown to leave the label where it was.
  const glm::vec2 parked = LabelPosition();
  unit.SetPosition({4, 4, 10});
  Step(3);
  EXPECT_EQ(LabelPosition(), parked);

  label->SetAnchor(&unit);
  EXPECT_TRUE(label->IsEnabled());
  // No frame was stepped since SetAnchor, so the call itself must have placed the label.
  EXPECT_TRUE(Near(LabelPosition(), Expected())) << "placed at once";
}

TEST_F(WorldAnchorTest, ADestroyedAnchorSwitchesItOffOnTheNextUpdate) {
  const glm::vec2 parked = LabelPosition();
  // The unit is freed at the end of the frame, but its Ref reads empty from the Destroy call.
  Engine::Object::Destroy(&unit.GetGameObject());
  // The update in this frame finds the anchor gone, and the label disables itself without moving.
  Step();
  EXPECT_FALSE(label->IsEnabled());
  EXPECT_EQ(label->Anchor(), nullptr);
  EXPECT_EQ(LabelPosition(), parked);
}

TEST_F(WorldAnchorTest, OnlyScreenOverlayCanvasesAreSupported) {
  TestSupport::LogCapture log(app.GetLogger());
  // Changed after the fixture's first frame, when the label had already been placed on an overlay
  // canvas.
  hud.SetRenderMode(Engine::UI::RenderMode::WorldSpace);
  const glm::vec2 before = LabelPosition();
  unit.SetPosition({2, 0, 10});
  Step();
  ASSERT_FALSE(log.Errors().empty());
  // Reads the last error and not a fixed count, so it does not matter how often the message is
  // logged.
  EXPECT_NE(log.Errors().back().find("Render mode WorldSpace not implemented"), std::string::npos) << log.Errors().back();
  EXPECT_EQ(LabelPosition(), before);
}

TEST_F(WorldAnchorTest, TheCanvasCameraComesBeforeTheFirstActiveCamera) {
  // Created after the main camera, so it can be chosen only when set on the canvas or when the
  // main camera is inactive.
  auto& other = Make("Other Camera").AddComponent<Engine::Camera>();
  hud.SetWorldCamera(&other);
  // Called directly to test the choice without waiting for a frame.
  EXPECT_TRUE(label->TryUpdateCanvasAndCamera());
  EXPECT_EQ(label->Camera(), &other);

  hud.SetWorldCamera(nullptr);
  camera.GetGameObject().SetActive(false);
  EXPECT_TRUE(label->TryUpdateCanvasAndCamera());
  EXPECT_EQ(label->Camera(), &other) << "the first camera whose object is active";
  other.GetGameObject().SetActive(false);
  EXPECT_FALSE(label->TryUpdateCanvasAndCamera());
  // The failed search alone does not disable the label here; the check comes after the next
  // update.
  Step();
  EXPECT_FALSE(label->IsEnabled()) << "no camera: it switches itself off";
}

TEST_F(WorldAnchorTest, FollowingAllocatesNothingInSteadyFrames) {
  // Ten seconds long, so it is still running through all 65 frames and tween and direct moves are
  // both at work while allocations are counted.
  Engine::TweenMove(unit, {5, 2, 30}, 10.0f);
  Step(5);
  Support::AllocationScope allocations;
  for (int frame = 0; frame < 60; ++frame) {
    unit.SetPosition(unit.Position() + glm::vec3(0.01f, 0, 0));
    Step();
  }
  EXPECT_EQ(allocations.Count(), 0u);
  EXPECT_TRUE(Near(LabelPosition(), Expected()));
}

}  // namespace
