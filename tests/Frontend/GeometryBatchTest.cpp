#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "Frontend/GeometryBatch.h"

// The batch sends plain-colour triangles the cheap way (opaque ones unblended, opaque upright
// rectangles filled, invisible ones dropped, large translucent ones blended in bands of rows). Each case draws the same triangles through the
// batch and, as before it took those shortcuts, straight to SDL with blending, each over the
// same patterned ground, and the two pictures must match byte for byte: in the offscreen
// surface's format and in a window's (no alpha channel).
namespace GeometryBatchTests {

struct Surface {
  explicit Surface(Uint32 format) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, format);
    if (surface != nullptr) renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~Surface() {
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (surface != nullptr) SDL_FreeSurface(surface);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // A ground that shows what blending does: stripes of different colours and a gradient.
  void PaintGround() const {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 30, 60, 90, 255);
    SDL_RenderClear(renderer);
    for (int x = 0; x < Width; x += 8) {
      SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(x * 3), 200, static_cast<Uint8>(255 - x * 2), 255);
      const SDL_Rect stripe{x, 0, 4, Height};
      SDL_RenderFillRect(renderer, &stripe);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  }

  // Red, green, blue and alpha of every pixel, as the format means them: a window's surface
  // has a padding byte where the alpha would be, which nothing shows.
  std::vector<Uint8> Pixels() const {
    SDL_RenderPresent(renderer);
    SDL_RenderFlush(renderer);
    std::vector<Uint8> rgba;
    for (int y = 0; y < surface->h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) {
        Uint8 channel[4];
        SDL_GetRGBA(row[x], surface->format, &channel[0], &channel[1], &channel[2], &channel[3]);
        rgba.insert(rgba.end(), channel, channel + 4);
      }
    }
    return rgba;
  }

  static constexpr int Width = 160;
  static constexpr int Height = 120;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

struct Mesh {
  std::vector<SDL_Vertex> Vertices;
  std::vector<int> Indices;
};

SDL_Vertex At(float x, float y, SDL_Color color) { return {{x, y}, color, {0, 0}}; }

constexpr SDL_Color Red{220, 40, 30, 255};
constexpr SDL_Color Green{20, 180, 60, 255};
constexpr SDL_Color HalfBlue{30, 60, 230, 128};
constexpr SDL_Color Clear{250, 250, 250, 0};

// An upright rectangle in the order the UI builds one (bottom-left, top-left, top-right,
// bottom-right; triangles 0 1 2 and 2 3 0, sharing the rising diagonal) or by the other diagonal.
Mesh Rectangle(float left, float top, float right, float bottom, SDL_Color color, bool risingDiagonal = true) {
  Mesh mesh;
  if (risingDiagonal) {
    mesh.Vertices = {At(left, bottom, color), At(left, top, color), At(right, top, color), At(right, bottom, color)};
  } else {
    mesh.Vertices = {At(left, top, color), At(right, top, color), At(right, bottom, color), At(left, bottom, color)};
  }
  mesh.Indices = {0, 1, 2, 2, 3, 0};
  return mesh;
}

Mesh Join(const std::vector<Mesh>& parts) {
  Mesh joined;
  for (const Mesh& part : parts) {
    const int first = static_cast<int>(joined.Vertices.size());
    joined.Vertices.insert(joined.Vertices.end(), part.Vertices.begin(), part.Vertices.end());
    for (const int index : part.Indices) joined.Indices.push_back(first + index);
  }
  return joined;
}

struct Case {
  std::string Name;
  Mesh Triangles;
  std::size_t Filled;   // triangles expected to go as filled rectangles
  std::size_t Dropped;  // triangles expected to be dropped
  std::size_t Banded = 0;  // translucent triangles expected to be blended in bands of rows
};

std::vector<Case> Cases() {
  Mesh gradient = Rectangle(4, 4, 40, 30, Red);
  gradient.Vertices[2].color = Green;
  // Two triangles over the same rectangle that overlap instead of sharing a diagonal.
  Mesh overlapping;
  overlapping.Vertices = {At(4, 4, Green), At(40, 4, Green), At(4, 30, Green), At(40, 30, Green)};
  overlapping.Indices = {0, 1, 2, 0, 1, 3};
  Mesh rotated;
  rotated.Vertices = {At(30, 2, Red), At(58, 20, Red), At(34, 46, Red), At(6, 26, Red)};
  rotated.Indices = {0, 1, 2, 2, 3, 0};
  Mesh lone;
  lone.Vertices = {At(2, 40, Green), At(60, 44, Green), At(20, 10, Green)};
  lone.Indices = {0, 1, 2};
  Mesh invisible = lone;
  for (SDL_Vertex& vertex : invisible.Vertices) vertex.color = Clear;
  Mesh fading = lone;
  fading.Vertices[0].color = Clear;
  Mesh wide;
  wide.Vertices = {At(2, 4, HalfBlue), At(150, 60, HalfBlue), At(30, 115, HalfBlue)};
  wide.Indices = {0, 1, 2};
  Mesh wideShaded = wide;
  wideShaded.Vertices[1].color = {250, 200, 20, 90};
  wideShaded.Vertices[2].color = {20, 250, 200, 200};
  // A translucent ground seen in perspective, partly off the surface.
  Mesh ground;
  ground.Vertices = {At(-30, 118, HalfBlue), At(40, 12, HalfBlue), At(120, 12, HalfBlue), At(190, 118, HalfBlue)};
  ground.Indices = {0, 1, 2, 2, 3, 0};
  return {
      {"opaque rectangle, rising diagonal", Rectangle(4, 4, 40, 30, Red), 2, 0},
      {"opaque rectangle, falling diagonal", Rectangle(10, 6, 50, 44, Green, false), 2, 0},
      {"rectangle past the edges", Rectangle(-20, -10, 90, 20, Red), 2, 0},
      {"one pixel rectangle", Rectangle(7, 9, 8, 10, Green), 2, 0},
      {"translucent rectangle", Rectangle(4, 4, 40, 30, HalfBlue), 0, 0},
      {"rectangle in two colours", gradient, 0, 0},
      {"rectangle off whole pixels", Rectangle(4.5f, 4, 40, 30.25f, Red), 0, 0},
      {"overlapping triangles over a rectangle", overlapping, 0, 0},
      {"rotated opaque quad", rotated, 0, 0},
      {"invisible triangle", invisible, 0, 1},
      {"triangle fading to nothing", fading, 0, 0},
      {"large translucent triangle", wide, 0, 0, 1},
      {"large translucent triangle in three colours", wideShaded, 0, 0, 1},
      {"large translucent ground in perspective", ground, 0, 0, 2},
      {"large translucent upright rectangle", Rectangle(5, 5, 150, 110, HalfBlue), 0, 0, 0},
      {"layers in order", Join({Rectangle(0, 0, 30, 30, Red), Rectangle(10, 10, 50, 40, HalfBlue), lone,
                                 invisible, Rectangle(20, 5, 60, 25, Green, false), rotated,
                                 Rectangle(0, 20, 64, 48, HalfBlue), ground, Rectangle(30, 30, 90, 90, Red), wide}),
       6, 1, 3},
  };
}

class GeometryBatchDrawing : public testing::TestWithParam<Uint32> {};

TEST_P(GeometryBatchDrawing, DrawsWhatBlendedTrianglesDraw) {
  for (const Case& test : Cases()) {
    SCOPED_TRACE(test.Name);
    Surface batched(GetParam());
    Surface blended(GetParam());
    ASSERT_NE(batched.renderer, nullptr) << SDL_GetError();
    ASSERT_NE(blended.renderer, nullptr) << SDL_GetError();
    batched.PaintGround();
    blended.PaintGround();

    Frontend::GeometryBatch batch(batched.renderer);
    const int first = batch.Begin(nullptr);
    for (const SDL_Vertex& vertex : test.Triangles.Vertices) batch.Vertex(vertex);
    const std::vector<int>& indices = test.Triangles.Indices;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
      batch.Triangle(first + indices[i], first + indices[i + 1], first + indices[i + 2]);
    }
    batch.Flush();
    SDL_RenderGeometry(blended.renderer, nullptr, test.Triangles.Vertices.data(),
                       static_cast<int>(test.Triangles.Vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));

    EXPECT_EQ(batch.TriangleCount(), indices.size() / 3);
    EXPECT_EQ(batch.FilledRectangleTriangles(), test.Filled);
    EXPECT_EQ(batch.DroppedTriangles(), test.Dropped);
    EXPECT_EQ(batch.BandedTriangles(), test.Banded);
    EXPECT_TRUE(batched.Pixels() == blended.Pixels());
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, GeometryBatchDrawing,
                         testing::Values(SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB888),
                         [](const testing::TestParamInfo<Uint32>& format) {
                           return format.param == SDL_PIXELFORMAT_RGB888 ? std::string("Window")
                                                                       : std::string("Offscreen");
                         });

}  // namespace GeometryBatchTests
