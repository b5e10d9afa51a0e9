/*
 * Pins down the mesh of a rounded rectangle vertex by vertex and index by index. Corners come in
 * the order right-top, left-top, left-bottom, right-bottom; a rounded one lays down its centre,
 * its arc and then its fringe, a sharp one a single vertex. The tests follow the build in that
 * sense: segment count, totals, fitted radii, index layout, fringe. The last ones cover the dirty
 * flag, a radius list of the wrong length and rebuilding without allocation.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <optional>
#include <set>
#include <vector>

#include "Core/UI/RoundedRect.h"
#include "Support/AllocationCounter.h"

namespace {

using Core::UI::GraphicRect;
using Core::UI::RoundedRect;
using Engine::UI::Mesh;

struct Shape {
  float width, height;
  std::vector<float> radii;  // one or four
  bool smooth;
  // Empty means that no canvas scale is given, which the counts below treat like a scale of 1.
  std::optional<float> scaleFactor;
};

RoundedRect Make(const Shape& shape) {
  RoundedRect rect;
  rect.SetRect({shape.width, shape.height, {0.5f, 0.5f}});
  // With one radius the shape keeps its corner centres where they are; four separate radii can
  // shift them, so the two setters are not interchangeable here.
  if (shape.radii.size() == 1) {
    rect.SetRadius(shape.radii[0]);
  } else {
    rect.SetRadius(shape.radii[0], shape.radii[1], shape.radii[2], shape.radii[3]);
  }
  rect.SetSmoothEdge(shape.smooth);
  rect.SetCanvasScaleFactor(shape.scaleFactor);
  return rect;
}

// Counts triangles that repeat an index. It doesn't look at positions, so a flat triangle made of
// three different vertices is not counted.
int Degenerate(const Mesh& mesh) {
  int count = 0;
  const auto& i = mesh.Indices();
  for (std::size_t t = 0; t < i.size(); t += 3) {
    if (i[t] == i[t + 1] || i[t + 1] == i[t + 2] || i[t] == i[t + 2]) ++count;
  }
  return count;
}

void ExpectAt(const Mesh& mesh, std::uint32_t index, float x, float y, const char* what) {
  // An ASSERT leaves only this helper, not the test. That is enough to keep the lookup below from
  // reading past the last vertex.
  ASSERT_LT(index, mesh.VertexCount()) << what;
  const auto& p = mesh.Vertices()[index].Position;
  EXPECT_NEAR(p.x, x, 1e-4f) << what;
  EXPECT_NEAR(p.y, y, 1e-4f) << what;
  EXPECT_EQ(p.z, 0) << what;
}

TEST(RoundedRect, SegmentsFollowTheOnScreenRadius) {
  struct Case {
    float radius;
    std::optional<float> scaleFactor;
    int segments;
  };
  // The value √(radius × scale) × π/4 is rounded up: for 0.5 it is 0.56, which still gives 1
  // segment.
  const Case cases[] = {
      {16, std::nullopt, 4},  // √16 × π/4 = 3.14
      {100, 1.0f, 8},         // 10 × π/4 = 7.85
      {16, 2.0f, 5},          // √32 × π/4 = 4.44
      {20, 1.0f, 4},          // √20 × π/4 = 3.51
      {0.5f, 1.0f, 1},
      {16, 0.0f, 4},  // a broken scale factor counts as none
  };
  for (const Case& c : cases) {
    RoundedRect rect;
    rect.SetCanvasScaleFactor(c.scaleFactor);
    // No mesh is built here, so the pixel scale is brought up to date by hand before the count is
    // asked for.
    rect.UpdatePixelsPerUnit();
    EXPECT_EQ(rect.RadiusToSegmentsCount(c.radius), c.segments) << c.radius;
  }
  RoundedRect onCanvas;
  onCanvas.SetCanvasScaleFactor(2.0f);
  onCanvas.UpdatePixelsPerUnit();
  // Scale 2 makes a pixel half a unit. The fringe test below relies on the same figure.
  EXPECT_EQ(onCanvas.UnitsPerPixel(), 0.5f);
}

TEST(RoundedRect, VertexAndTriangleCounts) {
  struct Case {
    const char* name;
    Shape shape;
    std::size_t vertices;
    std::size_t triangles;
  };
  // A rounded corner of s segments adds s + 2 vertices and s triangles, with the fringe 2s + 2
  // and 3s - 1; sharp corners one vertex; the inner quad and the strips ten triangles.
  const Case cases[] = {
      {"all sharp", {100, 40, {0}, true, std::nullopt}, 4, 10},
      {"at the sharp limit", {100, 40, {0.001f}, true, std::nullopt}, 4, 10},
      {"r16 scale 1 plain", {200, 100, {16}, false, std::nullopt}, 4 * 6, 4 * 4 + 10},
      {"r16 scale 1 smooth", {200, 100, {16}, true, std::nullopt}, 4 * 10, 4 * 11 + 10},
      {"r16 scale 2 plain", {200, 100, {16}, false, 2.0f}, 4 * 7, 4 * 5 + 10},
      {"r16 scale 2 smooth", {200, 100, {16}, true, 2.0f}, 4 * 12, 4 * 14 + 10},
      {"r100 plain", {400, 400, {100}, false, 1.0f}, 4 * 10, 4 * 8 + 10},
      {"100x40 r30 fitted to 20", {100, 40, {30}, false, std::nullopt}, 4 * 6, 4 * 4 + 10},
      {"one rounded corner smooth", {100, 40, {10, 0, 0, 0}, true, std::nullopt}, 8 + 3, 8 + 10},
  };
  // Traced for r16 at scale 2, smooth: 5 segments give 2 × 5 + 2 = 12 vertices and 3 × 5 - 1 = 14
  // triangles a corner, plus the shared ten. With one rounded corner of radius 10, √10 × π/4 =
  // 2.48 gives 3 segments, so 8 vertices and 8 triangles, and the three sharp corners add a vertex
  // each.
  for (const Case& c : cases) {
    RoundedRect rect = Make(c.shape);
    Mesh mesh;
    rect.BuildMesh(mesh);
    EXPECT_EQ(mesh.VertexCount(), c.vertices) << c.name;
    EXPECT_EQ(mesh.TriangleCount(), c.triangles) << c.name;
    for (const std::uint32_t i : mesh.Indices()) ASSERT_LT(i, mesh.VertexCount()) << c.name;
  }
}

TEST(RoundedRect, SharpCornersGiveThePlainRectangleWithEightDegenerateTriangles) {
  RoundedRect rect;
  rect.SetRect({100, 40, {0, 0}});  // pivot at the lower left
  rect.SetRadius(0);
  Mesh mesh;
  rect.BuildMesh(mesh);
  ASSERT_EQ(mesh.VertexCount(), 4u);
  ExpectAt(mesh, 0, 100, 40, "RT");
  ExpectAt(mesh, 1, 0, 40, "LT");
  ExpectAt(mesh, 2, 0, 0, "LB");
  ExpectAt(mesh, 3, 100, 0, "RB");
  // The first two triangles are the real rectangle. The other eight are the edge strips: a sharp
  // corner has one vertex to serve as both centre and arc end, so every strip triangle repeats an
  // index and covers nothing.
  EXPECT_EQ(mesh.Indices(), (std::vector<std::uint32_t>{2, 1, 0, 0, 3, 2, 0, 1, 0, 0, 1, 1, 1, 2, 1, 1, 2, 2, 2, 3,
                                                        2, 2, 3, 3, 3, 0, 3, 3, 0, 0}));
  EXPECT_EQ(Degenerate(mesh), 8);
  for (const auto& v : mesh.Vertices()) {
    EXPECT_EQ(v.Color, Engine::Color::White());
    EXPECT_EQ(v.Uv, glm::vec2(0));
  }
}

TEST(RoundedRect, RadiiThatDoNotFitAreScaledEdgeByEdgeInOrder) {
  // 100 x 40 with radius 30: the left and right edges (30 + 30 > 40) bring every radius to 20.
  RoundedRect common = Make({100, 40, {30}, false, std::nullopt});
  Mesh mesh;
  common.BuildMesh(mesh);
  // Radius 20 gives 4 segments, so each corner takes 6 vertices: RT 0 to 5, LT 6 to 11, LB 12 to
  // 17, RB 18 to 23. Every arc runs clockwise. Vertex 2 is 22.5 degrees on from the top: 30 + 20 ×
  // sin 22.5° = 37.65 and 20 × cos 22.5° = 18.48.
  ExpectAt(mesh, 0, 30, 0, "RT centre: the corner minus (20, 20)");
  ExpectAt(mesh, 1, 30, 20, "RT arc starts at its top point");
  ExpectAt(mesh, 2, 37.6536686f, 18.4775907f, "a sixteenth of a turn on");
  ExpectAt(mesh, 5, 50, 0, "RT arc ends at its right point");
  ExpectAt(mesh, 6, -30, 0, "LT centre");
  ExpectAt(mesh, 7, -50, 0, "LT arc from its left point");
  ExpectAt(mesh, 11, -30, 20, "to its top point");
  ExpectAt(mesh, 13, -30, -20, "LB from its bottom point");
  ExpectAt(mesh, 17, -50, 0, "to its left point");
  ExpectAt(mesh, 19, 50, 0, "RB from its right point");
  ExpectAt(mesh, 23, 30, -20, "to its bottom point");

  // Order matters: the top edge first takes RT to 25 (and LT to 75), then the left edge takes
  // LT to 28.57 and LB to 11.43; the right edge (25 + 0) fits.
  RoundedRect uneven = Make({100, 40, {30, 90, 30, 0}, false, std::nullopt});
  uneven.BuildMesh(mesh);
  const float rt = 25;
  // Asked after the build, so the count uses the same pixel scale as the mesh: √25 × π/4 = 3.93,
  // hence 4.
  const int rtSegments = uneven.RadiusToSegmentsCount(rt);
  ExpectAt(mesh, 1, 50 - rt, 20, "RT's top point");
  // RT takes one centre and segments + 1 arc points, so LT's centre is at index 6 and its left
  // point at 7.
  const std::uint32_t lt = 2 + static_cast<std::uint32_t>(rtSegments);  // LT's centre
  const float ltRadius = 28.5714286f;
  ExpectAt(mesh, lt + 1, -50, 20 - ltRadius, "LT's left point");
}

TEST(RoundedRect, SeparateRadiiMoveTheHubAndLayOutIndicesCornerByCorner) {
  RoundedRect rect = Make({100, 40, {10, 0, 0, 0}, false, std::nullopt});
  Mesh mesh;
  rect.BuildMesh(mesh);
  ASSERT_EQ(mesh.VertexCount(), 8u);
  // A move of 5 along the diagonal is 5 / √2 = 3.5355 on each axis, added to (40, 10).
  ExpectAt(mesh, 0, 43.5355339f, 13.5355339f, "hub: (40, 10) moved 5 toward the corner");
  ExpectAt(mesh, 1, 40, 20, "arc start");
  ExpectAt(mesh, 4, 50, 10, "arc end");
  ExpectAt(mesh, 5, -50, 20, "LT");
  ExpectAt(mesh, 6, -50, -20, "LB");
  ExpectAt(mesh, 7, 50, -20, "RB");
  // The hub, vertex 0, is RT's corner of the inner quad. The top strip needs one real triangle (0,
  // 5, 1) to reach the arc's start, and the right strip one (7, 4, 0) to reach its end. The left
  // and bottom strips lie between sharp corners or close on one, so their remaining triangles
  // repeat an index.
  EXPECT_EQ(mesh.Indices(), (std::vector<std::uint32_t>{
                                0, 1, 2, 0, 2, 3, 0, 3, 4,            // fan
                                6, 5, 0, 0, 7, 6,                     // inner quad
                                0, 5, 1, 1, 5, 5, 5, 6, 5, 5, 6, 6,   // top, left
                                6, 7, 6, 6, 7, 7, 7, 0, 7, 7, 4, 0})); // bottom, right

  // The same shape and mesh are built again. RT now has its hub at 0, arc at 1 to 4 and fringe at
  // 5 to 7, which pushes LT, LB and RB from 5, 6 and 7 to 8, 9 and 10.
  rect.SetSmoothEdge(true);
  rect.BuildMesh(mesh);
  ASSERT_EQ(mesh.VertexCount(), 11u);
  EXPECT_EQ(mesh.Indices(), (std::vector<std::uint32_t>{
                                0, 1, 2, 0, 2, 3, 0, 3, 4,                  // fan
                                2, 1, 5, 3, 2, 6, 2, 5, 6, 4, 3, 7, 3, 6, 7,  // fringe
                                9, 8, 0, 0, 10, 9,
                                0, 8, 1, 1, 8, 8, 8, 9, 8, 8, 9, 9,
                                9, 10, 9, 9, 10, 10, 10, 0, 10, 10, 4, 0}));
  // The arc's inner points come a pixel in; the fringe is clear.
  ExpectAt(mesh, 1, 40, 20, "arc ends keep the full radius");
  // Measured from the unmoved arc centre (40, 10), not from the hub: radius 10 less one pixel,
  // which is one unit without a scale factor.
  const auto& inner = mesh.Vertices()[2].Position;
  EXPECT_NEAR(glm::length(glm::vec2(inner) - glm::vec2(40, 10)), 9, 1e-4f);
  for (std::uint32_t i = 5; i < 8; ++i) EXPECT_EQ(mesh.Vertices()[i].Color.A, 0) << i;
  EXPECT_EQ(mesh.Vertices()[4].Color.A, 1);
}

TEST(RoundedRect, FringeAtScaleTwo) {
  RoundedRect rect = Make({200, 100, {16}, true, 2.0f});
  rect.SetColor(Engine::Color(0.2f, 0.4f, 0.6f, 0.8f));
  Mesh mesh;
  rect.BuildMesh(mesh);
  // RT: centre (84, 34), 5 segments; arc 1..6, fringe 7..11.
  ExpectAt(mesh, 0, 84, 34, "centre (one radius: not moved)");
  // A pixel is 0.5 units here, so the radius is 15.5. One segment is 18 degrees: 84 + 15.5 × sin
  // 18° = 88.79 and 34 + 15.5 × cos 18° = 48.74.
  ExpectAt(mesh, 2, 88.7897634f, 48.7413760f, "inner arc point at 16 - 0.5");
  // The fringe point sits halfway through the segment, at 9 degrees. Dividing by the cosine lifts
  // it to the height of the full radius: 34 + 16 = 50.
  ExpectAt(mesh, 7, 86.5341510f, 50, "first fringe point: 16 / cos(π/20) out, on the top edge's line");
  // Only alpha drops to 0. Keeping the red, green and blue values lets the edge fade out without
  // drifting toward another colour.
  EXPECT_EQ(mesh.Vertices()[7].Color, Engine::Color(0.2f, 0.4f, 0.6f, 0));
  EXPECT_EQ(mesh.Vertices()[6].Color, Engine::Color(0.2f, 0.4f, 0.6f, 0.8f));
  // Each strip now joins corners that have separate centre and arc vertices, so no triangle has to
  // repeat an index.
  EXPECT_EQ(Degenerate(mesh), 0) << "every corner is rounded";
}

TEST(RoundedRect, RadiusSettersReuseTheArrayAndMarkTheMeshDirty) {
  RoundedRect rect;
  Mesh mesh;
  rect.BuildMesh(mesh);
  // Building clears the flag. The later checks need this clean start to show which setter raises
  // it again.
  EXPECT_FALSE(rect.IsMeshDirty());
  rect.SetRadius(5);
  EXPECT_TRUE(rect.IsSameRadius());
  EXPECT_EQ(rect.Radius(), std::vector<float>{5});
  EXPECT_TRUE(rect.IsMeshDirty());
  rect.SetRadius(1, 2, 3, 4);
  EXPECT_FALSE(rect.IsSameRadius());
  EXPECT_EQ(rect.Radius(), (std::vector<float>{1, 2, 3, 4}));
  rect.BuildMesh(mesh);
  // Writing the value already held must leave the mesh clean, so a repeated setter call costs no
  // rebuild.
  rect.SetSmoothEdge(true);  // already on
  EXPECT_FALSE(rect.IsMeshDirty());
  rect.SetRect({10, 10, {0.5f, 0.5f}});
  EXPECT_TRUE(rect.IsMeshDirty());
}

TEST(RoundedRect, TwoRadiiAreNotReadPastTheirEnd) {
  // Not a valid set: the two given corners are rounded, the others read as sharp.
  RoundedRect rect;
  rect.SetRect({100, 40, {0.5f, 0.5f}});
  Engine::UI::Mesh mesh;
  std::vector<float> two{10, 10};
  // Authored data can hold any count; reach it through the field table.
  Engine::ForEachField(rect, [&](std::string_view name, auto& member) {
    // The visitor is compiled once for each field type, and the assignment would not compile for
    // the others, so the type is tested at compile time and the name at run time.
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(member)>, std::vector<float>>) {
      // Writing the member directly goes round the setters, which take only one or four values, so
      // a list of two reaches the build.
      if (name == "radius") member = two;
    }
  });
  rect.SetSmoothEdge(false);
  rect.BuildMesh(mesh);
  // Radius 10 gives 3 segments, so the two rounded corners have 3 + 2 vertices each with the
  // fringe off.
  EXPECT_EQ(mesh.VertexCount(), 5u + 5u + 1u + 1u);
}

TEST(RoundedRect, RebuildingAnUnchangedSizeAllocatesNothing) {
  RoundedRect rect = Make({200, 80, {12, 24, 6, 30}, true, 1.5f});
  Mesh mesh;
  // The first build runs before counting starts, so the storage it needs is already in place when
  // the loop begins.
  rect.BuildMesh(mesh);
  const std::size_t vertices = mesh.VertexCount();
  Support::AllocationScope scope;
  for (int i = 0; i < 100; ++i) {
    // A new colour each round changes the mesh content while the vertex count stays the same.
    rect.SetColor(Engine::Color(0.01f * i, 0, 0, 1));
    rect.BuildMesh(mesh);
  }
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_EQ(mesh.VertexCount(), vertices);
}

}  // namespace
