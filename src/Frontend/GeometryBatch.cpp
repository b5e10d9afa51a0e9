#include "Frontend/GeometryBatch.h"

namespace Frontend {

int GeometryBatch::Begin(SDL_Texture* texture) {
  if (texture != current) {
    Flush();
    current = texture;
  }
  return static_cast<int>(vertices.size());
}

void GeometryBatch::Triangle(int a, int b, int c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

void GeometryBatch::Quad(SDL_Texture* texture, const SDL_Vertex (&corners)[4]) {
  const int first = Begin(texture);
  for (const SDL_Vertex& corner : corners) Vertex(corner);
  Triangle(first, first + 1, first + 2);
  Triangle(first + 2, first + 3, first);
}

void GeometryBatch::Flush() {
  if (!indices.empty()) {
    SDL_RenderGeometry(renderer, current, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    triangles += indices.size() / 3;
  }
  vertices.clear();
  indices.clear();
}

}  // namespace Frontend
