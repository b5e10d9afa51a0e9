/*
 * Poll drains SDL's queue and Handle turns events into calls on the application's input, its
 * screen or its quit request. Pointer positions are scaled by the Screen size that UpdateScreen
 * last stored, so UpdateScreen has to run before the first pointer event and again after a resize.
 * Mouse, wheel, text and window events are checked against the window's id; key and finger events
 * are not. The bridge holds just a reference to the window, which must outlive it.
 */
#include "Frontend/InputBridge.h"

#include <algorithm>

#include "Engine/Application.h"
#include "Frontend/Window.h"

namespace Frontend {

glm::vec2 WindowToScreen(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 screenSize) {
  // A window without width or height gets scale 1 instead of a division by zero. For an 800x600
  // window and a 1600x1200 screen both scales are 2, and point (0, 0) becomes (1, 1199).
  const float sx = windowSize.x > 0 ? static_cast<float>(screenSize.x) / static_cast<float>(windowSize.x) : 1.0f;
  const float sy = windowSize.y > 0 ? static_cast<float>(screenSize.y) / static_cast<float>(windowSize.y) : 1.0f;
  // Pixel centres: the top-left point (0, 0) is the pixel whose centre is half a pixel in.
  return {(windowPoint.x + 0.5f) * sx, static_cast<float>(screenSize.y) - (windowPoint.y + 0.5f) * sy};
}

Engine::KeyCode KeyFromSdl(SDL_Keycode key) {
  using Engine::KeyCode;
  // The three range checks rely on KeyCode's letters, digits and function keys being consecutive,
  // as SDL's are: SDLK_c is SDLK_a + 2 and gives A + 2.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN:
    // Both Enter keys share one code, so letting go of either sends a release of Return.
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
  }
}

int MouseButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

void InputBridge::UpdateScreen(Engine::Application& app) const {
  const glm::ivec2 pixels = window.OutputSize();
  const glm::ivec2 points = window.Size();
  Engine::Screen& screen = app.GetScreen();
  screen.SetSize(pixels.x, pixels.y);
  // A HiDPI window has more pixels per point; a finger's travel in pixels grows with it.
  const float density = points.x > 0 ? static_cast<float>(pixels.x) / static_cast<float>(points.x) : 1.0f;
  // A drawable smaller than the window keeps the reference DPI, while 1600 pixels across 800
  // points double it.
  screen.SetDpi(Engine::Screen::ReferenceDpi * std::max(1.0f, density));
}

glm::vec2 InputBridge::ToScreen(int x, int y, const Engine::Application& app) const {
  const Engine::Screen& screen = app.GetScreen();
  return WindowToScreen(glm::vec2(static_cast<float>(x), static_cast<float>(y)), window.Size(),
                        glm::ivec2(screen.Width(), screen.Height()));
}

void InputBridge::Handle(const SDL_Event& event, Engine::Application& app) const {
  Engine::InputState& input = app.GetInput();
  switch (event.type) {
    case SDL_QUIT:
      app.Quit();
      return;
    case SDL_WINDOWEVENT:
      if (event.window.windowID != window.Id()) return;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        // One resize can raise both events; the second run just sets the same values again.
        case SDL_WINDOWEVENT_RESIZED:
          UpdateScreen(app);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Releases made while another window has the focus may not arrive here, so held input is
          // let go now rather than sticking.
          input.ReleaseAll();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          app.Quit();
          break;
        default:
          break;
      }
      return;
    case SDL_MOUSEMOTION:
      // SDL can also report a touch as a made-up mouse. Those events are skipped, because the
      // finger cases below already deliver the touch and it would count twice.
      if (event.motion.which == SDL_TOUCH_MOUSEID || event.motion.windowID != window.Id()) return;
      input.SetMousePosition(ToScreen(event.motion.x, event.motion.y, app));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.windowID != window.Id()) return;
      // The position goes in before the button, so the press or release acts where it happened
      // even if no motion event came first.
      input.SetMousePosition(ToScreen(event.button.x, event.button.y, app));
      const int button = MouseButtonFromSdl(event.button.button);
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        input.PressMouseButton(button);
      } else {
        input.ReleaseMouseButton(button);
      }
      return;
    }
    case SDL_MOUSEWHEEL:
      if (event.wheel.windowID != window.Id()) return;
      input.AddMouseScroll(glm::vec2(event.wheel.preciseX, event.wheel.preciseY));
      return;
    case SDL_KEYDOWN:
      // Auto-repeat is dropped, so holding a key down gives one press.
      if (event.key.repeat == 0) input.PressKey(KeyFromSdl(event.key.keysym.sym));
      return;
    case SDL_KEYUP:
      input.ReleaseKey(KeyFromSdl(event.key.keysym.sym));
      return;
    case SDL_TEXTINPUT:
      if (event.text.windowID != window.Id()) return;
      input.AddText(event.text.text);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window, from the top-left.
      const Engine::Screen& screen = app.GetScreen();
      // Fractions scale straight to pixels and y is flipped: 0.25 from the top of a 1000 pixel
      // high screen is 750 from the bottom.
      const glm::vec2 at(event.tfinger.x * static_cast<float>(screen.Width()),
                         (1.0f - event.tfinger.y) * static_cast<float>(screen.Height()));
      const int finger = static_cast<int>(event.tfinger.fingerId);
      if (event.type == SDL_FINGERDOWN) input.BeginTouch(finger, at);
      if (event.type == SDL_FINGERMOTION) input.MoveTouch(finger, at);
      if (event.type == SDL_FINGERUP) input.EndTouch(finger, at);
      return;
    }
    default:
      return;
  }
}

void InputBridge::Poll(Engine::Application& app) const {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Handle(event, app);
}

}  // namespace Frontend
