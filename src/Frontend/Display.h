#pragma once
// The front end of one application: SDL, the font, a render target (a window, or an
// offscreen surface for screenshots without a display), the renderer and, for a window, the
// input. While it lives the application's canvases measure text with the real font.
//
//   std::string error;
//   auto display = Frontend::Display::OpenWindow(app, {}, error);
//   while (!app.IsQuitRequested()) { display->PollEvents(); app.Step(dt); display->Draw(); display->Present(); }

#include <filesystem>
#include <memory>
#include <string>

#include "Frontend/FontLibrary.h"
#include "Frontend/FontTextMeasurer.h"
#include "Frontend/InputBridge.h"
#include "Frontend/RenderTarget.h"
#include "Frontend/Renderer.h"
#include "Frontend/SdlSystem.h"
#include "Frontend/Window.h"

namespace Engine {
class Application;
}

namespace Frontend {

class Display {
 public:
  // A window; sets the application's Screen to its drawable size. Null with a message in
  // error when there is no display to open it on.
  static std::unique_ptr<Display> OpenWindow(Engine::Application& app, const WindowSettings& settings,
                                             std::string& error);
  // An offscreen target of the application's Screen size; needs no display.
  static std::unique_ptr<Display> OpenOffscreen(Engine::Application& app, std::string& error);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Feeds the window's pending events to the application (nothing offscreen).
  void PollEvents();
  // Draws the application's current frame.
  void Draw();
  void Present() { target->Present(); }
  PixelImage ReadPixels() const { return target->ReadPixels(); }
  // The frame drawn last, as a PNG.
  bool SaveScreenshot(const std::filesystem::path& file, std::string& error) const;

  RenderTarget& Target() const { return *target; }
  // Null offscreen.
  Window* GetWindow() const { return window; }
  const InputBridge* Input() const { return input.get(); }
  const Renderer& GetRenderer() const { return *renderer; }
  const FontLibrary& Fonts() const { return *fonts; }

 private:
  explicit Display(Engine::Application& app);
  // Loads the font and installs the measurer; a missing font is logged, not fatal.
  void StartFonts();
  void StartRenderer();

  Engine::Application& app;
  // Declared first so it goes last: everything below needs SDL.
  std::unique_ptr<SdlSystem> sdl;
  std::unique_ptr<FontLibrary> fonts;
  std::unique_ptr<FontTextMeasurer> measurer;
  std::unique_ptr<RenderTarget> target;
  Window* window = nullptr;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<InputBridge> input;
};

}  // namespace Frontend
