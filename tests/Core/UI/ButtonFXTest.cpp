/*
 * Checks the button effects frame by frame: scale on press and release, the shake of a refused
 * click, tilt, particles and highlights. A test builds a button with a ButtonFX, sends pointer
 * input and steps the application, then compares the transform or image with the expected curve.
 * Frame counts matter: 12 frames make 0.2 s, and the frame run by PressAt or Release itself counts
 * as the first. Settings that the effect reads on being enabled are made while it is disabled or
 * its object inactive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "Core/UI/ButtonFX.h"
#include "Core/UI/ButtonPlus.h"
#include "Core/UI/ToolkitFixture.h"
#include "Engine/Effects/ParticleSystem.h"
#include "Engine/Math/Euler.h"
#include "Engine/Tween/Ease.h"

namespace {

using Core::UI::ButtonFX;
using Core::UI::ButtonPlus;
using UITesting::Near;

// Signed degrees about the view axis.
float Tilt(const Engine::Transform& transform) {
  // Euler angles may come back as 0 to 360, so 348 becomes -12 and can be compared with a negative
  // setting.
  const float z = Engine::QuatToEuler(transform.LocalRotation()).z;
  return z > 180 ? z - 360 : z;
}

class ButtonFXTest : public ToolkitTesting::ToolkitFixture {
 protected:
  // A 200 x 80 button with its effects, started.
  void MakeButton(glm::vec2 size = {200, 80}) {
    button = &MakeControl<ButtonPlus>("Button", size);
    fx = &button->GetGameObject().AddComponent<ButtonFX>();
    Step();
  }
  Engine::Transform& Place() const { return button->GetTransform(); }
  float Scale() const { return Place().LocalScale().x; }

  // Both point into the scene and are stale once the object is destroyed; the tests that loop call
  // MakeButton() again before using them.
  ButtonPlus* button = nullptr;
  ButtonFX* fx = nullptr;
};

// The press curve as it should be at t seconds after the press.
float PressScaleAt(double t) {
  const double pre = ButtonFX::pressPreScaleDuration;
  if (t <= pre) return static_cast<float>(1 + (ButtonFX::pressPreScale - 1) * Engine::EvaluateEase(Engine::Ease::OutSine, t / pre));
  const double u = (t - pre) / ButtonFX::pressPostScaleDuration;
  return static_cast<float>(ButtonFX::pressPreScale + (ButtonFX::pressPostScale - ButtonFX::pressPreScale) *
                                                          Engine::EvaluateEase(Engine::Ease::InOutQuad, u));
}

TEST_F(ButtonFXTest, APressPopsUpThenSettlesBelowOneAfterAFifthOfASecond) {
  MakeButton();
  PressAt(Centre);
  // Each pass checks first and steps afterwards, so frames 1 to 11 are compared with the curve and
  // the loop leaves the button at frame 12.
  for (int frame = 1; frame < 12; ++frame) {
    EXPECT_NEAR(Scale(), PressScaleAt(frame * Frame), 1e-4f) << "frame " << frame;
    Step();
  }
  EXPECT_EQ(Place().LocalScale(), glm::vec3(ButtonFX::pressPostScale)) << "0.2 s in, exactly the second target";
  EXPECT_FALSE(app.Tweens().IsTweening(&Place()));
}

TEST_F(ButtonFXTest, AReleaseReturnsToExactlyOneAfterAFifthOfASecond) {
  MakeButton();
  PressAt(Centre);
  // Lets the press run to its end, so the release starts from the settled scale.
  Step(12);
  Release();
  // With the frame of Release() this makes 11; the single Step() below is the twelfth.
  Step(10);
  EXPECT_NE(Scale(), 1.0f) << "11 frames are not yet 0.2 s";
  Step();
  EXPECT_EQ(Place().LocalScale(), glm::vec3(1.0f));
}

TEST_F(ButtonFXTest, AnEarlyReleaseCutsThePressShort) {
  MakeButton();
  PressAt(Centre);
  // Three frames in, about 0.05 s, the scale is still rising; the two assertions below make sure
  // of that before the release is judged.
  Step(2);
  const float atRelease = Scale();
  ASSERT_GT(atRelease, 1.1f);
  ASSERT_LT(atRelease, ButtonFX::pressPreScale);
  Release();
  float previous = atRelease;
  // A press tween left running would first push the scale up to its peak and then below 1, which
  // the two checks in the loop rule out.
  for (int frame = 1; frame < 12; ++frame) {
    EXPECT_LE(Scale(), previous) << "straight down from where it was, frame " << frame;
    EXPECT_GT(Scale(), 1.0f) << "the dip below 1 of the press never plays, frame " << frame;
    previous = Scale();
    Step();
  }
  EXPECT_EQ(Place().LocalScale(), glm::vec3(1.0f));
}

TEST_F(ButtonFXTest, ADisabledClickShakesSidewaysByAQuarterOfTheSmallerSide) {
  struct Case {
    glm::vec2 size;
    float strength;
  };
  // The strength is the smaller side divided by 4: 80 / 4 = 20 and 60 / 4 = 15.
  for (const Case& c : {Case{{200, 80}, 20}, Case{{60, 120}, 15}}) {
    SCOPED_TRACE(testing::Message() << "size " << c.size.x << " x " << c.size.y);
    MakeButton(c.size);
    int clicks = 0;
    int refused = 0;
    button->onClick.AddBaseListener([&] { ++clicks; });
    button->onClickNonInteractable.AddBaseListener([&] { ++refused; });
    button->SetInteractable(false);
    Step();
    // Taken after the button is disabled and before the click, so the offsets measure the shake
    // alone.
    const glm::vec3 rest = Place().Position();

    ClickAt(Centre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(refused, 1);
    float widest = 0;
    // Twenty frames outlast the shake, so the widest swing is seen and the position afterwards is
    // the final one.
    for (int frame = 0; frame < 20; ++frame) {
      const glm::vec3 offset = Place().Position() - rest;
      widest = std::max(widest, std::abs(offset.x));
      EXPECT_EQ(offset.y, 0.0f);
      EXPECT_EQ(offset.z, 0.0f);
      Step();
    }
    EXPECT_LE(widest, c.strength + 1e-3f);
    // For a strength of 20 the widest swing must lie between 17 and 20, for 15 between 12.75 and
    // 15.
    EXPECT_GT(widest, 0.85f * c.strength) << "the first swing goes nearly all the way";
    EXPECT_TRUE(Near(Place().Position(), rest, 0)) << "back at rest once the shake ends";
    // A refused click does not play the press scale either.
    EXPECT_EQ(Place().LocalScale(), glm::vec3(1.0f));
    // The next size needs Centre to itself, so this button has to be gone before another is made.
    Engine::Object::Destroy(&button->GetGameObject());
    Step();
  }
}

TEST_F(ButtonFXTest, TheTiltStartsOnlyAboveTheThreshold) {
  struct Case {
    float rotation;
    bool tilts;
  };
  // The threshold lies between 0.0001 and 0.0003 degrees and applies to the size of the angle, so
  // negative tilts work too.
  const Case cases[] = {{0.0001f, false}, {-0.0001f, false}, {0.0003f, true}, {15, true}, {-12, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pressRotation " << c.rotation);
    MakeButton();
    // A place of its own, so its tweens are the tilt alone.
    auto& tilted = MakeElement(button->GetGameObject(), "Face", {100, 40});
    fx->SetEnabled(false);
    fx->SetPressRotationPlace(&tilted);
    fx->SetPressRotation(c.rotation);
    fx->SetEnabled(true);

    PressAt(Centre);
    EXPECT_EQ(app.Tweens().IsTweening(&tilted.GetTransform()), c.tilts);
    Step(12);
    // An angle of 0.0003 is smaller than the tolerance, so comparing it would prove nothing; for
    // that case the running tween is the evidence.
    if (std::abs(c.rotation) > 1) {
      EXPECT_NEAR(Tilt(tilted.GetTransform()), c.rotation, 1e-3f);
    }
    if (!c.tilts) {
      // Compared exactly, since a tilt below the threshold must not touch the rotation at all.
      EXPECT_EQ(tilted.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));
    }
    Release();
    EXPECT_NEAR(Tilt(tilted.GetTransform()), 0.0f, 1e-4f) << "no restore duration: straight back";
    Engine::Object::Destroy(&button->GetGameObject());
    Step();
  }
}

TEST_F(ButtonFXTest, TheTiltReturnsToTheAngleSeenWhenEnabled) {
  MakeButton();
  // Disabled and enabled again so that the effect takes the 10 degrees set in between as its
  // resting angle.
  fx->SetEnabled(false);
  button->GetTransform().SetLocalEulerAngles({0, 0, 10});
  fx->SetPressRotation(20);
  fx->SetPressRestoreRotationDuration(0.5f);
  fx->SetEnabled(true);
  EXPECT_NEAR(fx->PressRotationInitial(), 10.0f, 1e-4f);

  PressAt(Centre);
  Step(12);
  // The press rotation is added to the resting angle: 10 + 20 = 30.
  EXPECT_NEAR(Tilt(Place()), 30.0f, 1e-3f);
  Release();
  EXPECT_GT(Tilt(Place()), 10.5f) << "on its way back over 0.5 s";
  // Together with the frame of Release() this is 30 frames, the full 0.5 s.
  Step(29);
  EXPECT_NEAR(Tilt(Place()), 10.0f, 1e-3f);
}

TEST_F(ButtonFXTest, ParticlesGetTheEffectColourAtCreationAndBurstOnPress) {
  // Created inactive so that the components do not wake before their settings are made;
  // SetActive(true) then wakes them all together.
  Engine::GameObject& object = canvas.GetGameObject().CreateChild("Button", false);
  Engine::UI::RectTransform::Of(object).SetSizeDelta({200, 80});
  object.AddComponent<Engine::UI::Image>();
  button = &object.AddComponent<ButtonPlus>();
  auto& burst = object.CreateChild("Burst").AddComponent<Engine::ParticleSystem>();
  auto& tinted = object.CreateChild("Sparks").AddComponent<Engine::ParticleSystem>();
  // Without this the burst could play on waking, and the check after the press would prove
  // nothing.
  burst.SetPlayOnAwake(false);
  tinted.SetPlayOnAwake(false);
  fx = &object.AddComponent<ButtonFX>();
  fx->SetParticle(&burst);
  const Engine::Color gold{1, 0.8f, 0.2f, 1};
  fx->SetEffectColor(gold);
  fx->SetAppliedParticleList({&tinted});

  object.SetActive(true);
  // The colour is applied on activation, before any Step().
  EXPECT_EQ(tinted.StartColor(), gold);
  EXPECT_FALSE(burst.IsPlaying());
  Step();
  PressAt(Centre);
  EXPECT_TRUE(burst.IsPlaying());
}

TEST_F(ButtonFXTest, HighlightsBlinkWhileShownAndFadeOutWhenHidden) {
  Engine::GameObject& object = canvas.GetGameObject().CreateChild("Button", false);
  Engine::UI::RectTransform::Of(object).SetSizeDelta({200, 80});
  object.AddComponent<Engine::UI::Image>();
  button = &object.AddComponent<ButtonPlus>();
  auto& glow = MakeImage(object, "Glow", {220, 100});
  fx = &object.AddComponent<ButtonFX>();
  fx->SetHighlights({&glow});
  // The value is on a scale of 255: 51 / 255 = 0.2, the low end of the blink.
  fx->SetHighlightBlinkAlpha(51);
  fx->SetHighlightBlinkPeriod(0.5f);
  object.SetActive(true);
  // Highlights start hidden, both transparent and disabled, until they are asked for.
  EXPECT_EQ(glow.GetColor().A, 0.0f);
  EXPECT_FALSE(glow.IsEnabled());

  fx->ShowHighlight(true);
  EXPECT_TRUE(glow.IsEnabled());
  Step(23);  // 0.3833 s: past the 0.381966 s fade in
  EXPECT_FLOAT_EQ(glow.GetColor().A, 0.2f);
  Step(31);  // the blink loop starts a frame later and takes 0.5 s up
  EXPECT_NEAR(glow.GetColor().A, 1.0f, 1e-3f);
  Step(30);
  EXPECT_NEAR(glow.GetColor().A, 0.2f, 1e-3f) << "and 0.5 s back down";
  // A quarter of a second into the next rise, so the loop has begun again.
  Step(15);
  EXPECT_GT(glow.GetColor().A, 0.3f) << "forever";

  fx->ShowHighlight(false);
  Step(23);
  EXPECT_EQ(glow.GetColor().A, 0.0f);
  EXPECT_FALSE(glow.IsEnabled());
  // One second is a whole blink up and down, so a loop still running would have shown itself.
  Step(60);
  EXPECT_EQ(glow.GetColor().A, 0.0f) << "the blink loop was stopped";
}

TEST_F(ButtonFXTest, ItFindsItsControlInTheParentsOrSwitchesItselfOff) {
  MakeButton();
  auto& child = MakeElement(button->GetGameObject(), "Icon", {40, 40});
  auto& inner = child.GetGameObject().AddComponent<ButtonFX>();
  EXPECT_TRUE(inner.IsEnabled());
  // The cast matters: the interface pointer may differ in address from the ButtonPlus pointer, so
  // both sides must have the same type.
  EXPECT_EQ(inner.Selectable(), static_cast<Core::UI::ISelectablePlus*>(button));
  EXPECT_EQ(inner.PressScalePlace(), &button->ControlRect()) << "the control's rectangle by default";

  auto& plain = MakeElement(canvas.GetGameObject(), "Plain", {40, 40});
  // Neither this object nor its parents hold a control, so the effect is off as soon as it is
  // added.
  auto& lonely = plain.GetGameObject().AddComponent<ButtonFX>();
  EXPECT_FALSE(lonely.IsEnabled());
}

TEST_F(ButtonFXTest, ADisabledEffectNoLongerAnimates) {
  MakeButton();
  fx->SetEnabled(false);
  PressAt(Centre);
  Step(3);
  EXPECT_EQ(Scale(), 1.0f);
  // Called directly, without a pointer event, to show that the method itself starts no tween while
  // the effect is disabled.
  fx->AnimateRelease();
  EXPECT_FALSE(app.Tweens().IsTweening(&Place()));
}

}  // namespace
