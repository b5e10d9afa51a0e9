/*
 * Copies a drawn frame out of an SDL renderer into RGBA bytes, looks up single pixels in it and
 * writes it as a PNG.
 */
#include "Frontend/RenderTarget.h"

#include <memory>

#include <SDL_image.h>

#include "Frontend/SdlSystem.h"

namespace Frontend {

PixelImage::Pixel PixelImage::At(int x, int y) const {
  if (!Contains(x, y)) return {};
  // At width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4;
  return {Rgba[at], Rgba[at + 1], Rgba[at + 2], Rgba[at + 3]};
}

bool PixelImage::SavePng(const std::filesystem::path& file, std::string& error) const {
  if (Width <= 0 || Height <= 0) {
    error = "nothing was drawn";
    return false;
  }
  // SDL wants a mutable pointer; the surface only reads it.
  auto* pixels = const_cast<std::uint8_t*>(Rgba.data());
  // The surface borrows the image's bytes without a copy, and freeing it leaves them alone.
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormatFrom(pixels, Width, Height, 32, Width * 4, SDL_PIXELFORMAT_RGBA32),
      &SDL_FreeSurface);
  if (!surface) {
    error = SdlError();
    return false;
  }
  if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0) {
    error = IMG_GetError();
    return false;
  }
  return true;
}

// Width and Height are set only after a successful read, so a failed one leaves a 0 x 0 image that
// SavePng refuses.
PixelImage RenderTarget::ReadPixels() const {
  PixelImage image;
  const glm::ivec2 size = OutputSize();
  if (size.x <= 0 || size.y <= 0) return image;
  image.Rgba.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
  if (SDL_RenderReadPixels(Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, image.Rgba.data(), size.x * 4) != 0) {
    image.Rgba.clear();
    return image;
  }
  image.Width = size.x;
  image.Height = size.y;
  return image;
}

}  // namespace Frontend
