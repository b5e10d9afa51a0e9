/*
 * Loads one scene from JSON text that uses the UI toolkit's components together, and checks that
 * what is written there reaches the live objects. The checks go in two stages: first the state
 * right after the load, before any frame has run, then the behaviour once frames are stepped and
 * the mouse clicks. A separate test looks the type names up in the component registry, since the
 * text can name a component only by its registered string.
 */
#include <gtest/gtest.h>

#include <string>

#include "Core/UI/ButtonFX.h"
#include "Core/UI/ButtonPlus.h"
#include "Core/UI/ButtonView.h"
#include "Core/UI/ScaleTween.h"
#include "Core/UI/Switch.h"
#include "Core/UI/TogglePlus.h"
#include "Core/UI/TooltipView.h"
#include "Core/UI/WorldAnchor.h"
#include "Core/UI/WorldAnchorScaleEffect.h"
#include "Engine/Camera/Camera.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Engine/UI/RichText.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Common/UI/ButtonSound.h"
#include "Game/Common/UI/GameUIFixture.h"

namespace {

using UITesting::Near;

class UIAuthoring : public GameUITesting::GameUIFixture {};

TEST_F(UIAuthoring, EveryToolkitTypeIsRegisteredByName) {
  // These strings are the "type" values that scene files use, so a type registered under another
  // name breaks the files that mention it.
  for (const char* name : {"ButtonPlus", "TogglePlus", "ButtonFX", "ButtonView", "ButtonSound", "Switch", "ScaleTween",
                           "WorldAnchor", "WorldAnchorScaleEffect", "TooltipView"}) {
    EXPECT_NE(app.Components().Find(name), nullptr) << name;
  }
}

// A reference is a path from the scene root, followed by a colon and a component type, as in
// "Hud/Buy/Glow:Image"; the plain "Unit" stands for that object's transform. Buy refers to
// children that come later in the text, so references cannot be resolved while the objects are
// still being read. The eases are spelled in two styles, "out-back" and "OutBack", and the load
// has to accept both without a problem.
constexpr const char* SceneText = R"({
  "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Unit", "transform": {"position": [0, 0, 10]}},
    {"name": "UISounds", "components": [{"type": "AudioSource", "playOnAwake": false}]},
    {"name": "Hud", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
     "children": [
       {"name": "Buy",
        "components": [
          {"type": "RectTransform", "sizeDelta": [200, 80]},
          {"type": "Image"},
          {"type": "ButtonPlus", "invokeEventInitialState": true},
          {"type": "ButtonFX", "pressRotation": 5, "pressRestoreRotationDuration": 0.1, "highlightBlinkAlpha": 128,
           "highlightBlinkPeriod": 0.4, "highlights": ["Hud/Buy/Glow:Image"], "effectColor": "#FFD040"},
          {"type": "ButtonView", "enableColor": "#30C050", "enableAltColor": "#3080FF", "disableColor": "#808080",
           "headerLabel": "Hud/Buy/Header:Text", "priceLabel": "Hud/Buy/Price:RichText"},
          {"type": "ButtonSound", "clip": {"name": "click", "length": 0.2}, "audioSource": "UISounds:AudioSource"}
        ],
        "children": [
          {"name": "Glow", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
          {"name": "Header", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
          {"name": "Price", "components": [{"type": "RectTransform"}, {"type": "RichText"}]}
        ]},
       {"name": "Sound",
        "components": [
          {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [120, 60]},
          {"type": "Image"},
          {"type": "TogglePlus", "isOn": true},
          {"type": "Switch", "switch": "Hud/Sound/Knob:RectTransform",
           "rectOn": {"anchorMin": [1, 0], "anchorMax": [1, 1], "offsetMin": [-56, 4], "offsetMax": [-4, -4]},
           "rectOff": {"anchorMin": [0, 0], "anchorMax": [0, 1], "offsetMin": [4, 4], "offsetMax": [56, -4]},
           "graphic": "Hud/Sound:Image",
           "colorRange": {"colorKeys": [{"color": "#808080", "time": 0}, {"color": "#30C050", "time": 1}]},
           "pressOnBlendColor": "#208030", "pressOffBlendColor": "#606060",
           "animationDuration": 0.2, "placeEaseOn": "out-back", "placeEaseOff": "InOutQuad"}
        ],
        "children": [{"name": "Knob", "components": [{"type": "RectTransform"}]}]},
       {"name": "Popup", "components": [{"type": "RectTransform"},
         {"type": "ScaleTween", "startScale": [0.5, 0.5, 1], "duration": 0.3, "ease": "OutBack", "playOnEnable": true}]},
       {"name": "HitPoints", "components": [{"type": "RectTransform"},
         {"type": "WorldAnchor", "anchor": "Unit", "anchorOffset": [0, 1, 0], "canvasOffset": [0, 10, 0]},
         {"type": "WorldAnchorScaleEffect", "scaleFactor": 10}]},
       {"name": "Tip", "components": [{"type": "RectTransform", "anchoredPosition": [0, 300]},
         {"type": "TooltipView", "time": 3, "label": "Hud/Tip/Label:Text", "layoutRect": "Hud/Tip:RectTransform"}],
        "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}
     ]}
  ]
})";

TEST_F(UIAuthoring, AScenePutsTogetherEveryToolkitPieceFromItsFile) {
  // Capturing starts before the load, so that warnings logged while components are being built are
  // caught too.
  TestSupport::LogCapture log(app.GetLogger());
  const Engine::SceneLoadResult result = app.Scenes().LoadSceneFromText("Shop", SceneText, "Shop.json");
  ASSERT_TRUE(result.Loaded) << result.Error;
  // A scene can load and still report problems, which is why both are checked; the first problem
  // is printed to show where to look.
  ASSERT_TRUE(result.Problems.empty()) << result.Problems.front();
  EXPECT_TRUE(log.Warnings().empty());
  EXPECT_TRUE(log.Errors().empty());
  // Adds the path to the failure message, as the lookups below would otherwise all fail alike.
  auto find = [&](const char* path) {
    Engine::GameObject* object = app.Scenes().Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object;
  };

  Engine::GameObject* buy = find("Hud/Buy");
  auto* fx = buy->GetComponent<Core::UI::ButtonFX>();
  EXPECT_EQ(fx->PressRotation(), 5.0f);
  EXPECT_EQ(fx->HighlightBlinkAlpha(), 128);
  ASSERT_EQ(fx->Highlights().size(), 1u);
  EXPECT_EQ(fx->Highlights()[0].Get(), find("Hud/Buy/Glow")->GetComponent<Engine::UI::Image>());
  EXPECT_FALSE(fx->Highlights()[0]->IsEnabled()) << "highlights start hidden";
  // The text names no selectable for the ButtonFX, so it has to find the ButtonPlus on its own
  // object.
  EXPECT_EQ(fx->Selectable(), buy->GetComponent<Core::UI::ButtonPlus>());
  EXPECT_TRUE(buy->GetComponent<Core::UI::ButtonPlus>()->InvokeEventInitialState());

  auto* view = buy->GetComponent<Core::UI::ButtonView>();
  view->SetButtonInteractableColor(true, true, true);
  // The three flags select enableAltColor, #3080FF: 0x30 and 0x80 over 255, then 0xFF as 1, with
  // an alpha of 1 because the text gives none.
  EXPECT_EQ(view->GetImage()->GetColor(), Engine::Color(0x30 / 255.0f, 0x80 / 255.0f, 1, 1));
  // The sprite tag has to arrive at the RichText unchanged; turning it into a picture is not the
  // view's work.
  view->SetPriceLabel("<sprite name=coin> 40");
  EXPECT_EQ(find("Hud/Buy/Price")->GetComponent<Engine::UI::RichText>()->GetText(), "<sprite name=coin> 40");
  EXPECT_EQ(buy->GetComponent<Game::Common::UI::ButtonSound>()->Clip().Name, "click");

  auto* sw = find("Hud/Sound")->GetComponent<Core::UI::Switch>();
  EXPECT_EQ(sw->Knob(), find("Hud/Sound/Knob")->GetComponent<Engine::UI::RectTransform>());
  EXPECT_EQ(sw->AnimationDuration(), 0.2f);
  // The toggle is written as on, so the switch takes the colour key at time 1, #30C050, at once
  // and without animating from the grey key at time 0.
  EXPECT_EQ(sw->GetGraphic()->GetColor(), Engine::Color(0x30 / 255.0f, 0xC0 / 255.0f, 0x50 / 255.0f, 1))
      << "on at load: the gradient's end";

  auto* scale = find("Hud/Popup")->GetComponent<Core::UI::ScaleTween>();
  EXPECT_EQ(scale->GetEase(), Engine::Ease::OutBack);
  // No frame has run yet, so the tween must put the start scale in place as it is enabled;
  // otherwise the popup would show at full size first.
  EXPECT_EQ(scale->GetTransform().LocalScale(), glm::vec3(0.5f, 0.5f, 1)) << "played on enable";

  auto* anchor = find("Hud/HitPoints")->GetComponent<Core::UI::WorldAnchor>();
  EXPECT_EQ(anchor->Anchor(), &find("Unit")->GetTransform());
  auto* tip = find("Hud/Tip")->GetComponent<Core::UI::TooltipView>();
  EXPECT_EQ(tip->Time(), 3.0f);
  EXPECT_EQ(tip->Label(), find("Hud/Tip/Label")->GetComponent<Engine::UI::Text>());

  // And it plays: a click sounds and pops, the switch follows its toggle, the label floats
  // over the unit at the size its distance gives.
  Step();
  // Buy has no anchoredPosition, so it sits in the middle of the canvas, where Centre points.
  ClickAt(Centre);
  EXPECT_EQ(Audio().PlayingCount("click"), 1);
  EXPECT_GT(buy->GetTransform().LocalScale().x, 1.0f);
  // Sound is anchored 200 below the middle, so the click goes to (270, 280).
  ClickAt(Centre + glm::vec2(0, -200));
  EXPECT_FALSE(find("Hud/Sound")->GetComponent<Core::UI::TogglePlus>()->IsOn());
  // The toggle changes at once, while the knob is still on its 0.2 s way to the off place.
  EXPECT_TRUE(sw->RunningTween().IsActive());
  // Enough frames for the popup's 0.3 s tween to finish. OutBack overshoots its target on the way,
  // so a scale of exactly 1 holds only at the end.
  Step(30);
  EXPECT_EQ(scale->GetTransform().LocalScale(), glm::vec3(1.0f));
  // The unit's position (0, 0, 10) plus the anchorOffset (0, 1, 0). The canvasOffset is added
  // after the projection, which is why the 10 appears in screen units below.
  const glm::vec3 screen = Engine::Camera::Main()->WorldToScreenPoint({0, 1, 10});
  EXPECT_TRUE(Near(glm::vec2(anchor->GetTransform().Position()), {screen.x, screen.y + 10}));
  // The unit is 10 ahead of the camera, equal to the scale factor, which gives 1. The straight
  // line to the offset point is about 10.05 long and would give a result outside the tolerance.
  EXPECT_NEAR(anchor->GetTransform().LocalScale().x, 1.0f, 1e-5f) << "straight ahead at 10 with scale factor 10";
}

}  // namespace
