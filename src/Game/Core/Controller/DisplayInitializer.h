#pragma once
// Fixes the display's frame rate when the first scene wakes: phones would otherwise run at
// whatever the platform picks, and the game's timings are tuned for 60 frames a second.

#include "Engine/Object/Component.h"

namespace Game::Core::Controller {

class DisplayInitializer : public Engine::Component {
 public:
  static constexpr int FrameRate = 60;

 protected:
  void Awake() override;
};

}  // namespace Game::Core::Controller
