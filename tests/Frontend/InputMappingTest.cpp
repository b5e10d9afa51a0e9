/*
 * Pins down, in tables of expected values, how window input is translated for the engine: mouse
 * points become screen pixels, SDL key codes become engine key codes, and SDL buttons become
 * engine button numbers. The conversions are called directly with plain values, so no window, SDL
 * start-up or event queue is involved.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Frontend/InputBridge.h"

namespace {

using Engine::KeyCode;

TEST(InputMapping, WindowPointsBecomeScreenPixelsFromTheBottomLeft) {
  struct Case {
    glm::vec2 Window;
    glm::ivec2 WindowSize;
    glm::ivec2 ScreenSize;
    glm::vec2 Screen;
  };
  const std::vector<Case> cases = {
      // One pixel per point: the top-left pixel is the top row's first, y flipped.
      {{0, 0}, {540, 960}, {540, 960}, {0.5f, 959.5f}},
      {{539, 959}, {540, 960}, {540, 960}, {539.5f, 0.5f}},
      {{270, 480}, {540, 960}, {540, 960}, {270.5f, 479.5f}},
      // HiDPI: twice the pixels in each direction.
      {{0, 0}, {540, 960}, {1080, 1920}, {1.0f, 1919.0f}},
      {{100, 200}, {540, 960}, {1080, 1920}, {201.0f, 1519.0f}},
  };
  for (const Case& c : cases) {
    // The expected values are pixel centres: half a point is added before scaling, and y is then
    // taken from the screen height. For (100, 200) at twice the pixels, x is 100.5 * 2 = 201 and y
    // is 1920 - 200.5 * 2 = 1519.
    const glm::vec2 screen = Frontend::WindowToScreen(c.Window, c.WindowSize, c.ScreenSize);
    EXPECT_FLOAT_EQ(screen.x, c.Screen.x) << c.Window.x << "," << c.Window.y;
    EXPECT_FLOAT_EQ(screen.y, c.Screen.y) << c.Window.x << "," << c.Window.y;
  }
}

TEST(InputMapping, KeysMapToTheEnginesKeyCodes) {
  // Two SDL keys may share one engine code, as Return and keypad Enter do. Caps Lock and F13 must
  // come back as None.
  const std::vector<std::pair<SDL_Keycode, KeyCode>> cases = {
      {SDLK_SPACE, KeyCode::Space},       {SDLK_RETURN, KeyCode::Return},     {SDLK_KP_ENTER, KeyCode::Return},
      {SDLK_ESCAPE, KeyCode::Escape},     {SDLK_BACKQUOTE, KeyCode::BackQuote}, {SDLK_a, KeyCode::A},
      {SDLK_z, KeyCode::Z},               {SDLK_0, KeyCode::Alpha0},          {SDLK_9, KeyCode::Alpha9},
      {SDLK_F1, KeyCode::F1},             {SDLK_F12, KeyCode::F12},           {SDLK_LEFT, KeyCode::LeftArrow},
      {SDLK_RSHIFT, KeyCode::RightShift}, {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_CAPSLOCK, KeyCode::None},
      {SDLK_F13, KeyCode::None},
  };
  for (const auto& [sdl, engine] : cases) EXPECT_EQ(Frontend::KeyFromSdl(sdl), engine) << SDL_GetKeyName(sdl);
}

TEST(InputMapping, MouseButtonsMapToTheEnginesNumbers) {
  // Not a plain shift by one: SDL counts left 1, middle 2, right 3, while the engine has right
  // before middle. The extra button gives -1.
  EXPECT_EQ(Frontend::MouseButtonFromSdl(SDL_BUTTON_LEFT), 0);
  EXPECT_EQ(Frontend::MouseButtonFromSdl(SDL_BUTTON_RIGHT), 1);
  EXPECT_EQ(Frontend::MouseButtonFromSdl(SDL_BUTTON_MIDDLE), 2);
  EXPECT_EQ(Frontend::MouseButtonFromSdl(SDL_BUTTON_X1), -1);
}

}  // namespace
