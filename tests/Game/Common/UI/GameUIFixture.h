#pragma once
// A headless application with the game's shared UI types registered, a screen-overlay canvas
// and a mouse.

#include <glm/vec2.hpp>

#include "Engine/Audio/SilentAudioBackend.h"
#include "Engine/Input/InputState.h"
#include "Engine/UI/UIFixture.h"
#include "Game/Common/UI/ComponentRegistration.h"

namespace GameUITesting {

class GameUIFixture : public UITesting::UIFixture {
 protected:
  static constexpr glm::vec2 Centre{270, 480};

  GameUIFixture() { Game::Common::UI::RegisterComponents(app.Components()); }

  void ClickAt(glm::vec2 position) {
    app.GetInput().SetMousePosition(position);
    app.GetInput().PressMouseButton(0);
    Step();
    app.GetInput().ReleaseMouseButton(0);
    Step();
  }
  Engine::SilentAudioBackend& Audio() { return dynamic_cast<Engine::SilentAudioBackend&>(app.AudioBackend()); }
};

}  // namespace GameUITesting
