#pragma once
// Engine screen points (pixels from the bottom-left, y up) to renderer pixels (from the
// top-left, y down). The renderer's output normally is the engine's screen; when the two
// differ (a resize not yet seen by the engine) the output is scaled to fit.

#include <SDL.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Frontend {

struct ScreenMapping {
  glm::vec2 ScreenSize{1.0f};
  glm::vec2 OutputSize{1.0f};

  glm::vec2 Scale() const { return OutputSize / ScreenSize; }
  SDL_FPoint ToOutput(glm::vec2 screen) const {
    const glm::vec2 scale = Scale();
    return {screen.x * scale.x, (ScreenSize.y - screen.y) * scale.y};
  }
  SDL_FPoint ToOutput(glm::vec3 screen) const { return ToOutput(glm::vec2(screen)); }
};

}  // namespace Frontend
