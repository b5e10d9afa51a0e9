/*
 * Checks that UI can be authored as data: component types are found by name, a JSON scene turns
 * into working objects, and a copied element keeps its place. The scene test goes from text
 * through the loader to live components, then runs a frame and compares the button's corners on
 * screen. Loading has to be clean as well as successful, with no problems reported and no warnings
 * logged. The screen is 540 x 960 pixels, which the expected positions build on.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/Camera/Camera.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PlaneCollider.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/GridLayoutGroup.h"
#include "Engine/UI/LayoutGroup.h"
#include "Engine/UI/RichText.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/UIFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace SceneAuthoringTests {

using UITesting::Near;

class SceneAuthoring : public UITesting::UIFixture {};

TEST_F(SceneAuthoring, EveryBuiltInTypeIsRegisteredByName) {
  // These are the strings that a scene's "type" fields use, and each type in the scene of the next
  // test is among them. A name that can't be found is printed, so a failure points at the type
  // concerned.
  for (const char* name : {"Camera", "BoxCollider", "SphereCollider", "PlaneCollider", "PhysicsRaycaster",
                           "RectTransform", "Canvas", "CanvasScaler", "CanvasGroup", "GraphicRaycaster", "Image",
                           "Text", "RichText", "MeshGraphic", "Selectable", "Button", "Toggle", "ToggleGroup",
                           "LayoutElement", "HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup",
                           "ContentSizeFitter"}) {
    EXPECT_NE(app.Components().Find(name), nullptr) << name;
  }
}

TEST_F(SceneAuthoring, AUISceneLoadsFromItsFile) {
  // Has to be in place before the load, so that warnings raised while loading are captured.
  TestSupport::LogCapture log(app.GetLogger());
  // Covers the kinds of value a scene can hold: numbers, vectors, enums by name, a colour as hex
  // or as an array, and nested blocks such as "padding" and "colors". References are written as
  // the object's path, a colon and the component type: "Hud/Start:Image" names a component on the
  // button's own object, "Hud/Row:ToggleGroup" one on the toggle's parent.
  const std::string text = R"({
    "objects": [
      {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 12, -12], "rotation": [45, 0, 0]},
       "components": [{"type": "Camera", "fieldOfView": 40, "farClipPlane": 200}, {"type": "PhysicsRaycaster"}]},
      {"name": "Ground", "layer": 8, "components": [{"type": "PlaneCollider", "size": [20, 10]}]},
      {"name": "Crate", "components": [{"type": "BoxCollider", "size": [2, 1, 2], "center": [0, 0.5, 0]}]},
      {"name": "Hud", "layer": 5,
       "components": [
         {"type": "RectTransform"},
         {"type": "Canvas", "sortingOrder": 10},
         {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
          "matchWidthOrHeight": 1},
         {"type": "GraphicRaycaster"}
       ],
       "children": [
         {"name": "Start",
          "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
             "anchoredPosition": [0, 40], "sizeDelta": [300, 120]},
            {"type": "Image", "sprite": "button", "color": "#3080FF", "imageType": "Filled", "fillMethod": "Horizontal",
             "fillAmount": 0.5},
            {"type": "Button", "colors": {"pressedColor": [0.5, 0.5, 0.5, 1], "fadeDuration": 0.2},
             "targetGraphic": "Hud/Start:Image"}
          ],
          "children": [
            {"name": "Label", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
              {"type": "RichText", "text": "<sprite name=coin> 10", "fontSize": 36, "alignment": "MiddleCenter"}
            ]}
          ]},
         {"name": "Row", "components": [
           {"type": "RectTransform"},
           {"type": "HorizontalLayoutGroup", "spacing": 12, "padding": {"left": 4, "top": 2},
            "childAlignment": "MiddleCenter", "childControlWidth": false},
           {"type": "ToggleGroup"}
         ], "children": [
           {"name": "Sound", "components": [{"type": "RectTransform"}, {"type": "Image"},
             {"type": "Toggle", "isOn": true, "group": "Hud/Row:ToggleGroup"}]}
         ]},
         {"name": "Grid", "components": [{"type": "RectTransform"},
           {"type": "GridLayoutGroup", "cellSize": [90, 90], "constraint": "FixedColumnCount", "constraintCount": 3,
            "startCorner": "LowerRight"}]}
       ]}
    ]
  })";
  const Engine::SceneLoadResult result = app.Scenes().LoadSceneFromText("Ui", text, "Ui.json");
  // Stops the test here on failure, as everything below looks up objects that exist only after a
  // load.
  ASSERT_TRUE(result.Loaded) << result.Error;
  // GoogleTest evaluates the streamed message only when the check fails, so front() isn't called
  // on an empty list.
  EXPECT_TRUE(result.Problems.empty()) << result.Problems.front();
  EXPECT_TRUE(log.Warnings().empty());

  // The scene holds a single camera, tagged MainCamera, and Main() has to return it.
  Engine::Camera* camera = Engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->GetName(), "Main Camera");
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 40.0f);
  EXPECT_FLOAT_EQ(camera->FarClipPlane(), 200.0f);
  EXPECT_EQ(app.Scenes().Find("Ground")->GetLayer(), 8);
  EXPECT_EQ(app.Scenes().Find("Ground")->GetComponent<Engine::PlaneCollider>()->Size(), glm::vec2(20, 10));

  Engine::GameObject* start = app.Scenes().Find("Hud/Start");
  ASSERT_NE(start, nullptr);
  auto* image = start->GetComponent<Engine::UI::Image>();
  EXPECT_EQ(image->Sprite(), "button");
  EXPECT_EQ(image->Type(), Engine::UI::ImageType::Filled);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.5f);
  auto* button = start->GetComponent<Engine::UI::Button>();
  // Compares addresses: the path in "targetGraphic" must lead to the very Image on this object,
  // not to an equal one.
  EXPECT_EQ(button->TargetGraphic(), image);
  // Comes from inside the nested "colors" block, which shows that the loader reads below the top
  // level of a component.
  EXPECT_FLOAT_EQ(button->Colors().fadeDuration, 0.2f);
  EXPECT_EQ(app.Scenes().Find("Hud/Start/Label")->GetComponent<Engine::UI::RichText>()->Alignment(),
            Engine::UI::TextAnchor::MiddleCenter);
  auto* toggle = app.Scenes().Find("Hud/Row/Sound")->GetComponent<Engine::UI::Toggle>();
  EXPECT_TRUE(toggle->IsOn());
  // The group sits on the parent object, so this reference had to be resolved across objects.
  EXPECT_NE(toggle->Group(), nullptr);
  EXPECT_EQ(app.Scenes().Find("Hud/Grid")->GetComponent<Engine::UI::GridLayoutGroup>()->StartCorner(),
            Engine::UI::Corner::LowerRight);

  // Matching the height of a 1920 reference on a 960 screen: half scale. The button sits 40
  // units (20 pixels) above the bottom, centred.
  Step();
  auto* canvas = app.Scenes().Find("Hud")->GetComponent<Engine::UI::Canvas>();
  // The height decides because "matchWidthOrHeight" is 1: 960 / 1920 = 0.5.
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
  std::array<glm::vec3, 4> corners{};
  start->GetComponent<Engine::UI::RectTransform>()->GetWorldCorners(corners);
  // The size of 300 x 120 units becomes 150 x 60 pixels. The pivot is at the middle of the bottom
  // edge, so the button reaches 75 pixels to either side of 270 and from 20 up to 80.
  EXPECT_TRUE(Near(glm::vec2(corners[0]), {270 - 75, 20}));
  EXPECT_TRUE(Near(glm::vec2(corners[2]), {270 + 75, 80}));
}

TEST_F(SceneAuthoring, InstantiatedUIKeepsItsPlacement) {
  Engine::UI::Canvas& canvas = MakeCanvas("Canvas");
  auto& badge = MakeImage(canvas.GetGameObject(), "Badge", {40, 20}, {30, -10});
  // Both anchors move to the parent's upper right corner, so the offset of 30, -10 now counts from
  // 540, 960 and no longer from the middle of the canvas.
  badge.GetRectTransform().SetAnchorMin({1, 1});
  badge.GetRectTransform().SetAnchorMax({1, 1});
  badge.GetGameObject().SetLayer(5);
  // The copy goes under the same parent as the badge. Its anchors then refer to the same
  // rectangle, and equal offsets must give an equal position.
  Engine::GameObject* copy = Engine::Object::Instantiate(badge.GetGameObject(), &canvas.GetTransform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetLayer(), 5);
  auto* rect = copy->GetComponent<Engine::UI::RectTransform>();
  ASSERT_NE(rect, nullptr);
  EXPECT_TRUE(Near(rect->AnchoredPosition(), {30, -10}));
  // The anchored position alone could be right with the anchors lost. The world position, 570,
  // 950, comes out only if the anchors were copied too.
  EXPECT_TRUE(Near(glm::vec2(rect->GetTransform().Position()), {540 + 30, 960 - 10}));
}

}  // namespace
