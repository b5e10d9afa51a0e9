#pragma once
// Draws the UI canvases over the world, back to front as CanvasSystem::GetDrawOrder gives
// them, each canvas's RenderList in order: meshes (images, their fills, rounded rectangles
// and other custom meshes) with SDL_RenderGeometry, sprites from the procedural icons, plain
// and rich text laid out with the real font. Everything goes through the item's
// LocalToWorld, so a control scaled or turned by a tween is drawn scaled or turned.
// Screen-overlay canvases map world units to screen pixels; world-space canvases are
// projected through their camera (the main camera when they name none).

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <glm/mat4x4.hpp>

#include "Engine/Object/ObjectTable.h"
#include "Engine/UI/Text.h"
#include "Frontend/ScreenMapping.h"
#include "Frontend/TextLayout.h"

namespace Engine {
class Application;
class Camera;
namespace UI {
class Canvas;
struct RenderItem;
}  // namespace UI
}  // namespace Engine

namespace Frontend {

class GeometryBatch;
class SpriteLibrary;
class TextTextureCache;

class CanvasRenderer {
 public:
  CanvasRenderer(GeometryBatch& batch, TextTextureCache& texts, SpriteLibrary& sprites, FontLibrary& fonts);

  void Draw(Engine::Application& app, const ScreenMapping& mapping);
  // Items drawn by the last Draw.
  std::size_t ItemCount() const { return items; }

 private:
  // Local point of an item to output pixels; false when it lies behind a world camera.
  struct Projection {
    glm::mat4 LocalToWorld{1.0f};
    const Engine::Camera* Camera = nullptr;
    ScreenMapping Mapping;
    bool Project(const glm::vec3& local, SDL_FPoint& out) const;
  };

  void DrawMesh(const Engine::UI::RenderItem& item, const Projection& projection);
  void DrawText(const Engine::UI::RenderItem& item, const Projection& projection);
  const TextBlock& LayoutFor(const Engine::UI::Text& text, float wrapWidth, float pixelsPerUnit);

  struct CachedLayout {
    std::string Text;
    int FontSize = 0;
    Engine::UI::FontStyle Style = Engine::UI::FontStyle::Normal;
    float WrapWidth = 0;
    float PixelsPerUnit = 0;
    float LineSpacing = 0;
    TextBlock Block;
    std::int64_t LastUsed = 0;
  };

  GeometryBatch& batch;
  TextTextureCache& texts;
  SpriteLibrary& sprites;
  TextLayout layout;
  std::vector<Engine::UI::Canvas*> canvases;
  std::vector<SDL_FPoint> projected;
  std::unordered_map<std::uint64_t, CachedLayout> layouts;
  std::int64_t frame = 0;
  std::size_t items = 0;
};

}  // namespace Frontend
