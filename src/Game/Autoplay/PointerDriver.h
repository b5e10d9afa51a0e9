#pragma once
// PointerDriver: plays one BotAction on the engine's input, frame by frame, as a finger
// would: a tap is a press and a release at one point; a drag or a pan presses, moves through
// MoveFrames points (well past the drag threshold) and releases at the end. Everything after
// that is the event system's work: the bot reaches the game only through it.

#include <optional>

#include "Engine/Input/InputState.h"
#include "Game/Autoplay/BotAction.h"

namespace Game::Autoplay {

class PointerDriver {
 public:
  static constexpr int MoveFrames = 8;

  explicit PointerDriver(Engine::InputState& target) : input(target) {}

  bool Busy() const { return current.has_value(); }
  void Begin(const BotAction& action);
  // Feeds the next frame's part of the action; call before every frame while Busy.
  void BeforeFrame();

 private:
  Engine::InputState& input;
  std::optional<BotAction> current;
  int frame = 0;
};

}  // namespace Game::Autoplay
