#include <gtest/gtest.h>

#include "Core/UI/ButtonPlus.h"
#include "Core/UI/ButtonView.h"
#include "Core/UI/ToolkitFixture.h"
#include "Game/Battle/UI/FakeWaves.h"
#include "Game/Battle/UI/StartBattleButton.h"

namespace StartBattleButtonTests {

using Game::Battle::UI::StartBattleButton;

const Engine::Color Enabled{0.9f, 0.4f, 0.2f, 1};
const Engine::Color Disabled{0.5f, 0.5f, 0.5f, 1};

// A start button on the toolkit's canvas, wired to a hand-driven battle before it wakes, as
// the location's scope would inject it.
// The battle outlives the application, so the components' teardown still finds its events.
class StartBattleButtonTest : protected BattleHudTesting::FakeWavesHolder, public ToolkitTesting::ToolkitFixture {
 protected:
  void Make() {
    button = &MakeControl<Core::UI::ButtonPlus>("Start");
    view = &button->GetGameObject().AddComponent<Core::UI::ButtonView>();
    view->SetEnableColor(Enabled);
    view->SetDisableColor(Disabled);
    Engine::GameObject& object = button->GetGameObject();
    object.SetActive(false);
    start = &object.AddComponent<StartBattleButton>();
    start->Construct(&waves, &waves);
    object.SetActive(true);
    Step();
  }
  Engine::Color Colour() const { return view->GetImage()->GetColor(); }

  Core::UI::ButtonPlus* button = nullptr;
  Core::UI::ButtonView* view = nullptr;
  StartBattleButton* start = nullptr;
};

TEST_F(StartBattleButtonTest, WithAutoEnableTheButtonFollowsTheUnitsOnTheGrid) {
  waves.buttonState.SetValue(true);
  Make();
  EXPECT_EQ(Colour(), Enabled);
  EXPECT_TRUE(button->Interactable());

  waves.buttonState.SetValue(false);
  EXPECT_EQ(Colour(), Disabled);
  EXPECT_FALSE(button->Interactable());
  ClickAt(Centre);
  EXPECT_EQ(waves.starts, 0);

  waves.buttonState.SetValue(true);
  EXPECT_EQ(Colour(), Enabled);
  ClickAt(Centre);
  EXPECT_EQ(waves.starts, 1);
}

// The tutorial turns auto-enable off and drives the button itself: state changes then leave
// it alone, and turning auto-enable back on takes effect from the next state change.
TEST_F(StartBattleButtonTest, WithoutAutoEnableTheButtonIsLeftAsOthersSetIt) {
  Make();
  ASSERT_EQ(Colour(), Disabled);
  waves.autoEnable.SetValue(false);
  EXPECT_FALSE(start->AutoEnable());
  view->SetButtonInteractableColor(true, true, false);

  waves.buttonState.SetValue(true);
  waves.buttonState.SetValue(false);
  EXPECT_EQ(Colour(), Enabled);
  EXPECT_TRUE(button->Interactable());
  ClickAt(Centre);
  EXPECT_EQ(waves.starts, 1);

  waves.autoEnable.SetValue(true);
  EXPECT_TRUE(start->AutoEnable());
  EXPECT_EQ(Colour(), Enabled);
  waves.buttonState.SetValue(true);
  waves.buttonState.SetValue(false);
  EXPECT_EQ(Colour(), Disabled);
  EXPECT_FALSE(button->Interactable());
}

TEST_F(StartBattleButtonTest, AutoEnableOffAtCreationKeepsTheAuthoredLook) {
  waves.autoEnable.SetValue(false);
  waves.buttonState.SetValue(true);
  Make();
  // The view never had its colour set: the image keeps the fixture's white.
  EXPECT_EQ(Colour(), Engine::Color::White());
}

TEST_F(StartBattleButtonTest, TheButtonIsShownExactlyWhileNoWaveIsFought) {
  waves.buttonState.SetValue(true);
  Make();
  Engine::GameObject& object = button->GetGameObject();
  EXPECT_TRUE(object.ActiveSelf());
  waves.inProgress.SetValue(true);
  EXPECT_FALSE(object.ActiveSelf());
  ClickAt(Centre);
  EXPECT_EQ(waves.starts, 0);
  waves.inProgress.SetValue(false);
  EXPECT_TRUE(object.ActiveSelf());
  Step();
  ClickAt(Centre);
  EXPECT_EQ(waves.starts, 1);
}

TEST_F(StartBattleButtonTest, ADestroyedButtonNoLongerListens) {
  Make();
  Engine::Object::Destroy(&button->GetGameObject());
  Step();
  waves.inProgress.SetValue(true);
  waves.buttonState.SetValue(true);
  waves.autoEnable.SetValue(false);
  EXPECT_EQ(waves.inProgress.OnChanged().Count(), 0);
  EXPECT_EQ(waves.buttonState.OnChanged().Count(), 0);
  EXPECT_EQ(waves.autoEnable.OnChanged().Count(), 0);
}

}  // namespace StartBattleButtonTests
