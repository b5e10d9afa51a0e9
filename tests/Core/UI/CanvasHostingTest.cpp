/*
 * Checks that the rounded rectangle and the rectangle geometry work with the engine's real canvas
 * types. A small adapter feeds the graphic's size, colour and scale into the shape, and the
 * graphic calls it when its mesh is asked for. The geometry is written to a RectTransform and read
 * back. The fixture's canvas has scale factor 2, which the expected segment counts depend on.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Core/UI/RectGeometry.h"
#include "Core/UI/RoundedRect.h"
#include "Engine/Application.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/MeshGraphic.h"
#include "Engine/UI/RectTransform.h"
#include "Support/SceneFixture.h"

namespace {

using Core::UI::RectGeometry;
using Core::UI::RoundedRect;
using Engine::UI::RectTransform;

// A rounded rectangle as a canvas mesh builder: the graphic's rectangle, colour and canvas
// scale go in, the shape's mesh comes out.
class RoundedRectBuilder : public Engine::UI::IMeshBuilder {
 public:
  RoundedRect shape;

  void BuildMesh(Engine::UI::Mesh& mesh, const Engine::UI::MeshBuildContext& context) override {
    shape.SetRect({context.LocalRect.Width, context.LocalRect.Height, context.Pivot});
    shape.SetColor(context.Color);
    shape.SetCanvasScaleFactor(context.CanvasScaleFactor);
    shape.BuildMesh(mesh);
  }
  // Passes on the shape's own flag. A change made straight on builder.shape doesn't go through the
  // graphic, so this is how the next GetMesh() learns that it must rebuild.
  bool IsMeshDirty() const override { return shape.IsMeshDirty(); }
};

class CanvasHosting : public testing::Test {
 protected:
  CanvasHosting() : app(TestSupport::SettingsFor(dir.Path())) {
    Engine::GameObject& root = app.Scenes().GetActiveScene().CreateGameObject("Canvas");
    RectTransform::Of(root);
    canvas = &root.AddComponent<Engine::UI::Canvas>();
    canvas->SetScaleFactor(2);
    canvas->UpdateLayout();
  }

  // Declared before app because app's settings are made from its path. Members are also destroyed
  // in reverse, so the directory outlasts the application.
  TestSupport::TempDir dir;
  Engine::Application app;
  Engine::UI::Canvas* canvas = nullptr;
};

TEST_F(CanvasHosting, AMeshGraphicDrawsARoundedRectangle) {
  Engine::GameObject& object = canvas->GetGameObject().CreateChild("Panel");
  RectTransform::Of(object).SetSizeDelta({100, 40});
  auto& graphic = object.AddComponent<Engine::UI::MeshGraphic>();
  graphic.SetColor({0.2f, 0.4f, 0.6f, 1});
  auto& builder = graphic.EmplaceMeshBuilder<RoundedRectBuilder>();
  builder.shape.SetRadius(16);
  builder.shape.SetSmoothEdge(false);

  const Engine::UI::Mesh& mesh = graphic.GetMesh();
  // Radius 16 at scale factor 2: 5 segments a corner, s + 2 vertices each.
  EXPECT_EQ(mesh.VertexCount(), 4u * 7u);
  float maxX = -1e9f;
  for (const auto& vertex : mesh.Vertices()) {
    maxX = std::max(maxX, vertex.Position.x);
    EXPECT_EQ(vertex.Color, Engine::Color(0.2f, 0.4f, 0.6f, 1));
  }
  // The panel is 100 wide around a centred pivot, so its right edge lies at 50.
  EXPECT_FLOAT_EQ(maxX, 50.0f);

  // √(2 × 2) × π/4 = 1.57 gives 2 segments, hence 2 + 2 = 4 vertices a corner.
  builder.shape.SetRadius(2);
  EXPECT_EQ(graphic.GetMesh().VertexCount(), 4u * 4u) << "the builder's own change rebuilds the mesh";
  const auto& items = canvas->RenderList();
  ASSERT_EQ(items.size(), 1u);
  // Compares addresses: the render list refers to the graphic's own mesh, not to a copy.
  EXPECT_EQ(items[0].Mesh, &graphic.GetMesh());
}

TEST_F(CanvasHosting, RectGeometryReadsAndWritesARectTransform) {
  static_assert(Core::UI::AnchoredRect<RectTransform>);
  Engine::GameObject& object = canvas->GetGameObject().CreateChild("Knob");
  RectTransform& knob = RectTransform::Of(object);
  const RectGeometry on({1, 0}, {1, 1}, {-40, 4}, {-4, -4});
  on.Apply(knob);
  EXPECT_EQ(RectGeometry(knob), on);
  // Both x anchors are 1, so the width comes from the offsets alone: -4 - (-40) = 36. The y
  // anchors span the canvas height of 480, less 4 at each end.
  EXPECT_EQ(knob.Size(), glm::vec2(36, 480 - 8));
  // Halfway, the anchors are (0.5, 0) and (0.5, 1) and the offsets (-18, 4) and (18, -4).
  const RectGeometry half = RectGeometry::Lerp(RectGeometry({0, 0}, {0, 1}, {4, 4}, {40, -4}), on, 0.5f);
  half.Apply(knob);
  EXPECT_EQ(RectGeometry(knob), half);
}

}  // namespace
