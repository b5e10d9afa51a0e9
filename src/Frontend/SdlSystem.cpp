#include "Frontend/SdlSystem.h"

#include <atomic>

#include <SDL_image.h>
#include <SDL_ttf.h>

namespace Frontend {

namespace {
// SDL itself is one per process; this only decides who calls SDL_Quit.
std::atomic<int> alive{0};
}  // namespace

std::string SdlError() {
  const char* message = SDL_GetError();
  return message != nullptr && *message != '\0' ? std::string(message) : std::string("unknown error");
}

SdlSystem::SdlSystem(bool video) {
  ++alive;
  // Touches reach the game as touches; SDL would otherwise also send them as mouse events.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  const Uint32 wanted = SDL_INIT_EVENTS | (video ? SDL_INIT_VIDEO : 0u);
  if (SDL_InitSubSystem(wanted) != 0) {
    error = SdlError();
    return;
  }
  started = wanted;
  if (TTF_Init() != 0) {
    error = "fonts: " + std::string(TTF_GetError());
    return;
  }
  fonts = true;
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) error = "PNG support: " + std::string(IMG_GetError());
}

SdlSystem::~SdlSystem() {
  if (fonts) TTF_Quit();
  if (started != 0) SDL_QuitSubSystem(started);
  if (--alive == 0) {
    IMG_Quit();
    SDL_Quit();
  }
}

}  // namespace Frontend
