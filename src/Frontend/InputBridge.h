#pragma once
// Turns SDL events into the engine's input: the mouse is the primary pointer (it stands in
// for a finger, so press, drag and release reach the event system as a touch would), real
// touches become touches, keys become KeyCodes, a resized window resizes the engine's
// Screen, and closing the window asks the application to quit, so the frame loop ends and
// the final save runs.
//
// Window coordinates are points from the top-left; the engine's are pixels of the drawable
// from the bottom-left, so positions are scaled by the window's pixel density and flipped.

#include <SDL.h>
#include <glm/vec2.hpp>

#include "Engine/Input/KeyCode.h"

namespace Engine {
class Application;
}

namespace Frontend {

class Window;

// A window point (points, from the top-left) as engine screen pixels (from the bottom-left).
glm::vec2 WindowToScreen(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 screenSize);
// KeyCode::None for keys the game does not read.
Engine::KeyCode KeyFromSdl(SDL_Keycode key);
// -1 for buttons the engine has no number for.
int MouseButtonFromSdl(Uint8 button);

class InputBridge {
 public:
  // The window decides the scale of pointer positions and the screen size.
  explicit InputBridge(const Window& target) : window(target) {}

  // Sets the engine Screen to the window's drawable size and density.
  void UpdateScreen(Engine::Application& app) const;
  // Applies one event; events of other windows are ignored.
  void Handle(const SDL_Event& event, Engine::Application& app) const;
  // Handles every pending event.
  void Poll(Engine::Application& app) const;

 private:
  glm::vec2 ToScreen(int x, int y, const Engine::Application& app) const;

  const Window& window;
};

}  // namespace Frontend
