/*
 * Drives buttons and toggles with a simulated mouse and checks which events they raise, and in
 * what order. EventLog turns the events of a watched control into words, and its Take() both
 * returns and clears them, so an expectation covers just what happened since the previous Take().
 * MakeButton builds a watched button, lets it start for a frame and drops what that raised, so a
 * test begins with an empty log. State changes made in code are heard at once, while pointer moves
 * need a frame to take effect.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Core/UI/ButtonPlus.h"
#include "Core/UI/TogglePlus.h"
#include "Core/UI/ToolkitFixture.h"
#include "Engine/UI/CanvasGroup.h"

namespace {

using Core::UI::ButtonPlus;
using Core::UI::ISelectablePlus;
using Core::UI::TogglePlus;
using Engine::UI::SelectionState;
using Strings = std::vector<std::string>;

// Writes down every event of a control in the order they came. Its subscriptions end with
// it, so a control torn down later reports to nobody.
struct EventLog {
  Strings events;
  // Declared after events, so it is destroyed first and no handler is left that could write to a
  // dead vector.
  std::vector<Engine::Subscription> subscriptions;

  // The handlers keep this pointer, so the log must stay at the same address once it watches a
  // control. The words are string literals, so storing the bare pointers is enough.
  void Watch(ISelectablePlus& control) {
    const auto note = [this](const char* what) { return [this, what] { events.push_back(what); }; };
    const auto noteBool = [this](const char* yes, const char* no) {
      return [this, yes, no](bool value) { events.push_back(value ? yes : no); };
    };
    subscriptions.push_back(Engine::Subscribe(control.OnInteractableChanged(), noteBool("interactable", "disabled")));
    subscriptions.push_back(Engine::Subscribe(control.OnPressChanged(), noteBool("press", "release")));
    subscriptions.push_back(Engine::Subscribe(control.OnPressed(), note("pressed")));
    subscriptions.push_back(Engine::Subscribe(control.OnReleased(), note("released")));
    subscriptions.push_back(Engine::Subscribe(control.OnInteractabled(), note("interactabled")));
    subscriptions.push_back(Engine::Subscribe(control.OnNonInteractabled(), note("nonInteractabled")));
    subscriptions.push_back(Engine::Subscribe(control.OnClickNonInteractable(), note("clickNonInteractable")));
  }
  Strings Take() {
    Strings out;
    // Swapping with an empty vector hands over the words and leaves the log empty in one step.
    out.swap(events);
    return out;
  }
};

// Adds a log and a click counter to the toolkit fixture. The counter is not reset by Take(), so it
// runs on through a test.
class SelectablePlusTest : public ToolkitTesting::ToolkitFixture {
 protected:
  // Watches before the first frame, then discards what the start raised. The control keeps its
  // address in the scene, so returning a reference is fine for the length of a test.
  ButtonPlus& MakeButton() {
    auto& button = MakeControl<ButtonPlus>("Button");
    log.Watch(button);
    button.onClick.AddBaseListener([this] { ++clicks; });
    Step();
    log.Take();
    return button;
  }

  // A member of the derived class, so it is destroyed before the base fixture and the controls
  // there.
  EventLog log;
  int clicks = 0;
};

// The control's own forwarding listeners were added first, so they run first.
TEST_F(SelectablePlusTest, TransitionsRaiseOnlyTheStatesThatChanged) {
  ButtonPlus& button = MakeButton();
  EXPECT_EQ(button.OldState(), ButtonPlus::initialOldState) << "enabled, no transition since";
  // The button sits at the canvas centre, so this takes it from Normal to Highlighted.
  MoveTo(Centre);
  Step();
  EXPECT_EQ(log.Take(), (Strings{"interactabled", "interactable", "released", "release"}))
      << "the first transition reports both states";
  EXPECT_EQ(button.OldState(), static_cast<int>(SelectionState::Highlighted));

  // The point (5, 5) is off the button: the state goes to Normal and back to Highlighted, and both
  // count as interactable and not pressed.
  MoveTo({5, 5});
  Step();
  MoveTo(Centre);
  Step();
  EXPECT_EQ(log.Take(), Strings{}) << "Highlighted and Normal change neither press nor interactability";
  PressAt(Centre);
  EXPECT_EQ(log.Take(), (Strings{"pressed", "press"}));
  Release();
  EXPECT_EQ(log.Take(), (Strings{"released", "release"}));
  EXPECT_EQ(clicks, 1);

  // No frame is stepped here: the events are raised inside the call. The press side is silent
  // because the button was already released.
  button.SetInteractable(false);
  EXPECT_EQ(log.Take(), (Strings{"nonInteractabled", "disabled"}));
  button.SetInteractable(true);
  EXPECT_EQ(log.Take(), (Strings{"interactabled", "interactable"}));
  EXPECT_EQ(button.OldState(), static_cast<int>(button.CurrentSelectionState()));
}

// Pressed to Disabled changes both properties in a single transition. Interactability is reported
// first, then the press, although no mouse button was released.
TEST_F(SelectablePlusTest, PressedStraightToDisabledReportsBoth) {
  ButtonPlus& button = MakeButton();
  PressAt(Centre);
  log.Take();
  button.SetInteractable(false);
  EXPECT_EQ(log.Take(), (Strings{"nonInteractabled", "disabled", "released", "release"}));
}

TEST_F(SelectablePlusTest, AfterAnEnableTheNextTransitionReportsBothStates) {
  ButtonPlus& button = MakeButton();
  MoveTo(Centre);
  Step();
  MoveTo({5, 5});
  Step();
  // Switching the component off and on puts OldState back to its initial value, which makes the
  // next transition count as the first one again. Whatever the switching itself raised is dropped
  // by the Take() below.
  button.SetEnabled(false);
  button.SetEnabled(true);
  log.Take();
  EXPECT_EQ(button.OldState(), ButtonPlus::initialOldState);

  // Normal to Highlighted: nothing changed, yet listeners hear both states again.
  MoveTo(Centre);
  Step();
  EXPECT_EQ(log.Take(), (Strings{"interactabled", "interactable", "released", "release"}));
  MoveTo({5, 5});
  Step();
  EXPECT_EQ(log.Take(), Strings{}) << "only the first transition after the enable";
}

TEST_F(SelectablePlusTest, ACanvasGroupThatBlocksInteractionCountsAsDisabled) {
  ButtonPlus& button = MakeButton();
  MoveTo(Centre);
  Step();
  log.Take();
  // The group goes on the canvas object, a parent of the button, and the button's own interactable
  // flag is left alone. The button must notice the change without a frame in between.
  auto& group = canvas.GetGameObject().AddComponent<Engine::UI::CanvasGroup>();
  group.SetInteractable(false);
  EXPECT_EQ(log.Take(), (Strings{"nonInteractabled", "disabled"}));
  ClickAt(Centre);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(log.Take(), Strings{"clickNonInteractable"});
  EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Disabled);
}

TEST_F(SelectablePlusTest, ADisabledButtonReportsTheClickInsteadOfClicking) {
  ButtonPlus& button = MakeButton();
  // Disabling raises events of its own, so the log is emptied before the click.
  button.SetInteractable(false);
  log.Take();
  ClickAt(Centre);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(log.Take(), Strings{"clickNonInteractable"}) << "a disabled control is never pressed";

  // The same button works again: the count goes from 0 to 1, which also shows that the refused
  // click was not saved up.
  button.SetInteractable(true);
  log.Take();
  ClickAt(Centre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log.Take(), (Strings{"pressed", "press", "released", "release"}));
}

TEST_F(SelectablePlusTest, AFailingListenerIsLoggedAndTheTransitionGoesOn) {
  ButtonPlus& button = MakeButton();
  TestSupport::LogCapture capture(app.GetLogger());
  // Added straight to the event, next to the control's own listeners, so the exception is thrown
  // in the middle of the transition.
  button.onInteractableChanged.Add(Engine::Event<bool>::Handler([](bool) { throw std::runtime_error("boom"); }));
  const Engine::Color disabledTint = button.Colors().disabledColor;

  button.SetInteractable(false);
  // The tint is compared only after ten frames, which leaves time for a colour fade to end.
  Step(10);
  const Strings exceptions = capture.Texts(Engine::LogType::Exception);
  // An assertion, because the next line reads the first element.
  ASSERT_EQ(exceptions.size(), 1u);
  EXPECT_NE(exceptions[0].find("boom"), std::string::npos) << exceptions[0];
  EXPECT_EQ(button.OldState(), static_cast<int>(SelectionState::Disabled));
  EXPECT_EQ(button.TargetGraphic()->TintColor(), disabledTint) << "the framework's transition still ran";

  // The capture keeps adding up: one exception from the transition and one from this click make
  // two.
  button.onClickNonInteractable.AddBaseListener([] { throw std::runtime_error("click failed"); });
  ClickAt(Centre);
  EXPECT_EQ(capture.Texts(Engine::LogType::Exception).size(), 2u);
}

TEST_F(SelectablePlusTest, InitialStatesAreRaisedOnStartWhenAsked) {
  struct Case {
    bool invoke;
    bool interactable;
    Strings expected;
  };
  const Case cases[] = {
      {false, true, {}},
      {true, true, {"interactabled", "interactable", "released", "release"}},
      {true, false, {"nonInteractabled", "disabled", "released", "release"}},
  };
  int index = 0;
  for (const Case& c : cases) {
    // Small and away from the centre, with a numbered name because the earlier buttons stay in the
    // scene.
    auto& button = MakeControl<ButtonPlus>("Button" + std::to_string(index++), {10, 10}, {-200, -400});
    // Both settings must be in place before the first frame, as the initial events are raised when
    // the button starts.
    button.SetInvokeEventInitialState(c.invoke);
    button.SetInteractable(c.interactable);
    // Created after SetInteractable, so only events from the start are logged, and scoped to one
    // pass of the loop.
    EventLog started;
    started.Watch(button);
    Step();
    EXPECT_EQ(started.Take(), c.expected) << "invoke " << c.invoke << ", interactable " << c.interactable;
  }
}

TEST_F(SelectablePlusTest, AToggleStartsWithItsValueWhenAsked) {
  auto& toggle = MakeControl<TogglePlus>("Toggle");
  // Set without notifying, so the single "on" below can come only from the start.
  toggle.SetIsOnWithoutNotify(true);
  toggle.SetInvokeEventInitialState(true);
  Strings values;
  toggle.onValueChanged.Add([&](bool on) { values.push_back(on ? "on" : "off"); });
  Step();
  EXPECT_EQ(values, Strings{"on"});
}

TEST_F(SelectablePlusTest, AToggleFlipsOnlyWhileInteractableAndReportsOtherClicks) {
  auto& toggle = MakeControl<TogglePlus>("Toggle");
  // A local log, since MakeButton, which connects the fixture's log, is not used here.
  EventLog events;
  events.Watch(toggle);
  Step();
  // The toggle starts off, so one click turns it on. A second click that got through would turn it
  // off again, which is what the last check would catch.
  ClickAt(Centre);
  EXPECT_TRUE(toggle.IsOn());
  events.Take();

  toggle.SetInteractable(false);
  events.Take();
  ClickAt(Centre);
  EXPECT_TRUE(toggle.IsOn()) << "a disabled toggle keeps its value";
  EXPECT_EQ(events.Take(), Strings{"clickNonInteractable"});
}

}  // namespace
