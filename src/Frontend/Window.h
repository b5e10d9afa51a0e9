#pragma once
// The game's desktop window: resizable, portrait by default, with a renderer (the GPU's when
// there is one, else SDL's software renderer). On HiDPI screens the window asks for the full
// pixel density, so its output size in pixels can be larger than its size in points; the
// engine's Screen is the pixel size and pointer positions are scaled to it.

#include <memory>
#include <string>

#include "Frontend/RenderTarget.h"

namespace Frontend {

struct WindowSettings {
  // In points (the desktop's units); see Window::Create for a size the desktop cannot fit.
  int Width = 540;
  int Height = 960;
  // True when the size was asked for: it is used as it is.
  bool SizeGiven = false;
  std::string Title = "Mergecamp";
};

class Window final : public RenderTarget {
 public:
  // Needs SDL's video subsystem. A default size taller than the desktop's usable area is
  // scaled down, keeping the portrait shape. Null with a message in error when no window can
  // be opened.
  static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string& error);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Renderer* Renderer() const override { return renderer; }
  glm::ivec2 OutputSize() const override;
  void Present() override;

  SDL_Window* Handle() const { return window; }
  Uint32 Id() const { return SDL_GetWindowID(window); }
  // In points.
  glm::ivec2 Size() const;
  // Renderer name ("opengl", "software" ...), for the log.
  std::string RendererName() const;

 private:
  Window() = default;

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
};

}  // namespace Frontend
