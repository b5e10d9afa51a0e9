/*
 * Feeds synthetic mouse, key, quit and resize input through SDL's queue and checks what the
 * showcase scene makes of it. A test finds an element by its path, turns it into a window point,
 * pushes events there and runs Frame, which polls the queue and advances the application by one
 * step. Results are then read from components, transforms or the drawn pixels. Pushing alone
 * changes nothing in the engine, so each check has to follow a poll. Animations move only with
 * Steps, and the step counts are chosen to outlast the durations noted beside them.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "Engine/Input/EventSystem.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/Camera/Camera.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/Toggle.h"
#include "FrontendFixture.h"

namespace {

using Engine::GameObject;
using FrontendTest::Describe;
using FrontendTest::Near;
using FrontendTest::PixelRect;
using FrontendTest::RectOnImage;
using FrontendTest::Showcase;
using FrontendTest::ToPixel;

// The showcase in a window of SDL's dummy video driver, clicked through SDL's event queue as
// a player's mouse would.
class WindowInput : public testing::Test {
 protected:
  // A fatal assertion here keeps the test body from running, so the tests may use the window
  // without checking it again.
  void SetUp() override {
    ASSERT_TRUE(showcase.Ok());
    ASSERT_NE(showcase.Front().GetWindow(), nullptr);
    // Opening a window makes SDL queue events of its own. The pump gathers the pending ones first,
    // because a flush only drops what is already in the queue; without the pair a test could start
    // with input it did not push.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // Window points of an element's centre (the dummy window has one pixel per point).
  SDL_Point Centre(const std::string& path) {
    const PixelRect rect = RectOnImage(showcase.Find(path), showcase.App().GetScreen().Height());
    return {rect.CenterX(), rect.CenterY()};
  }

  // Queues one left-button or motion event for the next poll. The order of calls matters: a press
  // sets the held flag that later motions carry, so down, motion, up reads as a drag, while
  // motion, down, up reads as a click.
  void PushMouse(Uint32 type, SDL_Point at) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.windowID = showcase.Front().GetWindow()->Id();
      event.motion.x = at.x;
      event.motion.y = at.y;
      // In a motion event this field is a mask of the buttons held down, whereas in a button event
      // it says pressed or released.
      event.motion.state = pressed ? SDL_BUTTON_LMASK : 0;
    } else {
      event.button.windowID = showcase.Front().GetWindow()->Id();
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.clicks = 1;
      event.button.x = at.x;
      event.button.y = at.y;
      pressed = type == SDL_MOUSEBUTTONDOWN;
    }
    // SDL returns 1 only when the event was queued, 0 when a filter dropped it and a negative
    // value on an error, so both kinds of loss fail here.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  // Only the keycode is filled in, not the scancode, so the key has to be recognised by its
  // symbol.
  void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = showcase.Front().GetWindow()->Id();
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  // One frame as the game's loop runs it: events, then the step.
  void Frame() {
    showcase.Front().PollEvents();
    showcase.Steps(1);
  }

  // The motion puts the pointer on the target before the press. Press and release go into separate
  // frames, so the engine steps once with the button held, as it would for a real click.
  void Click(SDL_Point at) {
    PushMouse(SDL_MOUSEMOTION, at);
    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    Frame();
    PushMouse(SDL_MOUSEBUTTONUP, at);
    Frame();
  }

  Showcase showcase{Showcase::Target::Window};
  // The left button as last pushed, which can be ahead of what the engine has polled.
  bool pressed = false;
};

TEST_F(WindowInput, AClickOnAButtonRunsItsClickAction) {
  auto* button = showcase.Find("Canvas/Panel/Normal Button").GetComponent<Engine::UI::Button>();
  int clicks = 0;
  // The handler writes to clicks by reference. The counter is declared first and therefore
  // outlives the subscription.
  const auto subscription = Engine::Subscribe(button->onClick, [&clicks] { ++clicks; });
  Click(Centre("Canvas/Panel/Normal Button"));
  EXPECT_EQ(clicks, 1);
  // The UI took the pointer before the world behind it.
  EXPECT_TRUE(showcase.App().GetEventSystem().IsPointerOverUI());
}

TEST_F(WindowInput, PressedButtonsShowTheirPressedColourUntilReleased) {
  GameObject& object = showcase.Find("Canvas/Panel/Normal Button");
  auto* button = object.GetComponent<Engine::UI::Button>();
  const SDL_Point at = Centre("Canvas/Panel/Normal Button");
  const PixelRect rect = RectOnImage(object, showcase.App().GetScreen().Height());
  // Draws the scene anew on each call, so the same point can be compared before, during and after
  // the press.
  const auto sample = [&] { return showcase.Draw().At(rect.Left + 6, rect.CenterY()); };
  // Taken before the pointer moves onto the button, so that neither a hover nor a press tint is in
  // it.
  const Frontend::PixelImage::Pixel normal = sample();

  PushMouse(SDL_MOUSEMOTION, at);
  PushMouse(SDL_MOUSEBUTTONDOWN, at);
  Frame();
  EXPECT_EQ(button->CurrentSelectionState(), Engine::UI::SelectionState::Pressed);
  // The tint fades over the colour block's fade duration, in real time.
  showcase.Steps(12);
  // The image keeps its own colour while it is tinted, and the screen shows the product per
  // channel: a base of 0.8 under a tint of 0.5 gives 0.4, about 102 of 255.
  const Engine::Color base = object.GetComponent<Engine::UI::Image>()->GetColor();
  const Engine::Color press = button->Colors().pressedColor;
  const Engine::Color expected(base.R * press.R, base.G * press.G, base.B * press.B);
  EXPECT_TRUE(Near(sample(), ToPixel(expected), 3)) << Describe(sample()) << " instead of " << Describe(ToPixel(expected));
  // Guards the check above: with a pressed colour near white, the expected colour would equal the
  // normal one and prove no tint at all.
  EXPECT_FALSE(Near(sample(), normal, 10));

  PushMouse(SDL_MOUSEBUTTONUP, at);
  Frame();
  // The pointer still rests on the button, so the check leaves open which state follows the
  // pressed one.
  EXPECT_NE(button->CurrentSelectionState(), Engine::UI::SelectionState::Pressed);
}

TEST_F(WindowInput, PressingAButtonInTheWindowPlaysTheToolkitsPressAnimation) {
  Engine::Transform& place = showcase.Find("Canvas/Panel/Normal Button").GetTransform();
  const SDL_Point at = Centre("Canvas/Panel/Normal Button");
  PushMouse(SDL_MOUSEMOTION, at);
  PushMouse(SDL_MOUSEBUTTONDOWN, at);
  Frame();
  // With the step inside Frame this makes five steps of 1/60 s, about 0.083 s, so the scale has
  // just passed its peak. The check below therefore asks for more than 1.3 and not for the peak
  // itself.
  showcase.Steps(4);  // past the 0.076 s pop to 1.414
  EXPECT_GT(place.LocalScale().x, 1.3f);
  showcase.Steps(8);  // settled on the pressed size
  EXPECT_FLOAT_EQ(place.LocalScale().x, 0.8740321f);
  PushMouse(SDL_MOUSEBUTTONUP, at);
  Frame();
  showcase.Steps(12);  // the 0.2 s release
  // Compared exactly on all three axes: the release has to land on the original size, or repeated
  // presses would slowly change it.
  EXPECT_EQ(place.LocalScale(), glm::vec3(1));
}

TEST_F(WindowInput, ReleasingElsewhereOrOnADisabledButtonRunsNothing) {
  int clicks = 0;
  auto* normal = showcase.Find("Canvas/Panel/Normal Button").GetComponent<Engine::UI::Button>();
  auto* disabled = showcase.Find("Canvas/Panel/Disabled Button").GetComponent<Engine::UI::Button>();
  // Both buttons count into one variable, so a handler run by either of them shows up in the
  // checks below.
  const auto a = Engine::Subscribe(normal->onClick, [&clicks] { ++clicks; });
  const auto b = Engine::Subscribe(disabled->onClick, [&clicks] { ++clicks; });

  Click(Centre("Canvas/Panel/Disabled Button"));
  EXPECT_EQ(clicks, 0);

  // Pressed on the button, dragged off and released over the panel.
  const SDL_Point on = Centre("Canvas/Panel/Normal Button");
  PushMouse(SDL_MOUSEMOTION, on);
  PushMouse(SDL_MOUSEBUTTONDOWN, on);
  Frame();
  // Window y grows downwards, so this point lies 90 pixels below the button's centre.
  const SDL_Point off{on.x, on.y + 90};
  // The move gets a frame of its own with the button still held, so the engine sees the pointer
  // leave before the release arrives.
  PushMouse(SDL_MOUSEMOTION, off);
  Frame();
  PushMouse(SDL_MOUSEBUTTONUP, off);
  Frame();
  EXPECT_EQ(clicks, 0);
}

TEST_F(WindowInput, AClickOnTheSwitchFlipsItAndSlidesTheKnob) {
  auto* toggle = showcase.Find("Canvas/Panel/Music Toggle").GetComponent<Engine::UI::Toggle>();
  const GameObject& track = showcase.Find("Canvas/Panel/Music Toggle/Box");
  const GameObject& knob = showcase.Find("Canvas/Panel/Music Toggle/Box/Check");
  const int height = showcase.App().GetScreen().Height();
  // Read again on each call because the knob moves, while the track's rectangle below is taken
  // once.
  const auto knobCentre = [&] { return RectOnImage(knob, height).CenterX(); };
  const PixelRect trackRect = RectOnImage(track, height);
  ASSERT_TRUE(toggle->IsOn());
  EXPECT_GT(knobCentre(), trackRect.CenterX());  // on: the knob sits right

  Click(Centre("Canvas/Panel/Music Toggle/Box"));
  EXPECT_FALSE(toggle->IsOn());
  showcase.Steps(12);  // past the 0.15 s slide
  EXPECT_LT(knobCentre(), trackRect.CenterX());
  const Frontend::PixelImage::Pixel off = showcase.Draw().At(trackRect.Left + 3, trackRect.CenterY());
  EXPECT_GT(off.R, 150) << Describe(off);  // the track's grey end of its colour range

  // The second click shows that a click flips the switch, and does not merely turn it off.
  Click(Centre("Canvas/Panel/Music Toggle/Box"));
  EXPECT_TRUE(toggle->IsOn());
  showcase.Steps(12);
  EXPECT_GT(knobCentre(), trackRect.CenterX());
}

TEST_F(WindowInput, AClickOnTheSawmillPopsItsTooltip) {
  Engine::Camera* camera = showcase.App().Cameras().Main();
  ASSERT_NE(camera, nullptr);
  const GameObject& sawmill = showcase.Find("World/Sawmill");
  const glm::vec3 screen = camera->WorldToScreenPoint(sawmill.GetTransform().Position() + glm::vec3(0.0f, -0.2f, -1.0f));
  // Screen points count y up from the bottom and SDL counts it down from the top. On a screen 960
  // high, y = 0 becomes row 959.
  const SDL_Point at{static_cast<int>(screen.x), showcase.App().GetScreen().Height() - 1 - static_cast<int>(screen.y)};
  Engine::Transform& tooltip = showcase.Find("Canvas/Panel/Tooltip").GetTransform();
  const auto* label = showcase.Find("Canvas/Panel/Tooltip/Body/Label").GetComponent<Engine::UI::Text>();

  Click(at);
  EXPECT_FALSE(showcase.App().GetEventSystem().IsPointerOverUI());  // the world took it
  EXPECT_EQ(label->GetText(), "Sawmill: 2 workers, 40 wood a minute");
  EXPECT_LT(tooltip.LocalScale().x, 0.5f);  // popping in from nothing
  showcase.Steps(16);                        // past the 0.25 s pop
  EXPECT_FLOAT_EQ(tooltip.LocalScale().x, 1.0f);
  // From the release on that is 1 + 16 + 200 = 217 steps, about 3.62 s, which covers 0.25 s in, 3
  // s shown and 0.25 s out.
  showcase.Steps(60 * 3 + 20);  // its 3 s, then the 0.25 s pop out
  EXPECT_FLOAT_EQ(tooltip.LocalScale().x, 0.0f);
}

TEST_F(WindowInput, KeysReachTheEngineAsKeyCodes) {
  const Engine::InputState& input = showcase.App().GetInput();
  PushKey(SDL_KEYDOWN, SDLK_SPACE);
  Frame();
  EXPECT_TRUE(input.GetKeyDown(Engine::KeyCode::Space));
  EXPECT_TRUE(input.GetKey(Engine::KeyCode::Space));
  // A frame without new events separates the two queries: the key stays held, but its going down
  // is reported for one frame only.
  Frame();
  EXPECT_FALSE(input.GetKeyDown(Engine::KeyCode::Space));
  EXPECT_TRUE(input.GetKey(Engine::KeyCode::Space));
  PushKey(SDL_KEYUP, SDLK_SPACE);
  Frame();
  EXPECT_TRUE(input.GetKeyUp(Engine::KeyCode::Space));
  EXPECT_FALSE(input.GetKey(Engine::KeyCode::Space));
}

TEST_F(WindowInput, ClosingTheWindowAsksTheGameToQuit) {
  EXPECT_FALSE(showcase.App().IsQuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  // Polling alone has to raise the request; no step is run.
  showcase.Front().PollEvents();
  EXPECT_TRUE(showcase.App().IsQuitRequested());
}

TEST_F(WindowInput, AResizedWindowResizesTheScreenAndTheCanvas) {
  SDL_SetWindowSize(showcase.Front().GetWindow()->Handle(), 720, 640);
  Frame();
  const Engine::Screen& screen = showcase.App().GetScreen();
  EXPECT_EQ(screen.Width(), 720);
  EXPECT_EQ(screen.Height(), 640);
  // The canvas keeps the whole 540x960 layout in view: scaled by 640/960.
  const PixelRect panel = RectOnImage(showcase.Find("Canvas/Panel"), screen.Height());
  // The smaller of the two ratios wins: 640/960 makes the 480 high panel 320 pixels, whereas the
  // width's 720/540 would make it 640 and push the layout out of view.
  EXPECT_NEAR(panel.Height(), 480 * 640 / 960, 1);
  const Frontend::PixelImage image = showcase.Draw();
  EXPECT_EQ(image.Width, 720);
  EXPECT_EQ(image.Height, 640);
}

}  // namespace
