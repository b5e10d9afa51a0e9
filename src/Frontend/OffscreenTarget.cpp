/*
 * Makes an SDL surface in memory and a software renderer that draws into it, or returns null with
 * error set.
 */
#include "Frontend/OffscreenTarget.h"

#include "Frontend/SdlSystem.h"

namespace Frontend {

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(glm::ivec2 size, std::string& error) {
  if (size.x <= 0 || size.y <= 0) {
    error = "offscreen size must be positive";
    return nullptr;
  }
  // Owned from the start, so an early return below runs the destructor, which frees what exists by
  // then.
  std::unique_ptr<OffscreenTarget> target(new OffscreenTarget());
  target->surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
  if (target->surface == nullptr) {
    error = SdlError();
    return nullptr;
  }
  target->renderer = SDL_CreateSoftwareRenderer(target->surface);
  if (target->renderer == nullptr) {
    error = SdlError();
    return nullptr;
  }
  target->size = size;
  return target;
}

// The renderer goes first because it draws into the surface.
OffscreenTarget::~OffscreenTarget() {
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (surface != nullptr) SDL_FreeSurface(surface);
}

}  // namespace Frontend
