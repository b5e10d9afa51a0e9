#pragma once
// Triangles waiting to be drawn, gathered while they share a texture and sent to the renderer
// when the texture changes or the frame ends. Draw order is kept: a triangle added later is
// drawn over one added earlier.
//
// Plain-colour triangles are sent the cheapest way SDL's software renderer draws the same
// pixels: it blends a triangle through a scratch surface the size of the triangle's bounding
// box, so opaque triangles go without blending, an opaque upright rectangle (a panel, a bar, a
// box face seen square on) is filled as a rectangle, fully transparent ones are dropped, and a
// large translucent one (a tinted ground) is blended a band of rows at a time.

#include <cstddef>
#include <vector>

#include <SDL.h>

namespace Frontend {

class GeometryBatch {
 public:
  explicit GeometryBatch(SDL_Renderer* target) : renderer(target) {}

  // Starts a run of triangles with this texture (null: plain colours); returns the index of
  // the next vertex, for the indices that follow.
  int Begin(SDL_Texture* texture);
  void Vertex(const SDL_Vertex& vertex) { vertices.push_back(vertex); }
  void Triangle(int a, int b, int c);
  // Two triangles over four vertices in order (a convex quad).
  void Quad(SDL_Texture* texture, const SDL_Vertex (&corners)[4]);
  void Flush();

  // Triangles sent since the last ResetCount (filled rectangles count as their two).
  std::size_t TriangleCount() const { return triangles; }
  // Of those, the ones filled as opaque rectangles, and plain ones dropped as invisible.
  std::size_t FilledRectangleTriangles() const { return filledRectangleTriangles; }
  std::size_t DroppedTriangles() const { return droppedTriangles; }
  // Translucent ones blended in bands of rows.
  std::size_t BandedTriangles() const { return bandedTriangles; }
  void ResetCount() { triangles = filledRectangleTriangles = droppedTriangles = bandedTriangles = 0; }

 private:
  enum class Blend { Opaque, Translucent, Invisible };

  void FlushPlain();
  Blend TriangleBlend(std::size_t firstIndex) const;
  // Whether the two triangles from firstIndex on are one upright rectangle on whole pixels in
  // one colour; if so, which.
  bool UprightRectangle(std::size_t firstIndex, SDL_Rect& area, SDL_Color& color) const;
  void SendPlainRun(std::size_t firstIndex, std::size_t endIndex, Blend blend);
  void SendTriangles(std::size_t firstIndex, std::size_t endIndex, SDL_BlendMode blend);
  // Whether the translucent triangle at this index is large enough to blend in bands of rows.
  bool BandedTriangle(std::size_t at, std::size_t runStart, std::size_t runEnd) const;
  void SendInBands(std::size_t at);

  // Translucent triangles whose bounding box has at least this many pixels are blended in bands
  // of this many rows.
  static constexpr int BandedArea = 4096;
  static constexpr int BandRows = 16;

  SDL_Renderer* renderer;
  SDL_Texture* current = nullptr;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::size_t triangles = 0;
  std::size_t filledRectangleTriangles = 0;
  std::size_t droppedTriangles = 0;
  std::size_t bandedTriangles = 0;
};

}  // namespace Frontend
