#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Modals/IModalAnimationProvider.h"
#include "Core/Modals/ModalsFixture.h"
#include "Engine/Object/Ref.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Engine/UI/Button.h"

namespace CanvasModalTests {

using Core::Modals::UI::CanvasModal;
using ModalsTesting::ModalsFixture;

// A hide animation of a length the test sets.
class TimedHide : public Engine::Component, public Core::Modals::IModalAnimationProvider {
 public:
  float Hide() override {
    ++calls;
    return length;
  }
  float length = 0;
  int calls = 0;
};

class CanvasModalTest : public ModalsFixture {
 protected:
  CanvasModalTest() {
    app.Components().Register<TimedHide>("TimedHide");
    WriteTemplate("Timed", R"({"name": "Timed", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
      {"type": "CanvasGroup"}, {"type": "TimedHide"}, {"type": "CanvasModal", "animationProvider": ":TimedHide"}]})");
    WriteTemplate("Clips", R"({"name": "Clips", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
      {"type": "CanvasGroup"},
      {"type": "Animation", "playAutomatically": false, "clips": [{"name": "Show", "length": 0.2}, {"name": "FadeHide", "length": 0.25}]},
      {"type": "CanvasModal", "animationProvider": ":Animation"}]})");
    WriteTemplate("EventClip", R"({"name": "EventClip", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
      {"type": "CanvasGroup"},
      {"type": "Animation", "clip": "Out", "playAutomatically": false, "clips": [{"name": "Out", "length": 0.1,
        "events": [{"time": 0.1, "functionName": "HideInstant"}]}]},
      {"type": "CanvasModal", "animationProvider": ":Animation"}]})");
  }

  // Frames of 1/60 s until the modal is gone; -1 when it outlives limit frames.
  int FramesUntilGone(CanvasModal& modal, int limit = 120) {
    const Engine::Ref<CanvasModal> alive(&modal);
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      if (!alive.IsAlive()) return frame;
    }
    return -1;
  }
};

// Taps on the background count only once delayToAbleClose (0.5 s of real time) has passed.
TEST_F(CanvasModalTest, ABackgroundTapClosesOnlyAfterTheDelay) {
  Start();
  struct Case {
    float after;
    bool hides;
  };
  for (const Case c : {Case{0.3f, false}, Case{0.6f, true}}) {
    SCOPED_TRACE(c.after);
    CanvasModal& modal = Open();
    auto* background = modal.GetComponentInChildren<Engine::UI::Button>();
    ASSERT_NE(background, nullptr);
    app.Step(c.after);
    background->Press();
    EXPECT_EQ(modal.IsHiding(), c.hides);
    if (c.hides) EXPECT_EQ(FramesUntilGone(modal, 1), 1);
    else modal.HideInstant();
    Step();
  }
}

TEST_F(CanvasModalTest, HideDoesNothingWhenNotHideableOrAlreadyHiding) {
  Start();
  CanvasModal& locked = Open();
  locked.IsHideable = false;
  int willHide = 0;
  int hidden = 0;
  locked.ListenWillHide([&] { ++willHide; });
  locked.onHidden.Add([&] { ++hidden; });
  locked.Hide();
  EXPECT_FALSE(locked.IsHiding());
  EXPECT_EQ(FramesUntilGone(locked, 3), -1);
  EXPECT_EQ(willHide, 0);

  CanvasModal& timed = Open("Timed");
  timed.GetComponent<TimedHide>()->length = 1;
  timed.ListenWillHide([&] { ++willHide; });
  timed.Hide();
  // Input is off while the hide animation runs.
  EXPECT_FALSE(timed.IsInteractable());
  timed.Hide();
  EXPECT_EQ(willHide, 1);
  EXPECT_EQ(timed.GetComponent<TimedHide>()->calls, 1);
  EXPECT_EQ(hidden, 0);
  // Destroyed it still goes, hideable or not.
  Engine::Object::Destroy(&locked.GetGameObject());
  Step();
  EXPECT_EQ(hidden, 1);
}

// Gone when destroyed: out of the stack, then onHidden before the callbacks others added.
TEST_F(CanvasModalTest, DestroyingAModalPopsItAndRaisesHidden) {
  Start();
  CanvasModal& modal = Open();
  Step();
  std::vector<std::string> order;
  modal.onHidden.Add([&] { order.push_back("onHidden:" + std::to_string(controller->Stack().size())); });
  modal.ListenHidden([&] { order.push_back("callback"); });
  const Engine::ListenerId forgotten = modal.ListenHidden([&] { order.push_back("forgotten"); });
  EXPECT_TRUE(modal.ForgetHidden(forgotten));
  modal.Hide();
  Step();
  EXPECT_EQ(order, (std::vector<std::string>{"onHidden:0", "callback"}));
}

// With an obscuring modal below and a NotObscuring one above, only the upper one is obscured.
TEST_F(CanvasModalTest, ANotObscuringModalAboveLeavesTheLowerOneClear) {
  Start();
  CanvasModal& lower = Open();
  CanvasModal& upper = Open();
  upper.NotObscuring = true;
  std::vector<bool> lowerReports;
  lower.onObscured.Add([&](bool obscured) { lowerReports.push_back(obscured); });
  Step();
  EXPECT_FALSE(lower.WasObscured());
  EXPECT_TRUE(upper.WasObscured());
  // Reported once, when the state was first known; the second push changed nothing for it.
  EXPECT_EQ(lowerReports, std::vector<bool>{false});

  CanvasModal& third = Open();
  Step();
  EXPECT_TRUE(lower.WasObscured());
  EXPECT_TRUE(third.WasObscured());
  EXPECT_EQ(lowerReports, (std::vector<bool>{false, true}));
  lower.onObscured.Clear();
}

// The object goes max(s, delay - 0.381966 s) after the hide starts, s being the smoothed frame
// time (1/60 s here): a third of a frame before the animation's own end.
TEST_F(CanvasModalTest, HidingAnimatedGoesAThirdOfAFrameBeforeTheAnimationEnds) {
  Start();
  Step(10);  // steady frames: the smoothed frame time is 1/60 s
  struct Case {
    const char* name;
    const char* modalTemplate;
    float length;  // for the provider
    int frames;
  };
  const std::vector<Case> cases = {
      // 0.5 + 0.2 frame: 30 frames only because a third of a frame is taken off.
      {"provider", "Timed", 0.5f + 0.2f / 60.0f, 30},
      // Nothing to wait for: one frame.
      {"provider of no length", "Timed", 0.0f, 1},
      // The first clip named with "Hide", 0.25 s: 15 frames.
      {"clip list", "Clips", 0, 15},
      // No clip with "Hide": the default clip plays and its event at 0.1 s ends the modal.
      {"clip event", "EventClip", 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CanvasModal& modal = Open(c.modalTemplate);
    if (auto* timed = modal.GetComponent<TimedHide>()) timed->length = c.length;
    Step();
    modal.Hide();
    EXPECT_TRUE(modal.IsHiding());
    EXPECT_EQ(FramesUntilGone(modal), c.frames);
  }
}

TEST_F(CanvasModalTest, WithoutACanvasGroupInputCannotBeSwitchedOff) {
  WriteTemplate("Bare", R"({"name": "Bare", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "CanvasModal"}]})");
  Start();
  CanvasModal& modal = Open("Bare");
  EXPECT_TRUE(modal.IsInteractable());
  modal.Hide();
  EXPECT_THAT(log.Warnings(), testing::ElementsAre("Bare has no CanvasGroup to control it"));
  EXPECT_EQ(FramesUntilGone(modal, 1), 1);
}

TEST_F(CanvasModalTest, AGlobalDrawOrderIsKept) {
  WriteTemplate("Global", R"({"name": "Global", "components": [{"type": "RectTransform"},
    {"type": "Canvas", "sortingOrder": 7}, {"type": "CanvasModal", "globalDrawOrder": true}]})");
  Start();
  Open();
  CanvasModal& global = Open("Global");
  Step();
  EXPECT_EQ(global.DrawOrder(), 7);
}

}  // namespace CanvasModalTests
