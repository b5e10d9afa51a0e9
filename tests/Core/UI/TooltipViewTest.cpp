/*
 * Follows a TooltipView through timed, forced and animated shows and the matching hides. The
 * fixture nests Tip, Bubble and Label: the pop scales the tip itself, while the animated show
 * moves the bubble, its first child. Time is counted in frames of 1/60 s, so the pop takes 15
 * frames and the hide comes due 60 frames after the show that started it.
 */
#include <gtest/gtest.h>

#include "Core/UI/ToolkitFixture.h"
#include "Core/UI/TooltipView.h"
#include "Engine/UI/Text.h"

namespace {

using Core::UI::TooltipView;

class TooltipViewTest : public ToolkitTesting::ToolkitFixture {
 protected:
  TooltipViewTest() {
    auto& root = MakeElement(canvas.GetGameObject(), "Tip", {200, 60});
    auto& bubble = MakeElement(root.GetGameObject(), "Bubble", {200, 60});
    label = &MakeElement(bubble.GetGameObject(), "Label", {180, 40}).GetGameObject().AddComponent<Engine::UI::Text>();
    tip = &root.GetGameObject().AddComponent<TooltipView>();
    tip->SetLabel(label);
    tip->SetLayoutRect(&root);
    // One second until the hide, which is the 60 frames the tests count on.
    tip->SetTime(1);
    content = &bubble.GetTransform();
    Step();
  }
  float Scale() const { return tip->GetTransform().LocalScale().x; }

  Engine::UI::Text* label = nullptr;
  TooltipView* tip = nullptr;
  Engine::Transform* content = nullptr;
};

TEST_F(TooltipViewTest, ASecondShowChangesTheTextButKeepsThePopAndTheHideTime) {
  tip->Show("A");
  EXPECT_EQ(label->GetText(), "A");
  // Read before any frame has run: the pop starts from zero.
  EXPECT_EQ(Scale(), 0.0f);
  Step(6);
  const float popped = Scale();
  ASSERT_GT(popped, 0.0f);

  tip->Show("B");
  EXPECT_EQ(label->GetText(), "B") << "the text changes at once";
  EXPECT_EQ(Scale(), popped) << "no second pop";
  Step();
  EXPECT_GT(Scale(), popped);
  // 6 + 1 + 8 = 15 frames since the first show, the whole length of the pop.
  Step(8);
  EXPECT_EQ(Scale(), 1.0f) << "0.25 s after the first show";

  Step(44);  // 59 frames since the first show
  EXPECT_TRUE(tip->IsHidePending());
  Step();
  EXPECT_FALSE(tip->IsHidePending()) << "1 s after the first call, not after the second";
  // The hide has only just begun at frame 60, so the scale is still full; the shrinking takes the
  // 15 frames below.
  EXPECT_EQ(Scale(), 1.0f);
  Step(15);
  EXPECT_EQ(Scale(), 0.0f);
}

TEST_F(TooltipViewTest, TheHideWaitsRealTimeWhateverTheGameSpeed) {
  tip->Show("Slow motion");
  // At quarter speed, 60 frames are only 0.25 s of game time, so a hide on game time would still
  // be pending at the end.
  app.GetTime().SetTimeScale(0.25f);
  Step(59);
  EXPECT_TRUE(tip->IsHidePending());
  Step();
  EXPECT_FALSE(tip->IsHidePending());
}

TEST_F(TooltipViewTest, AForcedShowStaysUntilHidden) {
  tip->Show("Tap here", true);
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(tip->IsHidePending());
  // Five seconds, far beyond the one second after which a plain show hides.
  Step(300);
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_EQ(label->GetText(), "Tap here");

  tip->Show("", true);
  EXPECT_EQ(label->GetText(), "Tap here") << "an empty text keeps the old one";
  tip->Hide();
  Step(15);
  EXPECT_EQ(Scale(), 0.0f);
}

TEST_F(TooltipViewTest, AForcedShowOverridesAnEarlierShowAndItsHide) {
  tip->Show("A");
  // Three frames in, the pop is unfinished and the hide is pending. The forced show must cancel
  // both, or one of them would change the scale during the 120 frames below.
  Step(3);
  tip->Show("B", true);
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(tip->IsHidePending());
  Step(120);
  EXPECT_EQ(Scale(), 1.0f) << "neither the pop nor the first show's hide came back";
}

TEST_F(TooltipViewTest, AForcedHideIsImmediateAndCancelsThePendingOne) {
  tip->Show("A");
  // Ten of the pop's 15 frames, so the forced hide interrupts a running pop.
  Step(10);
  tip->Hide(true);
  EXPECT_EQ(Scale(), 0.0f);
  EXPECT_FALSE(tip->IsHidePending());
  Step(90);
  EXPECT_EQ(Scale(), 0.0f) << "no pop-in left running, no late hide";

  tip->Show("again");
  EXPECT_TRUE(tip->IsHidePending()) << "a new show pops in again";
  Step(15);
  EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(TooltipViewTest, TheAnimatedShowBobsItsFirstChildUntilHidden) {
  // Starts inactive and with the bubble moved to y = 7, to show that the animated show activates
  // the object and puts the bubble back to 0.
  tip->GetGameObject().SetActive(false);
  content->SetLocalPosition({0, 7, 0});
  tip->ShowAnimated();
  EXPECT_TRUE(tip->GetGameObject().ActiveSelf());
  EXPECT_EQ(content->LocalPosition().y, 0.0f);
  // Half of the 30-frame rise to 20. Out-cubic gives 1 - 0.5^3 = 0.875 there, or 17.5 units.
  Step(15);
  const float halfway = content->LocalPosition().y;
  EXPECT_GT(halfway, 10.0f) << "out-cubic is past the middle at half time";
  tip->ShowAnimated();
  EXPECT_EQ(content->LocalPosition().y, halfway) << "already shown: nothing restarts";
  Step(15);
  EXPECT_NEAR(content->LocalPosition().y, 20.0f, 1e-3f);
  Step(30);
  EXPECT_NEAR(content->LocalPosition().y, 0.0f, 1e-3f) << "and back down";
  Step(30);
  EXPECT_NEAR(content->LocalPosition().y, 20.0f, 1e-3f) << "forever";

  tip->HideAnimated();
  EXPECT_FALSE(tip->GetGameObject().ActiveSelf());
  // The endless bob must be stopped as well as hidden, or it would go on running on the bubble.
  EXPECT_FALSE(app.Tweens().IsTweening(content));
}

}  // namespace
