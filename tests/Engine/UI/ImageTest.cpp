/*
 * Checks the meshes an Image builds for filled, aspect-preserving and plain drawing. Tests set
 * properties on an image, fetch its mesh and measure that geometry through its bounds, its area or
 * whether a point lies in it, so they don't depend on how the triangles are arranged. Two
 * parameterised tables cover linear and radial fills. All positions are relative to the pivot,
 * with y pointing up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Engine/UI/UIFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace ImageTests {

using Engine::UI::FillMethod;
using Engine::UI::Image;
using Engine::UI::ImageType;
using Engine::UI::Mesh;
using UITesting::Near;

struct Bounds {
  // Starts inside out, so the first vertex replaces both corners. A mesh without vertices keeps
  // these values.
  glm::vec2 Min{1e9f};
  glm::vec2 Max{-1e9f};
};

Bounds BoundsOf(const Mesh& mesh) {
  Bounds b;
  for (const auto& vertex : mesh.Vertices()) {
    b.Min = glm::min(b.Min, glm::vec2(vertex.Position));
    b.Max = glm::max(b.Max, glm::vec2(vertex.Position));
  }
  return b;
}

// Covered area, whatever the winding.
float AreaOf(const Mesh& mesh) {
  float area = 0;
  const auto& v = mesh.Vertices();
  const auto& i = mesh.Indices();
  // Written as t + 2 < size because the sizes are unsigned: size - 2 would wrap round for an empty
  // mesh.
  for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
    const glm::vec2 a(v[i[t]].Position);
    const glm::vec2 b(v[i[t + 1]].Position);
    const glm::vec2 c(v[i[t + 2]].Position);
    // Half the cross product of two edges, made positive per triangle so that windings cannot
    // cancel out. Overlapping triangles would be counted twice.
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

class ImageTest : public UITesting::UIFixture {
 protected:
  // 100 x 100, centred pivot: x and y -50..50.
  Image& MakeFilled(FillMethod method, int origin, float amount, bool clockwise = true) {
    // The origin is a plain number because its meaning depends on the method: 0 is the left for a
    // horizontal fill, but the bottom for a vertical or radial one.
    Image& image = MakeImage(MakeCanvas("Canvas").GetGameObject(), "Bar", {100, 100});
    image.SetType(ImageType::Filled);
    image.SetFillMethod(method);
    image.SetFillOrigin(origin);
    image.SetFillAmount(amount);
    image.SetFillClockwise(clockwise);
    return image;
  }
};

struct LinearCase {
  // Becomes part of the test's name through the generator below, so it has to be unique in the
  // table and made of letters, digits or underscores.
  std::string Name;
  FillMethod Method;
  int Origin;
  float Amount;
  glm::vec2 Min;
  glm::vec2 Max;
};

class LinearFill : public ImageTest, public testing::WithParamInterface<LinearCase> {};

TEST_P(LinearFill, TheMeshCoversTheFilledPart) {
  const LinearCase& c = GetParam();
  Image& image = MakeFilled(c.Method, c.Origin, c.Amount);
  const Mesh& mesh = image.GetMesh();
  // One rectangle is expected, so together with this count the bounds describe the whole shape.
  ASSERT_EQ(mesh.TriangleCount(), 2u);
  const Bounds b = BoundsOf(mesh);
  EXPECT_TRUE(Near(b.Min, c.Min));
  EXPECT_TRUE(Near(b.Max, c.Max));
  // The texture is cut, not squeezed: its coordinates follow the positions.
  for (const auto& vertex : mesh.Vertices()) {
    // With a quarter filled from the left, the cut edge lies at x = -25 and must have u = (-25 +
    // 50) / 100 = 0.25, not 1.
    EXPECT_TRUE(Near(vertex.Uv, (glm::vec2(vertex.Position) + glm::vec2(50)) / 100.0f));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LinearFill,
    testing::Values(LinearCase{"FromTheLeft", FillMethod::Horizontal, 0, 0.25f, {-50, -50}, {-25, 50}},
                    LinearCase{"FromTheRight", FillMethod::Horizontal, 1, 0.25f, {25, -50}, {50, 50}},
                    LinearCase{"FromTheBottom", FillMethod::Vertical, 0, 0.6f, {-50, -50}, {50, 10}},
                    LinearCase{"FromTheTop", FillMethod::Vertical, 1, 0.6f, {-50, -10}, {50, 50}},
                    LinearCase{"Full", FillMethod::Horizontal, 0, 1, {-50, -50}, {50, 50}}),
    [](const testing::TestParamInfo<LinearCase>& p) { return p.param.Name; });

struct RadialCase {
  int Origin;
  float Amount;
  bool Clockwise;
  // A point that must be inside the pie, and one that must be outside.
  glm::vec2 Inside;
  glm::vec2 Outside;
};

class RadialFill : public ImageTest, public testing::WithParamInterface<RadialCase> {};

bool InMesh(const Mesh& mesh, glm::vec2 p) {
  const auto& v = mesh.Vertices();
  const auto& i = mesh.Indices();
  for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
    const glm::vec2 a(v[i[t]].Position);
    const glm::vec2 b(v[i[t + 1]].Position);
    const glm::vec2 c(v[i[t + 2]].Position);
    // Positive on one side of the line through p1 and p2, negative on the other and zero on it.
    const auto side = [](glm::vec2 p1, glm::vec2 p2, glm::vec2 q) {
      return (p2.x - p1.x) * (q.y - p1.y) - (q.x - p1.x) * (p2.y - p1.y);
    };
    const float d1 = side(a, b, p);
    const float d2 = side(b, c, p);
    const float d3 = side(c, a, p);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    // The point is inside when it is on the same side of all three edges, whichever way the
    // triangle winds. A zero counts for neither sign, so points on an edge are inside.
    if (!(negative && positive)) return true;
  }
  return false;
}

TEST_P(RadialFill, ThePieGrowsFromItsOriginInItsDirection) {
  const RadialCase& c = GetParam();
  Image& image = MakeFilled(FillMethod::Radial360, c.Origin, c.Amount, c.Clockwise);
  const Mesh& mesh = image.GetMesh();
  // At eighths of a turn a square's pie covers exactly that share of it.
  EXPECT_NEAR(AreaOf(mesh), 10000.0f * c.Amount, 1.0f);
  // The area is the same for either direction, so these points tell them apart. A quarter
  // clockwise from the bottom fills the lower left, which holds (-30, -10) but not its mirror
  // image (30, -10).
  EXPECT_TRUE(InMesh(mesh, c.Inside));
  EXPECT_FALSE(InMesh(mesh, c.Outside));
}

// Origins: 0 bottom, 1 right, 2 top, 3 left. Clockwise on screen (y up).
INSTANTIATE_TEST_SUITE_P(Table, RadialFill,
                         testing::Values(RadialCase{0, 0.25f, true, {-30, -10}, {30, -10}},
                                         RadialCase{0, 0.25f, false, {30, -10}, {-30, -10}},
                                         RadialCase{2, 0.25f, true, {30, 10}, {-30, 10}},
                                         RadialCase{1, 0.5f, true, {0, -30}, {0, 30}},
                                         RadialCase{3, 0.75f, true, {0, 30}, {-30, -10}},
                                         RadialCase{0, 0.125f, true, {-5, -40}, {-40, -5}},
                                         RadialCase{2, 1.0f, true, {-45, -45}, {60, 0}}));

TEST_F(ImageTest, AnEmptyFillDrawsNothing) {
  Image& image = MakeFilled(FillMethod::Horizontal, 0, 0);
  EXPECT_EQ(image.GetMesh().TriangleCount(), 0u);
  Engine::UI::Canvas& canvas = *image.GetCanvas();
  EXPECT_TRUE(canvas.RenderList().empty());
  // An amount above 1 is cut to 1. The canvas was already asked for its list while the fill was
  // empty, so it has to notice the change.
  image.SetFillAmount(2);
  EXPECT_EQ(image.FillAmount(), 1.0f);
  EXPECT_EQ(canvas.RenderList().size(), 1u) << "the fill changed: the mesh is rebuilt";
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteInsideAtThePivot) {
  Image& image = MakeImage(MakeCanvas("Canvas").GetGameObject(), "Icon", {200, 100});
  // Scaled by 2, the square sprite is as large as a 200 x 100 rectangle allows: 100 x 100, or -50
  // to 50 about the centred pivot.
  image.SetSpriteSize({50, 50});
  EXPECT_TRUE(Near(BoundsOf(image.GetMesh()).Max, {100, 50})) << "fills the rectangle while not preserving";
  image.SetPreserveAspect(true);
  Bounds b = BoundsOf(image.GetMesh());
  EXPECT_TRUE(Near(b.Min, {-50, -50}));
  EXPECT_TRUE(Near(b.Max, {50, 50}));
  // The pivot moves the origin to the rectangle's lower left corner and also decides where the
  // spare width goes: the sprite now sits against the left edge, from 0 to 100.
  image.GetRectTransform().SetPivot({0, 0});
  b = BoundsOf(image.GetMesh());
  EXPECT_TRUE(Near(b.Min, {0, 0}));
  EXPECT_TRUE(Near(b.Max, {100, 100}));
}

TEST_F(ImageTest, TheMeshCarriesTheColourAndFollowsTheRectangle) {
  Image& image = MakeImage(MakeCanvas("Canvas").GetGameObject(), "Plain", {100, 100});
  image.SetColor({1, 0, 0, 1});
  const Mesh& mesh = image.GetMesh();
  // Stops the test here if the count is wrong, so the first vertex is not read from an empty mesh.
  ASSERT_EQ(mesh.VertexCount(), 4u);
  EXPECT_EQ(mesh.Vertices()[0].Color, Engine::Color(1, 0, 0, 1));
  // The mesh is asked for again after the resize; with a centred pivot, half of 40 x 20 gives the
  // corner (20, 10).
  image.GetRectTransform().SetSizeDelta({40, 20});
  EXPECT_TRUE(Near(BoundsOf(image.GetMesh()).Max, {20, 10}));
}

}  // namespace
