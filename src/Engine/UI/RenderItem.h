#pragma once
// One thing a canvas draws, as the front end reads it (see Canvas::RenderList).

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Engine/Math/Color.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Mesh.h"
#include "Engine/UI/Rect.h"

namespace Engine::UI {

class Image;
class MeshGraphic;
class RichText;
class Text;

struct RenderItem {
  const Graphic* Source = nullptr;
  GraphicKind Kind = GraphicKind::Image;
  // Mesh vertices and LocalRect are in this space. For a screen-overlay canvas, world units
  // are screen pixels (origin bottom-left, y up); for a world-space canvas they are world
  // units to project through the canvas's camera.
  glm::mat4 LocalToWorld{1.0f};
  Rect LocalRect;
  // Bottom-left, top-left, top-right, bottom-right of LocalRect in world units.
  std::array<glm::vec3, 4> WorldCorners{};
  // The colour to draw a flat shape or a text in: the graphic's colour times its tint, with
  // the alpha of the canvas groups above it.
  Engine::Color Color;
  // What to multiply every mesh vertex colour by (the vertices carry the graphic's colour).
  Engine::Color Tint;
  // Null for texts.
  const UI::Mesh* Mesh = nullptr;
  // Place in the canvas's draw order; later items are drawn over earlier ones.
  int Depth = 0;

  // The source as its kind, or null when it is another.
  const Image* AsImage() const;
  const Text* AsText() const;  // rich texts too
  const RichText* AsRichText() const;
  const MeshGraphic* AsMeshGraphic() const;
};

}  // namespace Engine::UI
