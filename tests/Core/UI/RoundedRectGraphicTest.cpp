/*
 * Loads a rounded rectangle graphic from scene text and compares its mesh with one built directly
 * by the shape class from the same inputs. Vertices and indices must match exactly, so the
 * component may add nothing of its own. The box is 120 x 60 on a canvas of scale factor 2. Later
 * changes to the radius, the smooth edge and the size must show up in the next mesh asked for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/CoreComponents.h"
#include "Core/UI/RoundedRectGraphic.h"
#include "Engine/Application.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Support/SceneFixture.h"

namespace {

using Core::UI::RoundedRect;
using Core::UI::RoundedRectGraphic;

// The geometry on its own, built as the graphic's canvas would have it build.
Engine::UI::Mesh Expected(const std::vector<float>& radii, float width, float height, Engine::Color color, float scale) {
  RoundedRect shape;
  shape.SetRect({width, height, {0.5f, 0.5f}});
  shape.SetColor(color);
  shape.SetCanvasScaleFactor(scale);
  // One value goes to the common-radius setter. Otherwise four entries are read, so a caller must
  // pass one value or at least four.
  if (radii.size() == 1) {
    shape.SetRadius(radii[0]);
  } else {
    shape.SetRadius(radii[0], radii[1], radii[2], radii[3]);
  }
  Engine::UI::Mesh mesh;
  shape.BuildMesh(mesh);
  return mesh;
}

class RoundedRectGraphicTest : public testing::Test {
 protected:
  // The fields argument is raw JSON spliced in after a comma, so it must be a non-empty list of
  // members without braces, such as "radius": [8]. The returned reference belongs to the loaded
  // scene and ends when that scene is unloaded.
  RoundedRectGraphic& Load(const std::string& fields) {
    Core::RegisterCoreComponents(app.Components());
    const std::string scene = R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"},
        {"type": "Canvas", "scaleFactor": 2}], "children": [{"name": "Box", "components": [
        {"type": "RectTransform", "sizeDelta": [120, 60]}, {"type": "RoundedRect", "color": "#336699", )" +
                              fields + "}]}]}]}";
    const auto result = app.Scenes().LoadSceneFromText("Test", scene, "Test.json");
    // An EXPECT, because gtest's ASSERT macros can be used only in functions that return void.
    EXPECT_TRUE(result.Loaded && result.Problems.empty()) << result.Error << testing::PrintToString(result.Problems);
    app.Step(0.02f);
    return *app.Scenes().Find("Canvas/Box")->GetComponent<RoundedRectGraphic>();
  }

  // Must come before app, whose initializer reads its path.
  TestSupport::TempDir dir;
  Engine::Application app{TestSupport::SettingsFor(dir.Path())};
};

TEST_F(RoundedRectGraphicTest, TheGraphicsMeshIsTheRoundedRectanglesOwn) {
  struct Case {
    std::string Fields;
    std::vector<float> Radii;
  };
  const std::vector<Case> cases = {{R"("radius": [12])", {12}},
                                   {R"("radius": [4, 24, 0, 16], "smoothEdge": true)", {4, 24, 0, 16}},
                                   // Two values are no valid set: the corners they leave out are sharp.
                                   {R"("radius": [10, 20])", {10, 20, 0, 0}}};
  // The same colour as the scene's #336699, worked out per channel: 0x33 / 255 = 0.2, then 0.4 and
  // 0.6.
  const Engine::Color color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fields);
    // Clears the previous round's scene, so that "Canvas/Box" can only find the box about to be
    // loaded.
    app.Scenes().UnloadAll();
    RoundedRectGraphic& graphic = Load(c.Fields);
    const Engine::UI::Mesh expected = Expected(c.Radii, 120, 60, color, 2.0f);
    const Engine::UI::Mesh& mesh = graphic.GetMesh();
    EXPECT_EQ(mesh.Vertices(), expected.Vertices());
    EXPECT_EQ(mesh.Indices(), expected.Indices());
  }
}

TEST_F(RoundedRectGraphicTest, NewRadiiOrSizesRebuildTheMesh) {
  RoundedRectGraphic& graphic = Load(R"("radius": [8])");
  // The count is copied because GetMesh() returns a reference to a mesh that later rebuilds
  // change. Radius 8 gives √16 × π/4 = 3.14, so 4 segments; radius 30 gives √60 × π/4 = 6.08, so
  // 7, and the counts must differ.
  const std::size_t before = graphic.GetMesh().VertexCount();
  graphic.SetRadius(30);
  const Engine::Color color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f);
  EXPECT_EQ(graphic.GetMesh().Vertices(), Expected({30}, 120, 60, color, 2.0f).Vertices());
  EXPECT_NE(graphic.GetMesh().VertexCount(), before);
  graphic.SetSmoothEdge(false);
  // The smooth edge and the size both change before the mesh is asked for again, so one rebuild
  // has to take in both.
  graphic.GetRectTransform().SetSizeDelta(glm::vec2(200, 100));
  // Built by hand because Expected() has no way to turn the smooth edge off.
  RoundedRect sharpEdged;
  sharpEdged.SetRect({200, 100, {0.5f, 0.5f}});
  sharpEdged.SetColor(color);
  sharpEdged.SetCanvasScaleFactor(2.0f);
  sharpEdged.SetRadius(30);
  sharpEdged.SetSmoothEdge(false);
  Engine::UI::Mesh expected;
  sharpEdged.BuildMesh(expected);
  EXPECT_EQ(graphic.GetMesh().Vertices(), expected.Vertices());
}

}  // namespace
