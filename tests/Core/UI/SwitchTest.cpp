/*
 * Checks how a Switch slides its knob and blends its graphic's colour as the TogglePlus on the
 * same object changes value or is pressed. MakeSwitch wires the parts while the object is
 * inactive, then activates it, so enabling sees a complete setup. The tests count frames of 1/60 s
 * against an animation of 0.15 s, which makes nine frames a full run, and compare the knob and
 * colour midway and at the end.
 */
#include <gtest/gtest.h>

#include "Core/UI/RectGeometry.h"
#include "Core/UI/Switch.h"
#include "Core/UI/TogglePlus.h"
#include "Core/UI/ToolkitFixture.h"
#include "Engine/Math/Gradient.h"
#include "Engine/Tween/Ease.h"

namespace {

using Core::UI::RectGeometry;
using Core::UI::Switch;
using UITesting::Near;

const Engine::Color Grey{0.5f, 0.5f, 0.5f, 1};
const Engine::Color Green{0.1f, 0.8f, 0.3f, 1};
// The press colours differ from each other and from Grey and Green, so a colour check tells which
// blend ran.
const Engine::Color PressFromOn{0.05f, 0.4f, 0.15f, 1};
const Engine::Color PressFromOff{0.3f, 0.3f, 0.3f, 1};
// Off hangs on the left edge and On on the right. In the 120 x 60 toggle both are 52 x 52: Off
// spans x from 4 to 56 and On from 64 to 116, so the knob travels 60 units.
const RectGeometry Off({0, 0}, {0, 1}, {4, 4}, {56, -4});
const RectGeometry On({1, 0}, {1, 1}, {-56, 4}, {-4, -4});

// Compares the four vectors in turn and returns the first mismatch, so its message reaches the
// test output.
testing::AssertionResult Near(const RectGeometry& actual, const RectGeometry& expected, float tolerance = 1e-3f) {
  for (auto [a, e] : {std::pair{actual.anchorMin, expected.anchorMin}, std::pair{actual.anchorMax, expected.anchorMax},
                      std::pair{actual.offsetMin, expected.offsetMin}, std::pair{actual.offsetMax, expected.offsetMax}}) {
    if (auto near = UITesting::Near(a, e, tolerance); !near) return near;
  }
  return testing::AssertionSuccess();
}

class SwitchTest : public ToolkitTesting::ToolkitFixture {
 protected:
  // A 120 x 60 toggle with its knob, on or off, enabled and started.
  void MakeSwitch(bool on) {
    Engine::GameObject& object = canvas.GetGameObject().CreateChild("Sound", false);
    Engine::UI::RectTransform::Of(object).SetSizeDelta({120, 60});
    auto& image = object.AddComponent<Engine::UI::Image>();
    toggle = &object.AddComponent<Core::UI::TogglePlus>();
    // Set without notifying, so the starting value is a state to be read and not a change to be
    // animated.
    toggle->SetIsOnWithoutNotify(on);
    knob = &MakeElement(object, "Knob", {52, 52});
    sw = &object.AddComponent<Switch>();
    sw->SetKnob(knob);
    sw->SetRectOn(On);
    sw->SetRectOff(Off);
    sw->SetGraphic(&image);
    sw->SetColorRange(Engine::Gradient::Between(Grey, Green));
    sw->SetPressBlendColors(PressFromOn, PressFromOff);
    object.SetActive(true);
    Step();
  }
  RectGeometry KnobGeometry() const { return RectGeometry(*knob); }
  Engine::Color Colour() const { return sw->GetGraphic()->GetColor(); }

  // Set by MakeSwitch and owned by the scene; they point at the switch built last.
  Core::UI::TogglePlus* toggle = nullptr;
  Engine::UI::RectTransform* knob = nullptr;
  Switch* sw = nullptr;
};

TEST_F(SwitchTest, EnablingShowsTheCurrentStateAtOnce) {
  for (bool on : {true, false}) {
    MakeSwitch(on);
    EXPECT_TRUE(Near(KnobGeometry(), on ? On : Off)) << on;
    EXPECT_EQ(Colour(), on ? Green : Grey) << on;
    EXPECT_FALSE(sw->RunningTween().IsActive());
    // The old switch must be gone before the next pass builds another of the same name, hence the
    // extra frame.
    Engine::Object::Destroy(&sw->GetGameObject());
    Step();
  }
}

TEST_F(SwitchTest, AValueChangeSlidesTheKnobAndRunsTheColourAlongTheGradient) {
  MakeSwitch(false);
  toggle->SetIsOn(true);
  EXPECT_TRUE(sw->RunningTween().IsActive());
  // Four frames are 0.067 s of 0.15 s, so the green channel must lie strictly between 0.5 and 0.8.
  Step(4);
  const Engine::Color between = Colour();
  EXPECT_GT(between.G, Grey.G);
  EXPECT_LT(between.G, Green.G);
  Step(5);  // 0.15 s
  EXPECT_TRUE(Near(KnobGeometry(), On));
  EXPECT_EQ(Colour(), Green);
  EXPECT_FALSE(sw->RunningTween().IsActive()) << "the finished animation clears itself";
}

TEST_F(SwitchTest, AnInterruptedSwitchTurnsAroundFromWhereTheKnobIs) {
  MakeSwitch(true);
  toggle->SetIsOn(false);
  Step(2);
  const RectGeometry midway = KnobGeometry();
  // A tolerance of one unit makes sure the knob is clearly away from both ends; otherwise turning
  // around would show nothing.
  ASSERT_FALSE(Near(midway, On, 1));
  ASSERT_FALSE(Near(midway, Off, 1));

  toggle->SetIsOn(true);
  Step();
  // The way back starts from midway and takes the full 0.15 s again. After one frame the progress
  // is (1/60) / 0.15 = 0.11, which OutExpo eases to about 0.54.
  const float eased = static_cast<float>(Engine::EvaluateEase(Engine::Ease::OutExpo, Frame / 0.15));
  EXPECT_TRUE(Near(KnobGeometry(), RectGeometry::LerpUnclamped(midway, On, eased)));
  Step(8);
  EXPECT_TRUE(Near(KnobGeometry(), On));
}

TEST_F(SwitchTest, PressingBlendsTheColourOfTheCurrentState) {
  MakeSwitch(true);
  PressAt(Centre);
  // The press itself took one frame, so with these nine the blend has had its full time.
  Step(9);
  EXPECT_EQ(Colour(), PressFromOn);
  // Letting go completes a click, which turns the toggle off; the colour then heads for Grey and
  // not back to Green.
  Release();
  EXPECT_FALSE(toggle->IsOn());
  Step(9);
  EXPECT_EQ(Colour(), Grey) << "the value change takes over from the press tint";

  PressAt(Centre);
  Step(9);
  EXPECT_EQ(Colour(), PressFromOff);
}

TEST_F(SwitchTest, ADisabledSwitchStopsFollowingItsToggle) {
  MakeSwitch(false);
  sw->SetEnabled(false);
  toggle->SetIsOn(true);
  Step(10);
  EXPECT_TRUE(Near(KnobGeometry(), Off));
  sw->SetEnabled(true);
  EXPECT_TRUE(Near(KnobGeometry(), On)) << "enabling again catches up at once";
}

}  // namespace
