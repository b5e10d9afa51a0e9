/*
 * Drives a button view on a toolkit canvas and checks what reaches the button itself: its colour,
 * its interactable flag, its click action, its labels and its visibility. The fixture puts the
 * view on the button's own game object and gives it three colours, so each test starts from the
 * same state. Clicks go in through ClickAt(Centre) rather than by calling the action, so the
 * button's flag decides whether they count.
 */
#include <gtest/gtest.h>

#include "Core/UI/ButtonPlus.h"
#include "Core/UI/ButtonView.h"
#include "Core/UI/ToolkitFixture.h"
#include "Engine/UI/Text.h"

namespace {

using Core::UI::ButtonView;

// The three colours differ from one another, so a view that picks the wrong one fails a plain
// equality check.
const Engine::Color Enabled{0.2f, 0.8f, 0.2f, 1};
const Engine::Color Alternate{0.9f, 0.7f, 0.1f, 1};
const Engine::Color Disabled{0.5f, 0.5f, 0.5f, 1};

class ButtonViewTest : public ToolkitTesting::ToolkitFixture {
 protected:
  ButtonViewTest() {
    button = &MakeControl<Core::UI::ButtonPlus>("Buy");
    view = &button->GetGameObject().AddComponent<ButtonView>();
    view->SetEnableColor(Enabled);
    view->SetEnableAltColor(Alternate);
    view->SetDisableColor(Disabled);
    Step();
  }
  Engine::Color ImageColor() const { return view->GetImage()->GetColor(); }

  // Both point at components held by the button's game object. Once a test has destroyed the view,
  // the view pointer must not be used again, while the button pointer stays good.
  Core::UI::ButtonPlus* button = nullptr;
  ButtonView* view = nullptr;
};

struct Counter {
  int clicks = 0;
  void OnClick() { ++clicks; }
};

TEST_F(ButtonViewTest, ColourAlwaysFollowsButInteractabilityOnlyWhenAsked) {
  struct Case {
    bool isEnable, interactable, isAlt;
    // In each row this is the opposite of isEnable. A flag that is wrongly left alone, or wrongly
    // written, therefore ends with a value other than the expected one.
    bool startsInteractable;
    Engine::Color color;
    bool endsInteractable;
  };
  const Case cases[] = {
      {true, true, false, false, Enabled, true},
      {true, true, true, false, Alternate, true},
      {false, true, false, true, Disabled, false},
      {false, true, true, true, Disabled, false},
      // The look alone: the button keeps its flag either way.
      {false, false, false, true, Disabled, true},
      {true, false, true, false, Alternate, false},
      {true, false, false, false, Enabled, false},
  };
  for (const Case& c : cases) {
    button->SetInteractable(c.startsInteractable);
    view->SetButtonInteractableColor(c.isEnable, c.interactable, c.isAlt);
    EXPECT_EQ(ImageColor(), c.color) << c.isEnable << c.interactable << c.isAlt;
    EXPECT_EQ(button->Interactable(), c.endsInteractable) << c.isEnable << c.interactable << c.isAlt;
  }
}

TEST_F(ButtonViewTest, AGreyedButtonThatStaysInteractableStillClicks) {
  Counter counter;
  view->SetButtonClickAction(&counter, &Counter::OnClick);
  view->SetButtonInteractableColor(false, false, false);
  EXPECT_EQ(ImageColor(), Disabled);
  ClickAt(Centre);
  EXPECT_EQ(counter.clicks, 1);

  // The colour arguments are the same as before; only the middle one changes, and with it the
  // flag. The count stays at 1 because the second click no longer gets through.
  view->SetButtonInteractableColor(false, true, false);
  ClickAt(Centre);
  EXPECT_EQ(counter.clicks, 1) << "now really disabled";
}

TEST_F(ButtonViewTest, TheClickActionIsRemovedByItsIdentityAndWhenTheViewGoes) {
  Counter member;
  int lambdaClicks = 0;
  view->SetButtonClickAction(&member, &Counter::OnClick);
  // A member action is identified by the object and method pair, so no id needs to be kept for it.
  view->RemoveButtonClickAction(&member, &Counter::OnClick);
  EXPECT_FALSE(view->HasButtonClickAction());
  // A lambda can't be named again later, so the returned id is its handle for removal.
  const Engine::ListenerId id = view->SetButtonClickAction([&] { ++lambdaClicks; });
  ClickAt(Centre);
  EXPECT_EQ(member.clicks, 0);
  EXPECT_EQ(lambdaClicks, 1);
  view->RemoveButtonClickAction(id);
  ClickAt(Centre);
  EXPECT_EQ(lambdaClicks, 1);

  view->SetButtonClickAction(&member, &Counter::OnClick);
  Engine::Object::Destroy(view);
  // The step lets the destruction take effect before the click. The button outlives the view, so
  // an action left on it would still raise the count.
  Step();
  ClickAt(Centre);
  EXPECT_EQ(member.clicks, 0) << "the view took its action off the button when it was destroyed";
  EXPECT_EQ(button->onClick.Count(), 0);
}

TEST_F(ButtonViewTest, LabelsAreFilledWhenSetAndTheObjectShowsAndHides) {
  view->SetHeaderLabel("ignored without a label");
  auto& header = MakeElement(button->GetGameObject(), "Header", {100, 20}).GetGameObject().AddComponent<Engine::UI::Text>();
  auto& price = MakeElement(button->GetGameObject(), "Price", {100, 20}).GetGameObject().AddComponent<Engine::UI::Text>();
  view->AssignHeaderLabel(&header);
  view->AssignPriceLabel(&price);
  view->SetHeaderLabel("Upgrade");
  // The markup must arrive in the text unchanged, tag included.
  view->SetPriceLabel("<sprite name=coin> 120");
  EXPECT_EQ(header.GetText(), "Upgrade");
  EXPECT_EQ(price.GetText(), "<sprite name=coin> 120");

  view->SetActive(false);
  EXPECT_FALSE(button->GetGameObject().ActiveSelf());
  view->SetActive(true);
  EXPECT_TRUE(button->GetGameObject().ActiveSelf());
}

}  // namespace
