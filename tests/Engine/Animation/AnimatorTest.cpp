/*
 * Runs an animator inside a real application, one fixed frame at a time, and checks which state it
 * is in, which events fired in which frame and which warnings were logged. The fixture puts a
 * listener and an animator on one object and gives the animator a fighter controller. A test then
 * sets parameters, steps some frames and reads the result. Times in the clips are seconds, so most
 * expectations come from multiplying by 60. Some tests swap in a controller of their own, which
 * starts the animator over in that controller's start state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Animation/AnimationEventReceiver.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/SceneFixture.h"
#include "Engine/Animation/ClipBuilders.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace AnimatorTests {

using Engine::AnimationClip;
using Engine::AnimationEvent;
using Engine::AnimatorConditionMode;
using Engine::AnimatorController;
using Engine::AnimatorParameterType;
using Engine::AnimatorTransition;

// At this step a clip time of t seconds is reached in frame 60 * t after the state is entered,
// counting the entering frame as the first: 0.25 s is frame 15.
constexpr float Frame = 1.0f / 60;

// Equality lets a test compare the whole list of events at once, and the stream operator makes a
// failure print as "Impact@15" instead of raw bytes.
struct Heard {
  std::string Function;
  std::int64_t Frame;
  friend bool operator==(const Heard&, const Heard&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Heard& h) { return out << h.Function << "@" << h.Frame; }
};

// Notes the events it knows with the frame they arrived in.
class Listener : public Engine::Component, public Engine::AnimationEventReceiver {
 public:
  std::vector<Heard> heard;
  std::vector<std::string> parameters;

  bool OnAnimationEvent(const AnimationEvent& event) override {
    // Returning false tells the animator that nobody took the event, which the test of unheard
    // events depends on. The event is not noted either.
    if (event.FunctionName == "Unknown") return false;
    heard.push_back({event.FunctionName, GetTime().FrameCount()});
    // Empty arguments are dropped, so this list can be shorter than the list of events and the two
    // do not match by index.
    if (!event.StringParameter.empty()) parameters.push_back(event.StringParameter);
    return true;
  }
};

// Builds a transition with exactly one condition and no exit time set. The threshold matters to
// the comparing modes; tests of triggers and bools leave it at 0.
AnimatorTransition When(std::string destination, std::string parameter, AnimatorConditionMode mode,
                        float threshold = 0) {
  AnimatorTransition transition;
  transition.Destination = std::move(destination);
  Engine::AnimatorCondition condition;
  condition.Parameter = std::move(parameter);
  condition.Mode = mode;
  condition.Threshold = threshold;
  transition.Conditions.push_back(condition);
  return transition;
}

// The exit time counts clip lengths, not seconds: 1 means one full pass, which is 30 frames for a
// clip of 0.5 s. With no condition added, time alone decides.
AnimatorTransition AtEnd(std::string destination) {
  AnimatorTransition transition;
  transition.Destination = std::move(destination);
  transition.HasExitTime = true;
  transition.ExitTime = 1;
  return transition;
}

Engine::AnimatorParameter Parameter(std::string name, AnimatorParameterType type, float defaultFloat = 0) {
  Engine::AnimatorParameter parameter;
  parameter.Name = std::move(name);
  parameter.Type = type;
  parameter.DefaultFloat = defaultFloat;
  return parameter;
}

using AnimationTests::At;
using AnimationTests::Clip;

// An empty clip name is allowed and gives a state that plays nothing.
Engine::AnimatorState State(std::string name, std::string clip, std::vector<AnimatorTransition> transitions = {}) {
  Engine::AnimatorState state;
  state.Name = std::move(name);
  state.Clip = std::move(clip);
  state.Transitions = std::move(transitions);
  return state;
}

// The four parameters of a fighting figure plus a level and a jump only walking can use.
AnimatorController FighterController() {
  AnimatorController controller;
  controller.Parameters = {
      Parameter("Attack", AnimatorParameterType::Trigger), Parameter("Jump", AnimatorParameterType::Trigger),
      Parameter("Dead", AnimatorParameterType::Bool), Parameter("Velocity", AnimatorParameterType::Float),
      Parameter("Level", AnimatorParameterType::Int)};
  // Hit has events at both of its ends, 0 and 0.5 s, so the tests also cover the first and the
  // last moment of a clip.
  controller.Clips = {
      Clip("Idle", 1, true),
      Clip("Hit", 0.5f, false, {At(0, "Swing"), At(0.1f, "Whoosh"), At(0.25f, "Impact", "sword"), At(0.5f, "Recover")}),
      Clip("Walk", 1, true, {At(0.5f, "Step")}),
      Clip("Die", 2, false),
      Clip("Cheer", 1, false),
  };
  // The order counts. The first state is the one the animator starts in, since no default is
  // named, and tests change States[1] (Attack), States[2] (Walk) and Clips[2] (Walk) by index.
  controller.States = {
      State("Idle", "Idle", {When("Walk", "Velocity", AnimatorConditionMode::Greater, 0.1f)}),
      State("Attack", "Hit", {AtEnd("Idle")}),
      State("Walk", "Walk",
            {When("Idle", "Velocity", AnimatorConditionMode::Less, 0.1f),
             When("Jump", "Jump", AnimatorConditionMode::If)}),
      State("Jump", "", {AtEnd("Walk")}),
      State("Dead", "Die"),
      State("Celebrate", "Cheer", {AtEnd("Idle")}),
  };
  AnimatorTransition toDead = When("Dead", "Dead", AnimatorConditionMode::If);
  // A bool stays true after the transition, unlike a trigger. If Dead could lead to itself, it
  // would be entered again and again and its time would not get past the start.
  toDead.CanTransitionToSelf = false;
  controller.AnyStateTransitions = {toDead, When("Attack", "Attack", AnimatorConditionMode::If),
                                    When("Celebrate", "Level", AnimatorConditionMode::Equals, 3)};
  return controller;
}

class AnimatorTest : public testing::Test {
 protected:
  AnimatorTest()
      : app(TestSupport::SettingsFor(dir.Path())),
        log(app.GetLogger()),
        object(app.Scenes().CreateGameObject("Fighter")),
        listener(object.AddComponent<Listener>()),
        animator(object.AddComponent<Engine::Animator>()) {
    // Enters the first state at once, so tests can read the current state before any frame has
    // run.
    animator.SetController(FighterController());
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) app.Step(Frame);
  }
  // Drops the frame numbers, for tests where only the events and their order matter.
  std::vector<std::string> Functions() const {
    std::vector<std::string> out;
    for (const Heard& h : listener.heard) out.push_back(h.Function);
    return out;
  }

  // Members are built in this order and destroyed in reverse, and each needs the ones before it:
  // the application takes its settings from the directory, the log listens to the application's
  // logger, and the references point to objects the application made.
  TestSupport::TempDir dir;
  Engine::Application app;
  TestSupport::LogCapture log;
  Engine::GameObject& object;
  Listener& listener;
  Engine::Animator& animator;
};

TEST_F(AnimatorTest, StartsInTheFirstStateWithDefaults) {
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  EXPECT_FALSE(animator.GetTrigger("Attack"));
  EXPECT_FALSE(animator.GetBool("Dead"));
  EXPECT_EQ(animator.GetFloat("Velocity"), 0);
  Frames(3);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  // State time is in seconds and already includes the newest frame: three frames make 0.05.
  EXPECT_NEAR(animator.StateTime(), 3 * Frame, 1e-6);
}

TEST_F(AnimatorTest, ATriggerIsConsumedByOneTransition) {
  animator.SetTrigger("Attack");
  EXPECT_TRUE(animator.GetTrigger("Attack"));
  Frames(1);
  EXPECT_EQ(animator.CurrentStateName(), "Attack");
  EXPECT_FALSE(animator.GetTrigger("Attack"));
  // Two seconds, four times the length of Hit. Had the trigger stayed set, Attack would have been
  // entered again and the four events below would repeat.
  Frames(120);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  EXPECT_EQ(Functions(), (std::vector<std::string>{"Swing", "Whoosh", "Impact", "Recover"}));
}

TEST_F(AnimatorTest, ATriggerNoTransitionTestsStaysSetUntilReset) {
  animator.SetTrigger("Jump");  // only walking can jump
  Frames(10);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  EXPECT_TRUE(animator.GetTrigger("Jump"));
  // Without the reset, the leftover trigger would send the figure into Jump as soon as it walks.
  animator.ResetTrigger("Jump");
  animator.SetFloat("Velocity", 1);
  Frames(10);
  EXPECT_EQ(animator.CurrentStateName(), "Walk");

  animator.SetTrigger("Jump");
  Frames(1);
  EXPECT_EQ(animator.CurrentStateName(), "Jump");
  EXPECT_FALSE(animator.GetTrigger("Jump"));
  // A state without a clip counts as finished, so its exit-time transition fires next frame.
  Frames(1);
  EXPECT_EQ(animator.CurrentStateName(), "Walk");
}

TEST_F(AnimatorTest, ClipEventsFireInTheFrameTheirTimeIsReached) {
  // Set between frames: frame 1 enters Attack and plays its first 1/60 s.
  animator.SetTrigger("Attack");
  Frames(30);
  // 0.1 s * 60 is frame 6, 0.25 s frame 15 and 0.5 s frame 30. Swing sits at time 0 and comes in
  // frame 1, because the entering frame covers the stretch from 0 to 1/60 s.
  EXPECT_EQ(listener.heard, (std::vector<Heard>{{"Swing", 1}, {"Whoosh", 6}, {"Impact", 15}, {"Recover", 30}}));
  EXPECT_EQ(listener.parameters, std::vector<std::string>{"sword"});
  EXPECT_EQ(animator.CurrentStateName(), "Attack");
  // The clip has just reached its end, yet the state is still Attack: the exit is taken in the
  // next frame, so the event at the very end is still heard.
  EXPECT_NEAR(animator.NormalizedTime(), 1.0f, 1e-4f);
  Frames(1);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  // Leaving the state does not fire the last event a second time.
  EXPECT_EQ(listener.heard.size(), 4u);
}

TEST_F(AnimatorTest, ALoopingClipFiresItsEventsOncePerLoop) {
  animator.SetFloat("Velocity", 1);
  Frames(160);
  // Walk lasts 60 frames and has its step at half, so the step comes in frames 30, 90 and 150, and
  // the 160 frames end before a fourth.
  EXPECT_EQ(listener.heard, (std::vector<Heard>{{"Step", 30}, {"Step", 90}, {"Step", 150}}));
  EXPECT_EQ(animator.CurrentStateName(), "Walk");
  // Normalized time goes on counting across loops: about 2.67 here, not 0.67.
  EXPECT_NEAR(animator.NormalizedTime(), 160 * Frame, 1e-4f);
}

struct SpeedCase {
  const char* Name;
  float AnimatorSpeed;
  std::int64_t ImpactFrame;
};

class AnimatorSpeed : public AnimatorTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(AnimatorSpeed, ScalesWhenEventsArrive) {
  animator.SetSpeed(GetParam().AnimatorSpeed);
  animator.SetTrigger("Attack");
  Frames(80);
  const auto impact =
      std::find_if(listener.heard.begin(), listener.heard.end(), [](const Heard& h) { return h.Function == "Impact"; });
  // Must be an assert: the next line reads through the iterator, which is not allowed at the end
  // of the list.
  ASSERT_NE(impact, listener.heard.end());
  EXPECT_EQ(impact->Frame, GetParam().ImpactFrame);
}

// The name of each case becomes part of the test's name, where GoogleTest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Speeds, AnimatorSpeed,
                         testing::Values(SpeedCase{"Normal", 1, 15}, SpeedCase{"Double", 2, 8},
                                         SpeedCase{"Half", 0.5f, 30}),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST_F(AnimatorTest, AStateSpeedParameterMultipliesItsTime) {
  AnimatorController controller = FighterController();
  // The default of 2 is what the test relies on; the parameter is never set afterwards.
  controller.Parameters.push_back(Parameter("WalkSpeed", AnimatorParameterType::Float, 2));
  controller.States[2].SpeedParameter = "WalkSpeed";
  animator.SetController(controller);
  animator.SetFloat("Velocity", 1);
  Frames(1);  // enters Walk
  Frames(15);
  // At double speed each frame covers 2/60 s, so the step at 0.5 s is reached in the 15th frame,
  // counting the one that enters Walk.
  EXPECT_EQ(listener.heard, (std::vector<Heard>{{"Step", 15}}));
}

TEST_F(AnimatorTest, UnscaledTimeIgnoresTheTimeScale) {
  // With a scale of 0 the frames still run and still test transitions, but they add no time to the
  // state.
  app.GetTime().SetTimeScale(0);
  animator.SetTrigger("Attack");
  Frames(30);
  // Entering the state still reaches its time 0; nothing after it.
  EXPECT_EQ(Functions(), std::vector<std::string>{"Swing"});
  animator.SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
  // Fifteen real frames add 0.25 s, just enough for Impact. Swing is not heard again, although the
  // state stood at time 0 for many frames.
  Frames(15);
  EXPECT_EQ(Functions(), (std::vector<std::string>{"Swing", "Whoosh", "Impact"}));
}

// Set is a plain function pointer, so the lambdas in the cases cannot capture anything. State is
// the one expected after two frames.
struct ParameterCase {
  const char* Name;
  void (*Set)(Engine::Animator&);
  const char* State;
};

class AnimatorParameters : public AnimatorTest, public testing::WithParamInterface<ParameterCase> {};

TEST_P(AnimatorParameters, ChooseTheTransition) {
  GetParam().Set(animator);
  Frames(2);
  EXPECT_EQ(animator.CurrentStateName(), GetParam().State);
}

// The case at the threshold pins Greater as strict: 0.1f is not greater than 0.1f, so the figure
// stays in Idle.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorParameters,
    testing::Values(
        ParameterCase{"FloatAboveThreshold", [](Engine::Animator& a) { a.SetFloat("Velocity", 0.5f); }, "Walk"},
        ParameterCase{"FloatBelowThreshold", [](Engine::Animator& a) { a.SetFloat("Velocity", 0.05f); }, "Idle"},
        ParameterCase{"FloatAtThresholdIsNotAbove", [](Engine::Animator& a) { a.SetFloat("Velocity", 0.1f); }, "Idle"},
        ParameterCase{"BoolTrue",
                      [](Engine::Animator& a) {
                        // Both parameters allow a way out of Idle; the transition that holds from
                        // any state has to win in the end.
                        a.SetBool("Dead", true);
                        a.SetFloat("Velocity", 1);
                      },
                      "Dead"},
        ParameterCase{"BoolSetAndClearedAgain",
                      [](Engine::Animator& a) {
                        // Only the value that stands when the frame runs counts; a bool does not
                        // remember that it was true in between.
                        a.SetBool("Dead", true);
                        a.SetBool("Dead", false);
                      },
                      "Idle"},
        ParameterCase{"IntEquals", [](Engine::Animator& a) { a.SetInteger("Level", 3); }, "Celebrate"},
        ParameterCase{"IntOther", [](Engine::Animator& a) { a.SetInteger("Level", 2); }, "Idle"}),
    [](const auto& test) { return std::string(test.param.Name); });

TEST_F(AnimatorTest, AnAnyStateBoolDoesNotRestartItsOwnState) {
  animator.SetBool("Dead", true);
  Frames(200);
  EXPECT_EQ(animator.CurrentStateName(), "Dead");
  // 200 frames are 3.33 s, well past the 2 s of Die. The time of a state goes on after a clip that
  // does not loop has ended, and it would be smaller had the state been entered again.
  EXPECT_NEAR(animator.StateTime(), 200 * Frame, 1e-4);
  EXPECT_GT(animator.NormalizedTime(), 1.0f);
  EXPECT_EQ(animator.CurrentClipLength(), 2.0f);
}

TEST_F(AnimatorTest, OverrideClipsReplaceLengthAndEvents) {
  Engine::AnimatorOverride slash;
  slash.Name = "Sword";
  // "Hit" is the clip to be replaced, not a state. Attack still asks for Hit and gets Slash in its
  // place.
  slash.Clips.push_back({"Hit", Clip("Slash", 1, false, {At(0.75f, "Impact")})});
  animator.SetOverride(slash);
  animator.SetTrigger("Attack");
  Frames(1);
  EXPECT_EQ(animator.CurrentClipName(), "Slash");
  EXPECT_EQ(animator.CurrentClipLength(), 1.0f);
  // Together with the entering frame this makes 60 frames, the full second of Slash. The exit time
  // follows the new length: with Hit the state would have ended after 30.
  Frames(59);
  // 0.75 s * 60 is frame 45. None of Hit's own events are heard, so the override replaces the list
  // rather than adding to it.
  EXPECT_EQ(listener.heard, (std::vector<Heard>{{"Impact", 45}}));
  EXPECT_EQ(animator.CurrentStateName(), "Attack");
  Frames(1);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");

  animator.ClearOverride();
  animator.SetTrigger("Attack");
  Frames(1);
  EXPECT_EQ(animator.CurrentClipName(), "Hit");
  EXPECT_EQ(animator.CurrentClipLength(), 0.5f);
}

TEST_F(AnimatorTest, ApplyingAnOverrideKeepsStateTimeAndParameters) {
  animator.SetFloat("Velocity", 1);
  Frames(10);
  const double time = animator.StateTime();
  Engine::AnimatorOverride jog;
  jog.Clips.push_back({"Walk", Clip("Jog", 0.5f, true, {At(0.4f, "Step")})});
  animator.SetOverride(jog);
  EXPECT_EQ(animator.CurrentStateName(), "Walk");
  // Exact equality is right here, as no frame has run in between. The seconds are kept, not the
  // share of the clip: 10 frames are 1/6 of Walk but 1/3 of the shorter Jog.
  EXPECT_EQ(animator.StateTime(), time);
  EXPECT_EQ(animator.GetFloat("Velocity"), 1.0f);
  // 10 frames in; the jog's step at 0.4 s comes 14 frames later.
  Frames(14);
  EXPECT_EQ(listener.heard, (std::vector<Heard>{{"Step", 24}}));
}

// The condition is met long before the exit time and nothing changes after: the transition
// still fires in the frame its time comes, and the later one with no condition after it.
TEST_F(AnimatorTest, ExitTimeTransitionsFireWhenTheirTimeComesWithNothingChanged) {
  // FramesInAttack is the last frame still spent in Attack; the transition to After must happen in
  // the very next one.
  struct Case {
    const char* Name;
    int Level;
    int FramesInAttack;
    const char* After;
  };
  for (const Case& c : {Case{"condition met", 2, 30, "Walk"}, Case{"condition not met", 1, 60, "Idle"}}) {
    SCOPED_TRACE(c.Name);
    AnimatorController controller = FighterController();
    AnimatorTransition toWalk = AtEnd("Walk");
    // Only the condition is borrowed, so this transition needs both its exit time and a Level of
    // 2.
    toWalk.Conditions = When("Walk", "Level", AnimatorConditionMode::Equals, 2).Conditions;
    AnimatorTransition toIdle = AtEnd("Idle");
    // Two lengths of Hit are 1 s, or 60 frames, although the clip does not loop: normalized time
    // has to run past 1 for this to fire.
    toIdle.ExitTime = 2;
    controller.States[1].Transitions = {toWalk, toIdle};
    // Also puts the animator back into Idle, so the second case does not begin where the first one
    // ended.
    animator.SetController(controller);
    animator.SetInteger("Level", c.Level);
    animator.SetTrigger("Attack");
    Frames(c.FramesInAttack);
    EXPECT_EQ(animator.CurrentStateName(), "Attack");
    Frames(1);
    // Has to be read right after the change: Velocity is 0, so Walk would hand over to Idle soon
    // after.
    EXPECT_EQ(animator.CurrentStateName(), c.After);
  }
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtANormalizedTime) {
  // Takes effect at once, without a frame. Half of Hit's 0.5 s gives the 0.25 s checked below.
  EXPECT_TRUE(animator.Play("Attack", 0.5f));
  EXPECT_EQ(animator.CurrentStateName(), "Attack");
  EXPECT_NEAR(animator.StateTime(), 0.25, 1e-6);
  Frames(1);
  // The event exactly at the start time still fires; the ones before it do not.
  EXPECT_EQ(Functions(), std::vector<std::string>{"Impact"});
  // An unknown state is refused and the current one goes on.
  EXPECT_FALSE(animator.Play("Nowhere"));
  EXPECT_EQ(animator.CurrentStateName(), "Attack");
}

TEST_F(AnimatorTest, EventsPassedInOneAdvanceFireInTimeOrder) {
  AnimatorController controller;
  // The events are listed out of time order, and two share one time; those two must fire in the
  // order they are listed.
  controller.Clips = {Clip("Combo", 1, false, {At(0.3f, "Third"), At(0.1f, "First"), At(0.1f, "Second")})};
  controller.States = {State("Combo", "Combo")};
  animator.SetController(controller);
  // Advances the animator directly by half a second, so that one call passes all three events.
  animator.Advance(0.5f);
  EXPECT_EQ(Functions(), (std::vector<std::string>{"First", "Second", "Third"}));
}

TEST_F(AnimatorTest, EventsAlsoReachTheEventAndUnheardOnesAreReportedOnce) {
  std::vector<std::string> raised;
  animator.OnAnimationEvent.Add([&](const AnimationEvent& event) { raised.push_back(event.FunctionName); });
  animator.SetTrigger("Attack");
  Frames(30);
  EXPECT_EQ(raised, (std::vector<std::string>{"Swing", "Whoosh", "Impact", "Recover"}));

  // With the handler gone, the listener is left to hear the events, and it turns "Unknown" down.
  animator.OnAnimationEvent.Clear();
  AnimatorController controller = FighterController();
  controller.Clips[2].Events = {At(0.5f, "Unknown")};
  animator.SetController(controller);
  animator.SetFloat("Velocity", 1);
  // The step at 0.5 s is passed three times, in frames 30, 90 and 150, yet only one warning is
  // expected.
  Frames(160);
  EXPECT_EQ(log.Warnings(),
            std::vector<std::string>{"Animator of \"Fighter\": animation event \"Unknown\" has no receiver"});
}

TEST_F(AnimatorTest, AHandlerMayReplaceTheControllerMidEvent) {
  // The receiver swaps the controller on the first event; the rest of the old clip's events
  // must not fire and nothing may read the old data after it was replaced.
  animator.OnAnimationEvent.Add([this](const AnimationEvent& event) {
    if (event.FunctionName != "Swing") return;
    AnimatorController calm;
    calm.States = {State("Rest", "")};
    animator.SetController(calm);
    // The clip that held this event has just been replaced; the event handed to the handler must
    // still be readable until it returns.
    EXPECT_EQ(event.FunctionName, "Swing");
  });
  animator.SetTrigger("Attack");
  Frames(30);
  EXPECT_EQ(Functions(), std::vector<std::string>{"Swing"});
  EXPECT_EQ(animator.CurrentStateName(), "Rest");
}

TEST_F(AnimatorTest, WrongParametersAreIgnoredAndReportedOncePerName) {
  animator.SetBool("Nope", true);
  animator.SetBool("Nope", true);
  EXPECT_FALSE(animator.GetBool("Nope"));
  // Reading a parameter as the wrong type gives 0 instead of converting its value.
  EXPECT_EQ(animator.GetFloat("Dead"), 0.0f);
  // Must leave the float alone: a Velocity above 0.1 would have moved the figure to Walk.
  animator.SetTrigger("Velocity");
  Frames(2);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  // One warning for each name, not for each call: the second SetBool and the GetBool of "Nope" add
  // nothing.
  EXPECT_EQ(log.Warnings(),
            (std::vector<std::string>{
                "Animator of \"Fighter\": SetBool of unknown parameter \"Nope\"",
                "Animator of \"Fighter\": GetFloat of parameter \"Dead\", which is a Bool, not a Float",
                "Animator of \"Fighter\": SetTrigger of parameter \"Velocity\", which is a Float, not a Trigger"}));
}

TEST_F(AnimatorTest, BrokenControllersAreReported) {
  AnimatorController controller;
  // Gets a destination but neither a condition nor an exit time, so nothing could ever make it
  // fire.
  AnimatorTransition never;
  never.Destination = "A";
  controller.Parameters = {Parameter("Go", AnimatorParameterType::Trigger)};
  controller.States = {State("A", "Missing", {When("B", "Go", AnimatorConditionMode::If), never}),
                       State("B", "", {When("C", "Stop", AnimatorConditionMode::If)})};
  controller.DefaultState = "Z";
  // The whole controller is checked here, before any frame runs. The unknown default falls back to
  // the first state.
  animator.SetController(controller);
  EXPECT_EQ(animator.CurrentStateName(), "A");
  // The order is part of the check: state by state, a state's own transitions before its clip, and
  // the default state last.
  EXPECT_EQ(log.Warnings(),
            (std::vector<std::string>{
                "Animator of \"Fighter\": the transition from \"A\" to \"A\" has neither conditions nor an exit time "
                "and never fires",
                "Animator of \"Fighter\": state \"A\" plays unknown clip \"Missing\"",
                "Animator of \"Fighter\": a transition from \"B\" leads to unknown state \"C\"",
                "Animator of \"Fighter\": a transition tests unknown parameter \"Stop\"",
                "Animator of \"Fighter\": unknown default state \"Z\""}));
  Frames(5);
  EXPECT_EQ(animator.CurrentStateName(), "A");
}

TEST_F(AnimatorTest, DampedFloatApproachesWithoutOvershoot) {
  float previous = 0;
  for (int i = 0; i < 60; ++i) {
    // Each call moves the value part of the way to 1, by a damping time of 0.125 s and the time
    // passed. No frame is run; the setter alone does the work.
    animator.SetFloat("Velocity", 1, 0.125f, Frame);
    const float now = animator.GetFloat("Velocity");
    EXPECT_GE(now, previous);
    EXPECT_LE(now, 1.0f);
    previous = now;
  }
  // Sixty calls make up one second, eight times the damping time.
  EXPECT_GT(previous, 0.99f);
  // The form without damping jumps straight to the value, so the single step below starts from
  // exactly 0.
  animator.SetFloat("Velocity", 0);
  animator.SetFloat("Velocity", 1, 0.125f, Frame);
  const float firstStep = animator.GetFloat("Velocity");
  EXPECT_GT(firstStep, 0.0f);
  EXPECT_LT(firstStep, 0.2f);
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsState) {
  animator.SetTrigger("Attack");
  // Stops at 0.083 s, after Swing and before Whoosh at 0.1 s.
  Frames(5);
  animator.SetEnabled(false);
  Frames(60);
  EXPECT_EQ(animator.CurrentStateName(), "Attack");
  EXPECT_NEAR(animator.StateTime(), 5 * Frame, 1e-6);
  animator.SetEnabled(true);
  // 5 + 25 frames reach the end of Hit at 0.5 s. The 60 frames spent disabled must neither count
  // nor fire anything.
  Frames(25);
  EXPECT_EQ(Functions(), (std::vector<std::string>{"Swing", "Whoosh", "Impact", "Recover"}));
}

}  // namespace
