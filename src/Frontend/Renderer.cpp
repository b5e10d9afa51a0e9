/*
 * Draws a frame in layers: it clears to the background, then draws the world when there is a
 * camera, then the canvases. Both are built on one shared batch, which is flushed at the end, and
 * the frame's counts are kept in stats.
 */
#include "Frontend/Renderer.h"

#include <algorithm>
#include <cmath>

#include "Engine/Application.h"
#include "Engine/Camera/Camera.h"

namespace Frontend {

namespace {

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// Behind everything when the scene has no camera.
constexpr Engine::Color NoCameraBackground{0.09f, 0.10f, 0.12f, 1.0f};

}  // namespace

// world and canvases are given batch, texts and sprites, so those members must stay declared
// before them in the class.
Renderer::Renderer(SDL_Renderer* target, FontLibrary& fonts)
    : renderer(target),
      texts(target, fonts),
      sprites(target, &fonts),
      batch(target),
      world(batch, texts),
      canvases(batch, texts, sprites, fonts) {}

void Renderer::Draw(Engine::Application& app, glm::ivec2 outputSize) {
  const Engine::Screen& screen = app.GetScreen();
  ScreenMapping mapping;
  mapping.ScreenSize = glm::vec2(static_cast<float>(screen.Width()), static_cast<float>(screen.Height()));
  // The minimum of 1 keeps zero out of the mapping when the output is empty.
  mapping.OutputSize = glm::vec2(static_cast<float>(std::max(1, outputSize.x)), static_cast<float>(std::max(1, outputSize.y)));

  const Engine::Camera* camera = app.Cameras().Main();
  const Engine::Color background = camera != nullptr ? camera->BackgroundColor() : NoCameraBackground;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, Channel(background.R), Channel(background.G), Channel(background.B), 255);
  SDL_RenderClear(renderer);
  // Untextured geometry blends by the renderer's draw mode.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

  batch.ResetCount();
  // Reset first, so WorldShapes stays 0 in a frame without a camera.
  stats = FrameStats{};
  if (camera != nullptr) {
    world.Draw(app, *camera, mapping);
    stats.WorldShapes = world.ShapeCount();
  }
  canvases.Draw(app, mapping);
  batch.Flush();
  stats.CanvasItems = canvases.ItemCount();
  stats.Triangles = batch.TriangleCount();
  texts.EndFrame();
}

}  // namespace Frontend
