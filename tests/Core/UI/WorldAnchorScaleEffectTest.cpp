/*
 * Checks that a label with a WorldAnchor shrinks as its anchor moves away from the camera or off
 * the view axis. The expected scale is the scale factor times the cosine of the off-axis angle,
 * divided by the distance. The fixture puts the anchor and the effect on one object, and each test
 * moves the unit, steps a frame and reads the label's local scale.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Core/UI/ToolkitFixture.h"
#include "Core/UI/WorldAnchor.h"
#include "Core/UI/WorldAnchorScaleEffect.h"
#include "Engine/Camera/Camera.h"
#include "Support/AllocationCounter.h"

namespace {

using Core::UI::WorldAnchor;
using Core::UI::WorldAnchorScaleEffect;

class WorldAnchorScaleEffectTest : public ToolkitTesting::ToolkitFixture {
 protected:
  WorldAnchorScaleEffectTest()
      : camera(Make("Main Camera").AddComponent<Engine::Camera>()), unit(Make("Unit").GetTransform()) {
    Engine::GameObject& object = MakeElement(canvas.GetGameObject(), "Name", {80, 20}).GetGameObject();
    anchor = &object.AddComponent<WorldAnchor>();
    effect = &object.AddComponent<WorldAnchorScaleEffect>();
    anchor->SetAnchor(&unit);
  }
  glm::vec3 Scale() const { return effect->GetTransform().LocalScale(); }

  Engine::Camera& camera;
  Engine::Transform& unit;
  WorldAnchor* anchor = nullptr;
  WorldAnchorScaleEffect* effect = nullptr;
};

TEST_F(WorldAnchorScaleEffectTest, FarAndOffAxisLabelsGetSmaller) {
  struct Case {
    glm::vec3 position;
    float scaleFactor;
    float expected;
  };
  // The length of (10, 0, 10), about 14.14. The last case thus comes to 0.707 * 10 / 14.14 = 0.5.
  const float d = std::sqrt(200.0f);
  const Case cases[] = {
      {{0, 0, 10}, 10, 1},
      {{0, 0, 20}, 10, 0.5f},
      {{0, 0, 4}, 1, 0.25f},
      // 45 degrees off the view axis at distance sqrt(200).
      {{10, 0, 10}, 10, std::cos(0.785398163f) * 10 / d},
  };
  for (const Case& c : cases) {
    unit.SetPosition(c.position);
    effect->SetScaleFactor(c.scaleFactor);
    Step();
    EXPECT_NEAR(Scale().x, c.expected, 1e-5f) << c.position.x << " " << c.position.z;
    EXPECT_EQ(Scale().x, Scale().y);
    // Only x and y are scaled; depth stays as it was.
    EXPECT_EQ(Scale().z, 1.0f);
    EXPECT_NEAR(effect->GetDistanceToAnchor(), glm::length(c.position), 1e-4f);
  }
}

TEST_F(WorldAnchorScaleEffectTest, ItRestsWithoutAWorkingAnchor) {
  unit.SetPosition({0, 0, 10});
  effect->SetScaleFactor(10);
  Step();
  ASSERT_NEAR(Scale().x, 1.0f, 1e-5f);

  anchor->SetAnchor(nullptr);
  // With an anchor this distance would give 10 / 40 = 0.25, so a scale still at 1 shows that the
  // effect did nothing.
  unit.SetPosition({0, 0, 40});
  Step();
  EXPECT_NEAR(Scale().x, 1.0f, 1e-5f);
  EXPECT_EQ(effect->Anchor(), nullptr);

  TestSupport::LogCapture log(app.GetLogger());
  // Asking for the distance without an anchor returns 0 and logs one error, unlike the frame
  // above, which just leaves the scale alone.
  EXPECT_EQ(effect->GetDistanceToAnchor(), 0.0f);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Anchor or camera not assigned!"), std::string::npos) << log.Errors()[0];
  ASSERT_FALSE(log.messages.empty());
  EXPECT_EQ(log.messages.back().Tag, "UI");
}

TEST_F(WorldAnchorScaleEffectTest, ScalingAllocatesNothingInSteadyFrames) {
  unit.SetPosition({0, 0, 10});
  // A few frames to settle before the counting starts.
  Step(3);
  Support::AllocationScope allocations;
  for (int frame = 0; frame < 30; ++frame) {
    // Moving the unit every frame forces a new scale each time, so the count covers real work.
    unit.SetPosition(unit.Position() + glm::vec3(0, 0, 0.1f));
    Step();
  }
  EXPECT_EQ(allocations.Count(), 0u);
  // 30 steps of 0.1 take the unit from 10 to 13, and the scale factor was left at its default of
  // 1.
  EXPECT_NEAR(Scale().x, 1.0f / 13.0f, 1e-5f);
}

}  // namespace
