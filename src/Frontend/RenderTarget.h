#pragma once
// Where a frame is drawn: a window or an offscreen surface. Both hand out an SDL renderer
// whose output size in pixels is the engine's Screen, and can read the drawn frame back.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>

namespace Frontend {

// A frame read back from a target: RGBA bytes, rows from the top.
struct PixelImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Rgba;

  struct Pixel {
    std::uint8_t R = 0, G = 0, B = 0, A = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
  };
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
  // x, y from the top-left corner; outside the image a clear pixel.
  Pixel At(int x, int y) const;
  // Writes a PNG; false with a message in error when it cannot.
  bool SavePng(const std::filesystem::path& file, std::string& error) const;
};

class RenderTarget {
 public:
  virtual ~RenderTarget() = default;
  virtual SDL_Renderer* Renderer() const = 0;
  // In pixels (a HiDPI window has more pixels than its size in points).
  virtual glm::ivec2 OutputSize() const = 0;
  // Shows the frame (a window); offscreen targets keep it as it is.
  virtual void Present() {}
  // The frame as drawn so far; empty when it cannot be read.
  PixelImage ReadPixels() const;
};

}  // namespace Frontend
