#pragma once
// Triangles waiting to be drawn, gathered while they share a texture and sent to the renderer
// in one SDL_RenderGeometry call when the texture changes or the frame ends. Draw order is
// kept: a triangle added later is drawn over one added earlier.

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

  // Triangles sent since the last ResetCount.
  std::size_t TriangleCount() const { return triangles; }
  void ResetCount() { triangles = 0; }

 private:
  SDL_Renderer* renderer;
  SDL_Texture* current = nullptr;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::size_t triangles = 0;
};

}  // namespace Frontend
