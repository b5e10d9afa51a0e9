/*
 * Turns the render items of the canvases into textured triangles in a GeometryBatch. Draw gives
 * each item a Projection, then DrawMesh or DrawText works in the item's local units and projects
 * point by point to output pixels. Text layouts are kept between frames in a map keyed by object
 * id, and Draw's frame counter decides when an unused one is dropped.
 */
#include "Frontend/CanvasRenderer.h"

#include <algorithm>
#include <cmath>

#include "Engine/Application.h"
#include "Engine/Camera/Camera.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasSystem.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RenderItem.h"
#include "Engine/UI/TextAnchor.h"
#include "Frontend/GeometryBatch.h"
#include "Frontend/SpriteLibrary.h"
#include "Frontend/TextTextureCache.h"

namespace Frontend {

namespace {

using Engine::Color;

Color Multiply(const Color& a, const Color& b) { return {a.R * b.R, a.G * b.G, a.B * b.B, a.A * b.A}; }

SDL_Color ToSdl(const Color& color) {
  const auto channel = [](float value) {
    // Clamped before scaling because a Uint8 would wrap: 1.2 would give 306, stored as 50.
    // Rounding takes 0.5 to 128.
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
  };
  return {channel(color.R), channel(color.G), channel(color.B), channel(color.A)};
}

float Distance(SDL_FPoint a, SDL_FPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Layouts not drawn for this many frames are forgotten.
constexpr std::int64_t KeepLayoutFrames = 120;

}  // namespace

bool CanvasRenderer::Projection::Project(const glm::vec3& local, SDL_FPoint& out) const {
  const glm::vec3 world = glm::vec3(LocalToWorld * glm::vec4(local, 1.0f));
  // Without a camera the world x and y go straight to the mapping and the call cannot fail. With
  // one, a point nearer than the near plane returns false and leaves out unwritten.
  if (Camera == nullptr) {
    out = Mapping.ToOutput(glm::vec2(world));
    return true;
  }
  const glm::vec3 screen = Camera->WorldToScreenPoint(world);
  if (screen.z < Camera->NearClipPlane()) return false;
  out = Mapping.ToOutput(screen);
  return true;
}

CanvasRenderer::CanvasRenderer(GeometryBatch& geometry, TextTextureCache& textTextures, SpriteLibrary& spriteLibrary,
                               FontLibrary& fonts)
    : batch(geometry), texts(textTextures), sprites(spriteLibrary), layout(fonts) {}

void CanvasRenderer::Draw(Engine::Application& app, const ScreenMapping& mapping) {
  items = 0;
  app.Canvases().GetDrawOrder(canvases);
  for (Engine::UI::Canvas* canvas : canvases) {
    const Engine::Camera* camera = nullptr;
    if (canvas->GetRenderMode() == Engine::UI::RenderMode::WorldSpace) {
      camera = canvas->WorldCamera() != nullptr ? canvas->WorldCamera() : app.Cameras().Main();
      // A world-space canvas with neither its own camera nor a main one is skipped whole.
      if (camera == nullptr) continue;
    }
    for (const Engine::UI::RenderItem& item : canvas->RenderList()) {
      const Projection projection{item.LocalToWorld, camera, mapping};
      if (item.Mesh != nullptr) {
        DrawMesh(item, projection);
      } else {
        DrawText(item, projection);
      }
      ++items;
    }
  }
  ++frame;
  // The sweep runs once in 60 frames, so a layout goes after 121 to 180 frames without use: last
  // used at frame 59 it goes at 180, last used at 60 it stays until 240.
  if (frame % 60 == 0) {
    std::erase_if(layouts, [this](const auto& entry) { return frame - entry.second.LastUsed > KeepLayoutFrames; });
  }
}

void CanvasRenderer::DrawMesh(const Engine::UI::RenderItem& item, const Projection& projection) {
  const Engine::UI::Mesh& mesh = *item.Mesh;
  projected.resize(mesh.VertexCount());
  for (std::size_t i = 0; i < mesh.VertexCount(); ++i) {
    // One vertex that fails to project drops the whole mesh. This pass ends before batch.Begin, so
    // no partial mesh reaches the batch.
    if (!projection.Project(mesh.Vertices()[i].Position, projected[i])) return;
  }
  SDL_Texture* texture = nullptr;
  if (const Engine::UI::Image* image = item.AsImage(); image != nullptr && !image->Sprite().empty()) {
    const Engine::UI::Rect& rect = item.LocalRect;
    SDL_FPoint bottomLeft{};
    SDL_FPoint topLeft{};
    SDL_FPoint bottomRight{};
    if (!projection.Project(glm::vec3(rect.X, rect.Y, 0), bottomLeft) ||
        !projection.Project(glm::vec3(rect.X, rect.Y + rect.Height, 0), topLeft) ||
        !projection.Project(glm::vec3(rect.X + rect.Width, rect.Y, 0), bottomRight)) {
      return;
    }
    // The sprite is requested at the longer projected side in pixels: a rectangle of 40 by 20
    // units at 2 pixels per unit asks for 80. Distances between corners keep this right when the
    // item is turned.
    texture = sprites.Get(image->Sprite(), std::max(Distance(bottomLeft, topLeft), Distance(bottomLeft, bottomRight)));
  }
  // Mesh indices count from 0, so each is offset by first: with first 100, index 2 becomes 102.
  const int first = batch.Begin(texture);
  for (std::size_t i = 0; i < mesh.VertexCount(); ++i) {
    const Engine::UI::Vertex& vertex = mesh.Vertices()[i];
    SDL_Vertex out{};
    // On whole pixels: SDL's software rasteriser leaves seams between triangles that share an
    // edge at a fraction of a pixel (a canvas scaled to a small window showed them).
    out.position = {std::round(projected[i].x), std::round(projected[i].y)};
    out.color = ToSdl(Multiply(vertex.Color, item.Tint));
    // Mesh texture coordinates run up the sprite; textures are stored from the top.
    out.tex_coord = {vertex.Uv.x, 1.0f - vertex.Uv.y};
    batch.Vertex(out);
  }
  const auto& indices = mesh.Indices();
  // An incomplete triple at the end is ignored: 7 indices give two triangles.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    batch.Triangle(first + static_cast<int>(indices[i]), first + static_cast<int>(indices[i + 1]),
                   first + static_cast<int>(indices[i + 2]));
  }
}

const TextBlock& CanvasRenderer::LayoutFor(const Engine::UI::Text& text, float wrapWidth, float pixelsPerUnit) {
  const Engine::ObjectId id = text.GetId();
  // Both halves of the id are in the key, so an object that reuses an index under another
  // generation does not find the earlier one's layout.
  const std::uint64_t key = (static_cast<std::uint64_t>(id.Index) << 32) | id.Generation;
  // A new entry starts with PixelsPerUnit 0, which DrawText never passes, so its first comparison
  // below fails and the layout is made.
  CachedLayout& cached = layouts[key];
  cached.LastUsed = frame;
  // Whatever changes the layout has to be compared here and stored below, or a stale block is
  // drawn. Alignment is left out because DrawText applies it to the finished block.
  if (cached.PixelsPerUnit == pixelsPerUnit && cached.WrapWidth == wrapWidth && cached.FontSize == text.FontSize() &&
      cached.Style == text.GetFontStyle() && cached.LineSpacing == text.LineSpacing() && cached.Text == text.GetText()) {
    return cached.Block;
  }
  layout.Layout(text, wrapWidth, pixelsPerUnit, cached.Block);
  cached.Text = text.GetText();
  cached.FontSize = text.FontSize();
  cached.Style = text.GetFontStyle();
  cached.WrapWidth = wrapWidth;
  cached.PixelsPerUnit = pixelsPerUnit;
  cached.LineSpacing = text.LineSpacing();
  return cached.Block;
}

void CanvasRenderer::DrawText(const Engine::UI::RenderItem& item, const Projection& projection) {
  const Engine::UI::Text* text = item.AsText();
  if (text == nullptr) return;
  SDL_FPoint origin{};
  SDL_FPoint up{};
  // Projecting one unit of local y measures the scale of the canvas, the item and the camera
  // together.
  if (!projection.Project(glm::vec3(0.0f), origin) || !projection.Project(glm::vec3(0.0f, 1.0f, 0.0f), up)) return;
  // Output pixels per unit of the label: the font is opened at its size times this.
  const float pixelsPerUnit = Distance(origin, up);
  // Written as a negation so that NaN is rejected too; a scale near zero would blow up the
  // divisions below.
  if (!(pixelsPerUnit > 1e-4f)) return;

  const Engine::UI::Rect& rect = item.LocalRect;
  const TextBlock& block = LayoutFor(*text, text->Wrap() ? rect.Width : 0.0f, pixelsPerUnit);
  const glm::vec2 fraction = Engine::UI::AnchorFraction(text->Alignment());
  // Local y runs up. For a rectangle from 0 to 100 and a block 40 high, the top is at 100 for
  // upper, 70 for middle and 40 for lower alignment. A block taller than the rectangle overflows:
  // 140 high and in the middle, it starts at 120 and sticks out 20 at both ends.
  const float blockTop = rect.Y + rect.Height - (rect.Height - block.Size.y) * (1.0f - fraction.y);
  const Color spriteColor = item.Tint;

  for (const TextLine& line : block.Lines) {
    // Each line is aligned by its own width: 80 in a rectangle 200 wide starts 60 from the left
    // when centred.
    const float lineLeft = rect.X + (rect.Width - line.Width) * fraction.x;
    for (std::size_t p = line.FirstPiece; p < line.FirstPiece + line.PieceCount; ++p) {
      const TextPiece& piece = block.Pieces[p];
      const float left = lineLeft + piece.X;
      const float top = blockTop - piece.Y;
      SDL_Texture* texture = nullptr;
      float width = 0;
      float height = 0;
      Color color;
      if (piece.IsSprite) {
        width = height = piece.Width;
        texture = sprites.Get(piece.Value, width * pixelsPerUnit);
        color = spriteColor;
      } else {
        const TextTextureCache::Entry* entry = texts.Get(piece.Value, piece.PixelSize, piece.Bold);
        if (entry == nullptr) continue;
        texture = entry->Texture;
        // The texture's size is in pixels and is turned back into units, so that projection
        // restores it: 30 pixels at 2 per unit is 15 units.
        width = static_cast<float>(entry->Width) / pixelsPerUnit;
        height = static_cast<float>(entry->Height) / pixelsPerUnit;
        // A run with its own colour still takes the item's tint; other runs use item.Color as it
        // is.
        color = piece.HasColor ? Multiply(piece.RunColor, item.Tint) : item.Color;
      }
      if (texture == nullptr) continue;
      // Clockwise from the top left, the order the texture coordinates of the quad below rely on.
      SDL_FPoint corners[4];
      if (!projection.Project(glm::vec3(left, top, 0), corners[0]) ||
          !projection.Project(glm::vec3(left + width, top, 0), corners[1]) ||
          !projection.Project(glm::vec3(left + width, top - height, 0), corners[2]) ||
          !projection.Project(glm::vec3(left, top - height, 0), corners[3])) {
        continue;
      }
      // Upright glyphs land on whole pixels, so they are copied texel for texel.
      if (std::abs(corners[1].y - corners[0].y) < 0.01f && std::abs(corners[3].x - corners[0].x) < 0.01f) {
        const float dx = std::round(corners[0].x) - corners[0].x;
        const float dy = std::round(corners[0].y) - corners[0].y;
        for (SDL_FPoint& corner : corners) {
          corner.x += dx;
          corner.y += dy;
        }
      }
      const SDL_Color sdlColor = ToSdl(color);
      const SDL_Vertex quad[4] = {{corners[0], sdlColor, {0, 0}},
                                  {corners[1], sdlColor, {1, 0}},
                                  {corners[2], sdlColor, {1, 1}},
                                  {corners[3], sdlColor, {0, 1}}};
      batch.Quad(texture, quad);
    }
  }
}

}  // namespace Frontend
