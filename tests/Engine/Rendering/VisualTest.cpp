/*
 * Loads one-object scenes from JSON text and checks the component they describe: the values it
 * reads, and where its unit shape and its label end up in the world. Load wraps JSON fragments
 * into a whole scene, loads it into the fixture's application and hands back the component from
 * the loaded object.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "Engine/Application.h"
#include "Engine/Rendering/Visual.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/SceneFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace VisualTests {

using Engine::Rendering::Visual;
using Engine::Rendering::VisualShape;

// The w of 1 makes the matrix's translation count, as it must for a point.
glm::vec3 Apply(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

class VisualTest : public testing::Test {
 protected:
  // The first argument is what goes between the brackets of the component list, while the
  // transform is a complete JSON object.
  Visual& Load(const std::string& components, const std::string& transform = R"({"position": [1, 2, 3]})") {
    const std::string scene =
        R"({"objects": [{"name": "Thing", "transform": )" + transform + R"(, "components": [)" + components + "]}]}";
    const auto result = app.Scenes().LoadSceneFromText("Test", scene, "Test.json");
    // A scene that loads but reports problems fails too, so a misspelt or unknown field is not
    // passed over if the loader reports it.
    EXPECT_TRUE(result.Loaded && result.Problems.empty()) << result.Error << testing::PrintToString(result.Problems);
    return *app.Scenes().Find("Thing")->GetComponent<Visual>();
  }

  // Declared before the application, which is built from its path and is destroyed first.
  TestSupport::TempDir dir;
  Engine::Application app{TestSupport::SettingsFor(dir.Path())};
};

TEST_F(VisualTest, ScenesAuthorItByName) {
  const Visual& visual = Load(R"({"type": "Visual", "shape": "Cylinder", "color": "#FF8000", "size": [2, 3, 2],
                                  "offset": [0, 1.5, 0], "label": "Tower", "labelColor": [0, 0, 0], "labelSize": 20})");
  EXPECT_EQ(visual.Shape(), VisualShape::Cylinder);
  // The hex digits 80 are 128 of 255, slightly more than a half, so 0.5 would not compare equal.
  EXPECT_EQ(visual.GetColor(), Engine::Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
  EXPECT_EQ(visual.Size(), glm::vec3(2, 3, 2));
  EXPECT_EQ(visual.Label(), "Tower");
  EXPECT_EQ(visual.LabelColor(), Engine::Color::Black());
  EXPECT_EQ(visual.LabelSize(), 20.0f);
}

// The size applies first, then the offset, then the object's transform. For the box's y that is 2
// + 2 * (1 + 4 * 0.5) = 8. The label's gap of 0.25 above the top is not scaled with the object.
TEST_F(VisualTest, TheUnitShapeLandsAtTheOffsetWithTheSizeAndTheTransform) {
  struct Case {
    const char* Shape;
    glm::vec3 UnitTop;  // a point of the unit shape
    glm::vec3 World;    // where it lands
    glm::vec3 Label;
  };
  // Object at (1, 2, 3), scaled 2, offset (0, 1, 0), size (2, 4, 6).
  const Case cases[] = {
      {"Box", {0.5f, 0.5f, 0.5f}, {1 + 2, 2 + 2 + 4, 3 + 6}, {1, 2 + 2 + 4 + 0.25f, 3}},
      // A sphere is a ball of size.x across, whatever y and z say.
      {"Sphere", {0.5f, 0.5f, 0.5f}, {1 + 2, 2 + 2 + 2, 3 + 2}, {1, 2 + 2 + 2 + 0.25f, 3}},
      // A marker is flat: its label sits on it.
      {"Marker", {0.5f, 0.0f, 0.5f}, {1 + 2, 2 + 2, 3 + 6}, {1, 2 + 2 + 0.25f, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Shape);
    // Every case names its object "Thing", so the last case's scene has to go before Find looks
    // the name up.
    app.Scenes().UnloadAll();
    const Visual& visual = Load(std::string(R"({"type": "Visual", "shape": ")") + c.Shape +
                                    R"(", "size": [2, 4, 6], "offset": [0, 1, 0]})",
                                R"({"position": [1, 2, 3], "scale": [2, 2, 2]})");
    const glm::vec3 world = Apply(visual.ShapeToWorldMatrix(), c.UnitTop);
    EXPECT_LT(glm::distance(world, c.World), 1e-4f) << world.x << "," << world.y << "," << world.z;
    const glm::vec3 label = visual.LabelAnchor();
    EXPECT_LT(glm::distance(label, c.Label), 1e-4f) << label.x << "," << label.y << "," << label.z;
  }
}

}  // namespace
