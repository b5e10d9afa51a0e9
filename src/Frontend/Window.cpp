/*
 * Opens the SDL window and its renderer and reports their sizes. Create returns a Window only once
 * both handles exist, so the other methods use them unchecked; if a step fails, the destructor
 * frees what was already made.
 */
#include "Frontend/Window.h"

#include <algorithm>
#include <cmath>

#include "Frontend/SdlSystem.h"

namespace Frontend {

namespace {

// The default portrait size shrunk to fit the desktop's usable area.
glm::ivec2 FitToDesktop(glm::ivec2 size) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return size;
  // Leave room for the title bar.
  const double room = std::min(static_cast<double>(usable.w) / size.x, (usable.h * 0.92) / size.y);
  // With 1280 by 720 usable, 540 by 960 gets a factor of 720 * 0.92 / 960 = 0.69 and becomes 372
  // by 662.
  if (room >= 1.0) return size;
  return {std::max(1, static_cast<int>(std::floor(size.x * room))), std::max(1, static_cast<int>(std::floor(size.y * room)))};
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string& error) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    error = "the video subsystem is not running";
    return nullptr;
  }
  glm::ivec2 size(settings.Width, settings.Height);
  if (!settings.SizeGiven) size = FitToDesktop(size);
  // The constructor is private, so make_unique cannot call it.
  std::unique_ptr<Window> made(new Window());
  made->window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (made->window == nullptr) {
    error = SdlError();
    return nullptr;
  }
  made->renderer = SDL_CreateRenderer(made->window, -1, SDL_RENDERER_ACCELERATED);
  if (made->renderer == nullptr) made->renderer = SDL_CreateRenderer(made->window, -1, SDL_RENDERER_SOFTWARE);
  if (made->renderer == nullptr) {
    // Read before the destructor makes further SDL calls, which could replace the message.
    error = SdlError();
    return nullptr;
  }
  return made;
}

Window::~Window() {
  // The renderer draws into the window, so it is destroyed first.
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
}

glm::ivec2 Window::OutputSize() const {
  int width = 0;
  int height = 0;
  // Falls back to points, which can be fewer than the pixels on a HiDPI screen.
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) SDL_GetWindowSize(window, &width, &height);
  return {width, height};
}

glm::ivec2 Window::Size() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  return {width, height};
}

void Window::Present() { SDL_RenderPresent(renderer); }

std::string Window::RendererName() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return "unknown";
  return info.name;
}

}  // namespace Frontend
