/*
 * Drives buttons and toggles with simulated mouse input and checks their selection state, tint,
 * clicks and events. The fixture owns one canvas, and its helpers place controls on it, move and
 * press the mouse, and run frames. Input is set first and a frame is run after it, so that the
 * event system can act on it; colour checks wait longer, until the fade is over. Some calls, such
 * as SetInteractable() or SetIsOn(), are checked without running a frame, because their effect on
 * the state has to be immediate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Input/EventSystem.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/ToggleGroup.h"
#include "Engine/UI/UIFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace SelectableTests {

using Engine::UI::Button;
using Engine::UI::ColorBlock;
using Engine::UI::SelectionState;
using Engine::UI::Toggle;

// The middle of the 540 x 960 screen, where a control made with no offset is centred.
constexpr glm::vec2 Centre{270, 480};

// Notes every transition, as controls that hook their own effects there see them.
class StateProbe : public Button {
 public:
  // In the order the transitions ran, with repeats kept. Tests clear it to look at one stretch of
  // input by itself.
  std::vector<SelectionState> states;

 protected:
  // Notes the state before passing it on. The call to the base keeps the probe behaving like an
  // ordinary button, tint included.
  void DoStateTransition(SelectionState state, bool instant) override {
    states.push_back(state);
    Button::DoStateTransition(state, instant);
  }
};

class SelectableTest : public UITesting::UIFixture {
 protected:
  // The reference member has to be bound here. The UIFixture base is constructed first, so
  // MakeCanvas() can already be used.
  SelectableTest() : canvas(MakeCanvas("Canvas")) {}

  // Puts the control on the same object as a 100 x 100 image, which is what the pointer hits. The
  // control is expected to take that image as its target graphic by itself, since TintOf() reads
  // it and no test assigns it.
  template <class T>
  T& MakeControl(const std::string& name, glm::vec2 position = glm::vec2(0.0f)) {
    auto& image = MakeImage(canvas.GetGameObject(), name, {100, 100}, position);
    return image.GetGameObject().AddComponent<T>();
  }
  // Position and button can change together before one frame: moving and then releasing counts as
  // a release at the new position.
  void MoveTo(glm::vec2 position) { app.GetInput().SetMousePosition(position); }
  void Press() { app.GetInput().PressMouseButton(0); }
  void Release() { app.GetInput().ReleaseMouseButton(0); }
  // Frames enough for any colour fade (0.1 s) to finish.
  void Settle() { Step(10); }
  // Reads the tint the control lays over its graphic, which is separate from the graphic's own
  // colour.
  Engine::Color TintOf(const Engine::UI::Selectable& control) const {
    return control.TargetGraphic()->TintColor();
  }

  Engine::UI::Canvas& canvas;
};

TEST_F(SelectableTest, StatesShowTheirColoursAfterTheFade) {
  auto& button = MakeControl<Button>("Button");
  // Each state gets a colour of its own, so the tint alone tells which state is showing.
  ColorBlock colors;
  colors.normalColor = {1, 1, 1, 1};
  colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
  colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
  colors.selectedColor = {0.8f, 0.8f, 1, 1};
  colors.disabledColor = {0.3f, 0.3f, 0.3f, 0.5f};
  colors.fadeDuration = 0.1f;
  button.SetColors(colors);
  Settle();
  EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Normal);
  EXPECT_EQ(TintOf(button), colors.normalColor);

  MoveTo(Centre);
  // One frame is enough to change the state but not to finish the 0.1 s fade, so the state is
  // already Highlighted while the tint is still on its way.
  Step();
  EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Highlighted);
  EXPECT_NE(TintOf(button), colors.highlightedColor) << "fading, not there yet";
  Settle();
  EXPECT_EQ(TintOf(button), colors.highlightedColor);

  Press();
  Settle();
  EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Pressed);
  EXPECT_EQ(TintOf(button), colors.pressedColor);

  // The pointer is still over the button, so Selected has to win over Highlighted.
  Release();
  Settle();
  EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Selected) << "a press selects it";
  EXPECT_EQ(TintOf(button), colors.selectedColor);

  button.SetInteractable(false);
  Settle();
  EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Disabled);
  EXPECT_EQ(TintOf(button), colors.disabledColor);
  EXPECT_EQ(app.GetEventSystem().CurrentSelectedGameObject(), nullptr) << "a disabled control lets go of the selection";

  // The selection was dropped while the button was disabled and isn't given back. With the pointer
  // moved off as well, only Normal is left.
  button.SetInteractable(true);
  MoveTo({5, 5});
  Settle();
  EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Normal);
  EXPECT_EQ(TintOf(button), colors.normalColor);
  EXPECT_EQ(button.TargetGraphic()->GetColor(), Engine::Color::White()) << "the tint leaves the colour alone";
}

TEST_F(SelectableTest, PressingElsewhereDeselects) {
  // The buttons are 100 wide and centred at x = 120 and x = 420, so they don't overlap and a press
  // hits one at most.
  auto& first = MakeControl<Button>("First", {-150, 0});
  auto& second = MakeControl<Button>("Second", {150, 0});
  MoveTo(Centre + glm::vec2(-150, 0));
  Press();
  Step();
  Release();
  Step();
  EXPECT_TRUE(first.HasSelection());
  MoveTo(Centre + glm::vec2(150, 0));
  Press();
  Step();
  // Checked while the mouse button is still down: the selection moves on the press, not on the
  // release.
  EXPECT_FALSE(first.HasSelection());
  EXPECT_TRUE(second.HasSelection());
  Release();
  MoveTo({5, 5});
  Press();
  Step();
  EXPECT_FALSE(second.HasSelection()) << "pressing empty space deselects";
}

TEST_F(SelectableTest, ACanvasGroupMakesTheControlsBelowItDisabled) {
  auto& panel = MakeElement(canvas.GetGameObject(), "Panel", {400, 400});
  auto& group = panel.GetGameObject().AddComponent<Engine::UI::CanvasGroup>();
  auto& image = MakeImage(panel.GetGameObject(), "Button", {100, 100});
  auto& button = image.GetGameObject().AddComponent<Button>();
  int clicks = 0;
  button.onClick.Add([&clicks] { ++clicks; });

  group.SetInteractable(false);
  // No frame has run since the group changed, so the control must reflect the group when asked.
  EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Disabled);
  EXPECT_TRUE(button.Interactable()) << "its own flag is untouched";
  MoveTo(Centre);
  Press();
  Step();
  Release();
  Step();
  EXPECT_EQ(clicks, 0);

  group.SetInteractable(true);
  // Only rules out Disabled, as the pointer still rests on the button and its exact state isn't
  // the point here.
  EXPECT_NE(button.CurrentSelectionState(), SelectionState::Disabled);
  Press();
  Step();
  Release();
  Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(SelectableTest, EveryEventRunsATransitionAndEnablingRunsOneAtOnce) {
  auto& probe = MakeControl<StateProbe>("Probe");
  EXPECT_EQ(probe.states, (std::vector<SelectionState>{SelectionState::Normal})) << "from OnEnable";
  // Drops the entry from enabling, so the list below holds only what the pointer caused.
  probe.states.clear();
  MoveTo(Centre);
  Step();
  Press();
  Step();
  Release();
  Step();
  // Three frames give four entries, because the press alone causes two: selecting the button runs
  // a transition before the pressed state does.
  EXPECT_EQ(probe.states, (std::vector<SelectionState>{SelectionState::Highlighted, SelectionState::Selected,
                                                       SelectionState::Pressed, SelectionState::Selected}))
      << "enter, the press selects, then it is down, then up";
  probe.states.clear();
  // Deactivating runs one transition back to Normal at once, without a frame, and gives up the
  // selection, even though the pointer is still over the control.
  probe.GetGameObject().SetActive(false);
  EXPECT_EQ(probe.states, (std::vector<SelectionState>{SelectionState::Normal}));
  EXPECT_FALSE(probe.HasSelection());
}

TEST_F(SelectableTest, AButtonClicksOnlyWhenReleasedOverIt) {
  auto& button = MakeControl<Button>("Button");
  int clicks = 0;
  button.onClick.Add([&clicks] { ++clicks; });

  MoveTo(Centre);
  Press();
  Step();
  // 200 pixels up is well outside the button, which reaches 50 from its centre.
  MoveTo(Centre + glm::vec2(0, 200));
  Release();
  Step();
  EXPECT_EQ(clicks, 0) << "released off the button";

  MoveTo(Centre);
  Press();
  Step();
  Release();
  Step();
  EXPECT_EQ(clicks, 1);

  button.SetInteractable(false);
  Press();
  Step();
  Release();
  Step();
  // This is the button's own Press(), which clicks without the pointer, not the fixture's mouse
  // helper. It obeys the interactable flag as well.
  button.Press();
  EXPECT_EQ(clicks, 1) << "not interactable";

  button.SetInteractable(true);
  // Raises the click directly, with no frame in between, taking the count from 1 to 2.
  button.Press();
  EXPECT_EQ(clicks, 2);
}

TEST_F(SelectableTest, ATogglesClickFlipsItAndRaisesTheNewValue) {
  auto& toggle = MakeControl<Toggle>("Toggle");
  // The check mark covers the middle of the toggle, right where the mouse presses, so the click
  // has to reach the toggle through its child.
  auto& check = MakeImage(toggle.GetGameObject(), "Check", {40, 40});
  toggle.SetCheckGraphic(&check);
  std::vector<bool> values;
  toggle.onValueChanged.Add([&values](bool on) { values.push_back(on); });
  EXPECT_EQ(check.TintColor().A, 0.0f) << "off: the check mark is hidden";

  MoveTo(Centre);
  Press();
  Step();
  Release();
  Step();
  EXPECT_TRUE(toggle.IsOn());
  Settle();
  EXPECT_EQ(check.TintColor().A, 1.0f);

  // Only the last of these three calls raises an event: the first is silent by design, and the
  // second changes nothing because the toggle is already off. Together with the click that makes
  // two entries, both true.
  toggle.SetIsOnWithoutNotify(false);
  toggle.SetIsOn(false);
  toggle.SetIsOn(true);
  EXPECT_EQ(values, (std::vector<bool>{true, true}));

  toggle.SetInteractable(false);
  Press();
  Step();
  Release();
  Step();
  EXPECT_TRUE(toggle.IsOn()) << "not interactable";
}

TEST_F(SelectableTest, TogglesInAGroupAreExclusive) {
  auto& group = canvas.GetGameObject().AddComponent<Engine::UI::ToggleGroup>();
  auto& a = MakeControl<Toggle>("A", {-200, 0});
  auto& b = MakeControl<Toggle>("B", {0, 0});
  auto& c = MakeControl<Toggle>("C", {200, 0});
  std::vector<std::string> events;
  for (auto* toggle : {&a, &b, &c}) {
    toggle->SetGroup(&group);
    // The name is copied into the handler, since this variable ends with each turn of the loop.
    const std::string name = toggle->GetName();
    toggle->onValueChanged.Add([&events, name](bool on) { events.push_back(name + (on ? " on" : " off")); });
  }
  a.SetIsOn(true);
  b.SetIsOn(true);
  EXPECT_FALSE(a.IsOn());
  EXPECT_TRUE(b.IsOn());
  // The toggle that gives way reports before the one that takes over.
  EXPECT_EQ(events, (std::vector<std::string>{"A on", "A off", "B on"}));

  events.clear();
  // The group doesn't allow switching off yet, so this is refused, and without an event, as
  // nothing changed.
  b.SetIsOn(false);
  EXPECT_TRUE(b.IsOn()) << "the last one on stays on";
  EXPECT_TRUE(events.empty());

  group.SetAllowSwitchOff(true);
  b.SetIsOn(false);
  EXPECT_FALSE(group.AnyTogglesOn());

  // Once inactive, c no longer counts as a member: switching a on leaves it on, and only a and b
  // remain in the group.
  c.SetIsOn(true);
  c.GetGameObject().SetActive(false);
  a.SetIsOn(true);
  EXPECT_TRUE(c.IsOn()) << "a disabled toggle has left the group";
  EXPECT_EQ(group.Toggles().size(), 2u);
}

}  // namespace
