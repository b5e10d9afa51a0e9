#include "Frontend/GeometryBatch.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Frontend {

namespace GeometryBatchDetail {

bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool WholePixel(float value) { return std::floor(value) == value && std::abs(value) < 1.0e7f; }

}  // namespace GeometryBatchDetail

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
    triangles += indices.size() / 3;
    if (current != nullptr) {
      // Textured runs go whole: SDL pairs their triangles into copies of upright quads itself.
      SDL_RenderGeometry(renderer, current, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                         static_cast<int>(indices.size()));
    } else {
      FlushPlain();
    }
  }
  vertices.clear();
  indices.clear();
}

GeometryBatch::Blend GeometryBatch::TriangleBlend(std::size_t firstIndex) const {
  bool opaque = true;
  bool invisible = true;
  for (std::size_t k = firstIndex; k < firstIndex + 3; ++k) {
    const Uint8 alpha = vertices[static_cast<std::size_t>(indices[k])].color.a;
    opaque = opaque && alpha == 255;
    invisible = invisible && alpha == 0;
  }
  if (opaque) return Blend::Opaque;
  return invisible ? Blend::Invisible : Blend::Translucent;
}

bool GeometryBatch::UprightRectangle(std::size_t firstIndex, SDL_Rect& area, SDL_Color& color) const {
  using namespace GeometryBatchDetail;
  if (firstIndex + 6 > indices.size()) return false;
  std::array<int, 6> corner{};
  std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(firstIndex), 6, corner.begin());
  color = vertices[static_cast<std::size_t>(corner[0])].color;
  float left = vertices[static_cast<std::size_t>(corner[0])].position.x;
  float right = left;
  float top = vertices[static_cast<std::size_t>(corner[0])].position.y;
  float bottom = top;
  for (const int index : corner) {
    const SDL_Vertex& vertex = vertices[static_cast<std::size_t>(index)];
    if (!SameColor(vertex.color, color) || !WholePixel(vertex.position.x) || !WholePixel(vertex.position.y)) {
      return false;
    }
    left = std::min(left, vertex.position.x);
    right = std::max(right, vertex.position.x);
    top = std::min(top, vertex.position.y);
    bottom = std::max(bottom, vertex.position.y);
  }
  if (!(left < right) || !(top < bottom)) return false;
  // Every corner on the rectangle's corners, each triangle with three different ones and the
  // second with exactly the one the first lacks: then the two share a diagonal and cover the
  // rectangle once, which is what the rasteriser fills for them.
  const auto cornerOf = [&](int index) {
    const SDL_FPoint at = vertices[static_cast<std::size_t>(index)].position;
    if ((at.x != left && at.x != right) || (at.y != top && at.y != bottom)) return -1;
    return (at.x == right ? 1 : 0) + (at.y == bottom ? 2 : 0);
  };
  std::array<int, 2> seen{};
  for (std::size_t t = 0; t < 2; ++t) {
    for (std::size_t k = 0; k < 3; ++k) {
      const int which = cornerOf(corner[t * 3 + k]);
      if (which < 0 || (seen[t] & (1 << which)) != 0) return false;
      seen[t] |= 1 << which;
    }
  }
  // Each triangle misses one corner; those two must be opposite, so the triangles' union is the
  // whole rectangle and their shared edge is a diagonal.
  const int missingFirst = 0xF & ~seen[0];
  const int missingSecond = 0xF & ~seen[1];
  if ((missingFirst | missingSecond) != 0b1001 && (missingFirst | missingSecond) != 0b0110) return false;
  if (missingFirst == missingSecond) return false;
  area = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left), static_cast<int>(bottom - top)};
  return true;
}

void GeometryBatch::FlushPlain() {
  std::size_t runStart = 0;
  Blend runBlend = Blend::Opaque;
  std::size_t at = 0;
  while (at < indices.size()) {
    SDL_Rect area{};
    SDL_Color color{};
    if (UprightRectangle(at, area, color) && color.a == 255) {
      SendPlainRun(runStart, at, runBlend);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
      SDL_RenderFillRect(renderer, &area);
      filledRectangleTriangles += 2;
      at += 6;
      runStart = at;
      continue;
    }
    const Blend blend = TriangleBlend(at);
    if (at == runStart) {
      runBlend = blend;
    } else if (blend != runBlend) {
      SendPlainRun(runStart, at, runBlend);
      runStart = at;
      runBlend = blend;
    }
    at += 3;
  }
  SendPlainRun(runStart, at, runBlend);
  // Untextured geometry elsewhere blends by the renderer's draw mode.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void GeometryBatch::SendPlainRun(std::size_t firstIndex, std::size_t endIndex, Blend blend) {
  if (endIndex <= firstIndex) return;
  if (blend == Blend::Invisible) {
    droppedTriangles += (endIndex - firstIndex) / 3;
    return;
  }
  if (blend == Blend::Opaque) {
    // Blending an opaque colour gives the colour itself; without it SDL writes the pixels directly.
    SendTriangles(firstIndex, endIndex, SDL_BLENDMODE_NONE);
    return;
  }
  std::size_t pending = firstIndex;
  for (std::size_t at = firstIndex; at < endIndex; at += 3) {
    if (!BandedTriangle(at, firstIndex, endIndex)) continue;
    SendTriangles(pending, at, SDL_BLENDMODE_BLEND);
    SendInBands(at);
    pending = at + 3;
  }
  SendTriangles(pending, endIndex, SDL_BLENDMODE_BLEND);
}

void GeometryBatch::SendTriangles(std::size_t firstIndex, std::size_t endIndex, SDL_BlendMode blend) {
  if (endIndex <= firstIndex) return;
  SDL_SetRenderDrawBlendMode(renderer, blend);
  SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data() + firstIndex,
                     static_cast<int>(endIndex - firstIndex));
}

bool GeometryBatch::BandedTriangle(std::size_t at, std::size_t runStart, std::size_t runEnd) const {
  using namespace GeometryBatchDetail;
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    const SDL_FPoint point = vertices[static_cast<std::size_t>(indices[at + k])].position;
    if (!WholePixel(point.x) || !WholePixel(point.y)) return false;
    left = k == 0 ? point.x : std::min(left, point.x);
    right = k == 0 ? point.x : std::max(right, point.x);
    top = k == 0 ? point.y : std::min(top, point.y);
    bottom = k == 0 ? point.y : std::max(bottom, point.y);
  }
  if ((right - left) * (bottom - top) < static_cast<float>(BandedArea) || bottom - top <= static_cast<float>(BandRows)) {
    return false;
  }
  // SDL takes two triangles in a row that make an upright rectangle in one colour as a filled
  // rectangle; such a pair stays in the stream as it was.
  SDL_Rect area{};
  SDL_Color color{};
  if (at >= runStart + 3 && UprightRectangle(at - 3, area, color)) return false;
  if (at + 6 <= runEnd && UprightRectangle(at, area, color)) return false;
  return true;
}

void GeometryBatch::SendInBands(std::size_t at) {
  // SDL blends a triangle through a scratch surface of its bounding box clipped to the clip
  // rectangle. Clipping to bands of rows, each as wide as the triangle is there, visits every
  // pixel of the triangle once, with the same coverage and colours (the rasteriser tests each
  // pixel against the triangle's own edges), over far fewer pixels than the whole box.
  std::array<SDL_FPoint, 3> corner{};
  for (std::size_t k = 0; k < 3; ++k) corner[k] = vertices[static_cast<std::size_t>(indices[at + k])].position;
  const float top = std::min({corner[0].y, corner[1].y, corner[2].y});
  const float bottom = std::max({corner[0].y, corner[1].y, corner[2].y});
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  for (float bandTop = top; bandTop < bottom; bandTop += static_cast<float>(BandRows)) {
    const float bandBottom = std::min(bottom, bandTop + static_cast<float>(BandRows));
    // The triangle's extent across the band: its corners inside the band and where its edges
    // cross the band's top and bottom.
    float left = 1.0e9f;
    float right = -1.0e9f;
    for (std::size_t k = 0; k < 3; ++k) {
      const SDL_FPoint a = corner[k];
      const SDL_FPoint b = corner[(k + 1) % 3];
      if (a.y >= bandTop && a.y <= bandBottom) {
        left = std::min(left, a.x);
        right = std::max(right, a.x);
      }
      for (const float y : {bandTop, bandBottom}) {
        if ((a.y - y) * (b.y - y) <= 0.0f && a.y != b.y) {
          const float x = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    }
    if (left > right) continue;
    // A pixel of slack either side for the rounding of the crossings.
    const int x0 = static_cast<int>(std::floor(left)) - 1;
    const int x1 = static_cast<int>(std::ceil(right)) + 1;
    const SDL_Rect band{x0, static_cast<int>(bandTop), x1 - x0, static_cast<int>(bandBottom - bandTop)};
    SDL_RenderSetClipRect(renderer, &band);
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data() + at, 3);
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  bandedTriangles += 1;
}

}  // namespace Frontend
