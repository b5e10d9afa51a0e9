/*
 * Plays clips on a component and checks when they start, end, loop and send their events. The
 * fixture builds an inactive popup with three clips, then activates it, so "Show" is already
 * playing when a test begins. Window writes down the name and frame number of the events it hears,
 * and the tests advance whole frames of 1/60 s to land just before or exactly on an event.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationEventReceiver.h"
#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/SceneFixture.h"
#include "Engine/Animation/ClipBuilders.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace AnimationTests {

using Engine::AnimationClip;
using Engine::AnimationEvent;

// At this step 0.25 s is 15 frames and 0.5 s is 30, so the clips end on whole frames.
constexpr float Frame = 1.0f / 60;

using AnimationTests::At;
using AnimationTests::Clip;

// A window that hides itself: the last frame of its "Hide" clip asks for destruction.
class Window : public Engine::Component, public Engine::AnimationEventReceiver {
 public:
  std::vector<std::pair<std::string, std::int64_t>> heard;
  bool OnAnimationEvent(const AnimationEvent& event) override {
    heard.emplace_back(event.FunctionName, GetTime().FrameCount());
    // Destroys its own object while the animation is still delivering the event, which the
    // animation has to survive.
    if (event.FunctionName == "HideInstant") Destroy(&GetGameObject());
    return true;
  }
};

class AnimationTest : public testing::Test {
 protected:
  AnimationTest() : app(TestSupport::SettingsFor(dir.Path())), log(app.GetLogger()) {
    Engine::GameObject& object = app.Scenes().CreateGameObject("Popup");
    // Kept inactive while the clips are added, since the default clip starts on enable and has to
    // be set by then.
    object.SetActive(false);
    window = &object.AddComponent<Window>();
    animation = &object.AddComponent<Engine::Animation>();
    // The events are listed last one first on purpose, to check that they are heard by time.
    animation->AddClip(Clip("Show", 0.25f, false, {At(0.25f, "Shown"), At(0, "Appear")}));
    animation->AddClip(Clip("Hide", 0.5f, false, {At(0.5f, "HideInstant")}));
    animation->AddClip(Clip("Idle", 1, true, {At(0.5f, "Blink")}));
    animation->SetDefaultClip("Show");
    object.SetActive(true);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) app.Step(Frame);
  }

  // Must come before app, which is built from this directory; log comes after app because it
  // attaches to its logger.
  TestSupport::TempDir dir;
  Engine::Application app;
  TestSupport::LogCapture log;
  Window* window = nullptr;
  Engine::Animation* animation = nullptr;
};

TEST_F(AnimationTest, TheDefaultClipPlaysOnEnableAndStopsAtItsEnd) {
  EXPECT_TRUE(animation->IsPlaying("Show"));
  // 14 frames are 0.233 s, one short of the clip's 0.25 s.
  Frames(14);
  EXPECT_TRUE(animation->IsPlaying());
  Frames(1);
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_EQ(animation->CurrentClipName(), "");
  // Authored out of order, heard in time order.
  using Heard = std::vector<std::pair<std::string, std::int64_t>>;
  // An event at time 0 is heard in the first frame and not during the activation itself.
  EXPECT_EQ(window->heard, (Heard{{"Appear", 1}, {"Shown", 15}}));
}

TEST_F(AnimationTest, AClipsLastEventMayDestroyItsObject) {
  // A Ref notices the destruction, where a plain pointer could not be checked afterwards.
  Engine::Ref<Engine::GameObject> popup = &animation->GetGameObject();
  ASSERT_TRUE(animation->Play("Hide"));
  EXPECT_EQ(animation->GetClip("Hide")->Length, 0.5f);
  // One frame before the end at 0.5 s, so the event must not have come yet.
  Frames(29);
  EXPECT_TRUE(popup.IsAlive());
  Frames(1);
  EXPECT_FALSE(popup.IsAlive());
}

TEST_F(AnimationTest, LoopingClipsPlayUntilStopped) {
  ASSERT_TRUE(animation->Play("Idle"));
  Frames(150);
  EXPECT_TRUE(animation->IsPlaying("Idle"));
  EXPECT_EQ(window->heard.size(), 3u);  // Blink at frames 30, 90 and 150
  // 150 frames are 2.5 s; the clip is 1 s long, so its time has wrapped round to 0.5.
  EXPECT_NEAR(animation->Time(), 0.5, 1e-4);
  animation->Stop();
  // Long enough to reach the next blink, due at frame 210, had the clip gone on.
  Frames(60);
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_EQ(window->heard.size(), 3u);
}

TEST_F(AnimationTest, UnknownClipsChangeNothing) {
  Frames(5);
  EXPECT_FALSE(animation->Play("Spin"));
  EXPECT_TRUE(animation->IsPlaying("Show"));
  // With no default clip, Play() without a name has nothing to start and returns false.
  animation->SetDefaultClip("");
  EXPECT_FALSE(animation->Play());
  EXPECT_EQ(animation->GetClip("Spin"), nullptr);
}

TEST_F(AnimationTest, PlayingAnotherClipFromAnEventEndsTheFirst) {
  animation->OnAnimationEvent.Add([this](const AnimationEvent& event) {
    // Starts another clip from inside the event of the running one, in frame 1.
    if (event.FunctionName == "Appear") animation->Play("Idle");
  });
  // Idle starts counting in frame 2, so its blink at 0.5 s comes in frame 31.
  Frames(30);
  // Only "Appear": "Shown" was due in frame 15, but its clip had been replaced by then.
  EXPECT_EQ(window->heard.size(), 1u);
  Frames(1);
  EXPECT_TRUE(animation->IsPlaying("Idle"));
  std::vector<std::string> names;
  for (const auto& [name, frame] : window->heard) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Appear", "Blink"}));
}

TEST_F(AnimationTest, AddingAClipOfTheSameNameReplacesIt) {
  animation->AddClip(Clip("Show", 1, false));
  // "Show" was playing since the fixture's activation, so replacing it also stops it. The count
  // stays at three because the name is reused.
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_EQ(animation->Clips().size(), 3u);
  EXPECT_EQ(animation->GetClip("Show")->Length, 1.0f);
}

}  // namespace
