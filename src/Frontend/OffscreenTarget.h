#pragma once
// A frame drawn into memory by SDL's software renderer: no display, no GPU. Headless
// screenshots and the front end's tests draw here.

#include <memory>
#include <string>

#include "Frontend/RenderTarget.h"

namespace Frontend {

class OffscreenTarget final : public RenderTarget {
 public:
  // Null with a message in error when the surface cannot be made.
  static std::unique_ptr<OffscreenTarget> Create(glm::ivec2 size, std::string& error);
  ~OffscreenTarget() override;
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  SDL_Renderer* Renderer() const override { return renderer; }
  glm::ivec2 OutputSize() const override { return size; }

 private:
  OffscreenTarget() = default;

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  glm::ivec2 size{0};
};

}  // namespace Frontend
