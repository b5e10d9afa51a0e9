/*
 * Turns an action into one input step per call, with the frame counter choosing press, move,
 * release or the closing quiet frame.
 */
#include "Game/Autoplay/PointerDriver.h"

namespace Game::Autoplay {

void PointerDriver::Begin(const BotAction& action) {
  current = action;
  frame = 0;
}

void PointerDriver::BeforeFrame() {
  if (!current) return;
  const BotAction& action = *current;
  const bool tap = action.Type == BotAction::Kind::Tap;
  // A tap releases on frame 1 and skips the moves; a drag moves on frames 1 to 8, reaching To at 8
  // / 8, and releases on 9.
  const int releaseFrame = tap ? 1 : MoveFrames + 1;
  if (frame == 0) {
    input.SetMousePosition(action.From);
    input.PressMouseButton(0);
  } else if (frame < releaseFrame) {
    const float t = static_cast<float>(frame) / static_cast<float>(MoveFrames);
    input.SetMousePosition(action.From + (action.To - action.From) * t);
  } else if (frame == releaseFrame) {
    input.SetMousePosition(action.To);
    input.ReleaseMouseButton(0);
  } else {
    // One quiet frame after the release, so the click lands before the next look.
    current.reset();
    return;
  }
  ++frame;
}

}  // namespace Game::Autoplay
