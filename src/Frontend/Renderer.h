#pragma once
// Draws one frame of an application into an SDL renderer: the main camera's background,
// the world's Visual components through it, then the UI canvases on top. The renderer's
// textures (text, icons) live here, so one Renderer belongs to one SDL renderer.

#include <cstddef>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "Frontend/CanvasRenderer.h"
#include "Frontend/GeometryBatch.h"
#include "Frontend/SpriteLibrary.h"
#include "Frontend/TextTextureCache.h"
#include "Frontend/WorldRenderer.h"

namespace Engine {
class Application;
}

namespace Frontend {

class FontLibrary;

struct FrameStats {
  std::size_t Triangles = 0;
  std::size_t WorldShapes = 0;
  std::size_t CanvasItems = 0;
};

class Renderer {
 public:
  Renderer(SDL_Renderer* target, FontLibrary& fonts);

  // The frame as the application shows it now (after its last Step).
  void Draw(Engine::Application& app, glm::ivec2 outputSize);
  const FrameStats& LastFrame() const { return stats; }

 private:
  SDL_Renderer* renderer;
  TextTextureCache texts;
  SpriteLibrary sprites;
  GeometryBatch batch;
  WorldRenderer world;
  CanvasRenderer canvases;
  FrameStats stats;
};

}  // namespace Frontend
