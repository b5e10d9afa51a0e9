/*
 * Checks what a canvas hands over to be drawn: which graphics make the list, in what order, and
 * with what tint, corners and mesh. A test builds a small hierarchy through the fixture, asks the
 * canvas for its RenderList() and reads the items by index. Group alpha is folded into an item on
 * the way down the hierarchy, and a canvas with its own sorting keeps its own list. Expected
 * positions are in pixels, with the middle of the screen at 270, 480.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/CanvasSystem.h"
#include "Engine/UI/MeshGraphic.h"
#include "Engine/UI/RichText.h"
#include "Engine/UI/UIFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace RenderListTests {

using Engine::UI::CanvasGroup;
using Engine::UI::GraphicKind;
using Engine::UI::RenderItem;
using UITesting::Near;

class RenderListTest : public UITesting::UIFixture {
 protected:
  // Keeps the order of the items, so one comparison covers both which graphics are listed and
  // their draw order. Source is dereferenced for every item.
  static std::vector<std::string> Names(const std::vector<RenderItem>& items) {
    std::vector<std::string> names;
    for (const RenderItem& item : items) names.push_back(item.Source->GetName());
    return names;
  }
};

TEST_F(RenderListTest, CanvasGroupAlphaMultipliesDownTheHierarchy) {
  Engine::UI::Canvas& canvas = MakeCanvas("Canvas");
  auto& outer = MakeElement(canvas.GetGameObject(), "Outer", {300, 300});
  auto& inner = MakeElement(outer.GetGameObject(), "Inner", {200, 200});
  auto& image = MakeImage(inner.GetGameObject(), "Image", {100, 100});
  image.SetColor({1, 0.5f, 0.25f, 0.8f});
  auto& outerGroup = outer.GetGameObject().AddComponent<CanvasGroup>();
  auto& innerGroup = inner.GetGameObject().AddComponent<CanvasGroup>();
  outerGroup.SetAlpha(0.5f);
  innerGroup.SetAlpha(0.5f);

  // The two groups multiply to 0.5 * 0.5 = 0.25, which is the Tint alpha. Color has that already
  // applied to the image's own alpha, 0.8 * 0.25 = 0.2, while its green stays 0.5 because groups
  // change only alpha.
  auto items = canvas.RenderList();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FLOAT_EQ(items[0].Tint.A, 0.25f);
  EXPECT_FLOAT_EQ(items[0].Color.A, 0.2f);
  EXPECT_FLOAT_EQ(items[0].Color.G, 0.5f);

  // The next two checks both expect 0.5, but from different groups. First the inner group stands
  // alone because it ignores its parents. Once disabled, it loses its alpha and its ignore flag
  // together, so the outer group counts again.
  innerGroup.SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(canvas.RenderList()[0].Tint.A, 0.5f) << "the outer group no longer counts";
  innerGroup.SetEnabled(false);
  EXPECT_FLOAT_EQ(canvas.RenderList()[0].Tint.A, 0.5f) << "a disabled group counts for nothing";
  outerGroup.SetAlpha(0);
  EXPECT_TRUE(canvas.RenderList().empty()) << "invisible items are left out";
}

TEST_F(RenderListTest, ItemsComeInDrawOrderWithTheirGeometry) {
  Engine::UI::Canvas& canvas = MakeCanvas("Canvas", 0, 2);
  // The label is a child of this image, so it has to be listed after it and before the next
  // sibling, Shape.
  auto& back = MakeImage(canvas.GetGameObject(), "Back", {100, 50}, {10, 20});
  back.SetSprite("panel");
  auto& label = MakeElement(back.GetGameObject(), "Label", {80, 30}).GetGameObject().AddComponent<Engine::UI::RichText>();
  label.SetText("<sprite name=coin> 5");
  MakeElement(back.GetGameObject(), "Empty", {10, 10}).GetGameObject().AddComponent<Engine::UI::Text>();
  auto& shape = MakeElement(canvas.GetGameObject(), "Shape", {20, 20}).GetGameObject().AddComponent<Engine::UI::MeshGraphic>();
  // Only three vertices exist, so the second triangle, 0 1 7, points past the end. Only that
  // triangle is to go; the first one is still drawn.
  shape.SetMesh({{{0, 0, 0}, Engine::Color::Red(), {0, 0}}, {{10, 0, 0}, Engine::Color::Red(), {1, 0}},
                 {{0, 10, 0}, Engine::Color::Red(), {0, 1}}},
                {0, 1, 2, 0, 1, 7});
  auto& hidden = MakeImage(canvas.GetGameObject(), "Hidden", {10, 10});
  hidden.GetGameObject().SetActive(false);

  // Five graphics were made and three are listed: the Text without a string and the image on the
  // inactive object are left out.
  const auto& items = canvas.RenderList();
  EXPECT_EQ(Names(items), (std::vector<std::string>{"Back", "Label", "Shape"})) << "empty texts draw nothing";
  ASSERT_EQ(items.size(), 3u);

  const RenderItem& image = items[0];
  EXPECT_EQ(image.Kind, GraphicKind::Image);
  ASSERT_NE(image.AsImage(), nullptr);
  EXPECT_EQ(image.AsImage()->Sprite(), "panel");
  ASSERT_NE(image.Mesh, nullptr);
  EXPECT_EQ(image.Mesh->TriangleCount(), 2u);
  // Canvas units at scale 2: 100 x 50 centred 20, 40 pixels right of and above the middle.
  EXPECT_TRUE(Near(image.WorldCorners[0], {270 + 20 - 100, 480 + 40 - 50, 0}));
  // Corner 0 is the lower left and corner 2 the upper right. At scale 2 the half size of 50 x 25
  // units becomes 100 x 50 pixels, so the corners land on 190, 470 and 390, 570.
  EXPECT_TRUE(Near(image.WorldCorners[2], {270 + 20 + 100, 480 + 40 + 50, 0}));
  // Mesh vertices are in the graphic's local space. The w of 1 lets the translation in
  // LocalToWorld apply, and the result has to meet the world corner worked out separately.
  const glm::vec4 firstVertex = image.LocalToWorld * glm::vec4(image.Mesh->Vertices()[0].Position, 1);
  EXPECT_TRUE(Near(glm::vec3(firstVertex), image.WorldCorners[0]));

  EXPECT_EQ(items[1].Kind, GraphicKind::RichText);
  ASSERT_NE(items[1].AsRichText(), nullptr);
  EXPECT_EQ(items[1].AsRichText()->Runs().front().Value, "coin");
  // A text item carries no mesh; whoever draws it reads the runs through AsRichText() instead. The
  // As... accessors give null for an item of another kind.
  EXPECT_EQ(items[1].Mesh, nullptr);
  EXPECT_EQ(items[1].AsImage(), nullptr);

  ASSERT_NE(items[2].Mesh, nullptr);
  EXPECT_EQ(items[2].Mesh->TriangleCount(), 1u) << "the triangle with a stray index is dropped";
  EXPECT_LT(items[0].Depth, items[1].Depth);
  EXPECT_LT(items[1].Depth, items[2].Depth);
}

TEST_F(RenderListTest, LayersDrawBackToFrontBySortingOrder) {
  // Modal is made first and yet must be drawn last, so order 1000 decides and not the order of
  // creation.
  Engine::UI::Canvas& modal = MakeCanvas("Modal", 1000);
  Engine::UI::Canvas& hud = MakeCanvas("Hud", 0);
  Engine::GameObject& popup = hud.GetGameObject().CreateChild("Popup");
  auto& popupCanvas = popup.AddComponent<Engine::UI::Canvas>();
  // With its own sorting the popup becomes a separate layer at 500, between Hud at 0 and Modal at
  // 1000, although it is a child of Hud. Its image therefore shows up in its own list and not in
  // Hud's.
  popupCanvas.SetOverrideSorting(true);
  popupCanvas.SetSortingOrder(500);
  MakeImage(popup, "PopupImage", {10, 10});
  MakeImage(hud.GetGameObject(), "HudImage", {10, 10});
  Engine::GameObject& nested = hud.GetGameObject().CreateChild("Nested");
  nested.AddComponent<Engine::UI::Canvas>();
  MakeImage(nested, "NestedImage", {10, 10});

  std::vector<Engine::UI::Canvas*> order;
  app.Canvases().GetDrawOrder(order);
  ASSERT_EQ(order.size(), 3u) << "a nested canvas without its own sorting draws with its parent";
  EXPECT_EQ(order[0], &hud);
  EXPECT_EQ(order[1], &popupCanvas);
  EXPECT_EQ(order[2], &modal);
  EXPECT_EQ(Names(hud.RenderList()), (std::vector<std::string>{"HudImage", "NestedImage"}));
  EXPECT_EQ(Names(popupCanvas.RenderList()), (std::vector<std::string>{"PopupImage"}));
  EXPECT_EQ(popupCanvas.SortingOrder(), 500);
  EXPECT_EQ(nested.GetComponent<Engine::UI::Canvas>()->SortingOrder(), 0);
}

}  // namespace
