/*
 * Feeds mouse, key, touch and text events into an application's InputState and checks what the
 * next frame reports. Fed events stay pending until a frame begins, so the tests feed first, begin
 * a frame, then read. Some call BeginFrame directly; those that need a component's Update or the
 * static Input facade run a whole frame with Step. Down and up edges last one frame, while held
 * state lasts until a release.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Input/Input.h"
#include "Engine/Input/InputState.h"
#include "Engine/UI/UIFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace InputStateTests {

using Engine::InputState;
using Engine::KeyCode;
using Engine::TouchPhase;

// What a component sees of the mouse button in each Update.
struct ButtonSeen {
  // Down and Up are edges and Held is the state at the frame, so a press and release between two
  // frames reads true, false, true.
  bool Down;
  bool Held;
  bool Up;
  // Lets EXPECT_EQ compare the whole recorded vector at once.
  friend bool operator==(const ButtonSeen&, const ButtonSeen&) = default;
};

// Takes one sample per Update, so an index into seen is the number of frames run since the
// component was added.
class ButtonWatcher : public Engine::Component {
 public:
  std::vector<ButtonSeen> seen;

 protected:
  void Update() override {
    const InputState& input = GetApplication().GetInput();
    seen.push_back({input.GetMouseButtonDown(0), input.GetMouseButton(0), input.GetMouseButtonUp(0)});
  }
};

class InputStateTest : public UITesting::UIFixture {};

TEST_F(InputStateTest, EventsFedBeforeAFrameShowInItAndTheirEdgesClearAfter) {
  // Added before the first Step, so the five Steps below give exactly five samples.
  auto& watcher = Make("Watcher").AddComponent<ButtonWatcher>();
  InputState& input = app.GetInput();
  input.PressMouseButton(0);
  Step();  // down
  Step();  // held
  input.ReleaseMouseButton(0);
  Step();  // up
  Step();  // idle
  input.PressMouseButton(0);
  input.ReleaseMouseButton(0);
  Step();  // a click between two frames: down and up together
  const std::vector<ButtonSeen> expected = {
      {true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}, {true, false, true}};
  EXPECT_EQ(watcher.seen, expected);
}

TEST_F(InputStateTest, KeysHaveDownHeldAndUp) {
  InputState& input = app.GetInput();
  input.PressKey(KeyCode::Space);
  input.PressKey(KeyCode::A);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetKey(KeyCode::A));
  EXPECT_FALSE(input.GetKey(KeyCode::Escape));
  EXPECT_TRUE(input.AnyKeyDown());
  input.ReleaseKey(KeyCode::Space);
  input.PressKey(KeyCode::A);  // already held: no second down
  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyDown(KeyCode::A));
  EXPECT_TRUE(input.GetKey(KeyCode::A));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(input.GetKey(KeyCode::Space));
  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(input.AnyKeyDown());
  EXPECT_TRUE(input.AnyKey());
  // Like a single release, this shows only once the next frame begins. A is the one key still
  // held, so it gets the up edge.
  input.ReleaseAll();
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyUp(KeyCode::A));
  EXPECT_FALSE(input.AnyKey());
}

TEST_F(InputStateTest, TouchesGoThroughTheirPhases) {
  InputState& input = app.GetInput();
  input.BeginTouch(7, {100, 200});
  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).FingerId, 7);
  EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Began);

  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Stationary);

  // Two moves before one frame merge into one: from (100, 200) to (115, 190) the delta is (15,
  // -10), not just the last move's (5, -10).
  input.MoveTouch(7, {110, 200});
  input.MoveTouch(7, {115, 190});
  // The newer touch is listed after the older one, so index 0 is still finger 7.
  input.BeginTouch(3, {10, 10});
  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).DeltaPosition, glm::vec2(15, -10));
  EXPECT_EQ(input.GetTouch(0).Position, glm::vec2(115, 190));
  EXPECT_EQ(input.GetTouch(1).Phase, TouchPhase::Began);

  input.EndTouch(7, {115, 190});
  input.CancelTouch(3);
  // Finished touches stay listed for this one frame so that readers can see how they ended; the
  // following BeginFrame drops them.
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(1).Phase, TouchPhase::Canceled);
  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 0);
  EXPECT_EQ(input.GetTouch(0).FingerId, 0) << "out of range reads as no touch";
}

// Began wins over Moved in a touch's first frame, so readers don't miss the start, while the
// position is already the latest one.
TEST_F(InputStateTest, ATouchMovedBeforeItsFirstFrameStillBegins) {
  InputState& input = app.GetInput();
  input.BeginTouch(1, {0, 0});
  input.MoveTouch(1, {5, 5});
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).Position, glm::vec2(5, 5));
}

// The facade's functions take no application, so the values set on the fixture's app must reach
// them through the current one.
TEST_F(InputStateTest, TheFacadeReadsTheCurrentApplication) {
  app.GetInput().SetMousePosition({12, 34});
  app.GetInput().SetAcceleration({0, -1, 0});
  app.GetInput().PressMouseButton(1);
  Step();
  EXPECT_EQ(Engine::Input::MousePosition(), glm::vec2(12, 34));
  EXPECT_EQ(Engine::Input::Acceleration(), glm::vec3(0, -1, 0));
  EXPECT_TRUE(Engine::Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Engine::Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Engine::Input::GetMouseButton(7)) << "unknown buttons read as up";
}

}  // namespace

namespace InputStateTests {

// Typed text shows for one frame, in the order typed, and a paste beyond the frame's room is
// cut before a character, never inside one.
TEST_F(InputStateTest, TypedTextShowsForOneFrameAndIsCutAtACharacter) {
  InputState& input = app.GetInput();
  input.AddText("sn");
  // A hex escape runs on for as long as hex digits follow; p is not one, so it can share the
  // literal with the two bytes before it.
  input.AddText("\xC3\xA9p");  // é then p
  EXPECT_EQ(input.InputString(), "") << "fed text waits for the next frame";
  Step();
  EXPECT_EQ(input.InputString(), "sn\xC3\xA9p");
  EXPECT_EQ(Engine::Input::InputString(), "sn\xC3\xA9p");
  Step();
  EXPECT_EQ(input.InputString(), "");

  // Leaves one byte of room. The two-byte character is dropped whole, but the frame is not closed
  // to later text: b still fits and fills the last byte.
  input.AddText(std::string(InputState::MaxTypedText - 1, 'a'));
  input.AddText("\xC3\xA9");  // two bytes, one byte of room
  input.AddText("b");
  Step();
  EXPECT_EQ(input.InputString(), std::string(InputState::MaxTypedText - 1, 'a') + "b");
}

}  // namespace InputStateTests
