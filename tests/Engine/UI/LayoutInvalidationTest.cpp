/*
 * Checks when canvases lay out again, by reading their running counts of layout passes before and
 * after a change. A ready-made scene with a fitted column and a fitted text is built and stepped
 * until it rests. The tests then make one change at a time, step frames, and look at both the
 * sizes and the counts. An unchanged frame must add no pass, a change must show after one frame,
 * and a local change must leave a neighbouring panel alone. That last point is seen through an
 * item moved by hand, which only a layout of its panel puts back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/CanvasSystem.h"
#include "Engine/UI/ContentSizeFitter.h"
#include "Engine/UI/LayoutElement.h"
#include "Engine/UI/LayoutGroup.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIFixture.h"
#include "Support/SceneFixture.h"

namespace LayoutInvalidationTests {

using Engine::UI::Axis;
using Engine::UI::ContentSizeFitter;
using Engine::UI::FitMode;
using Engine::UI::LayoutElement;
using Engine::UI::RectTransform;
using Engine::UI::Text;
using Engine::UI::VerticalLayoutGroup;
using UITesting::Near;

// A canvas holding a column sized to its rows (a vertical group under a fitter), rows of
// 40 units stated by layout elements, one row inactive, and a badge sized to its text; laid
// out and settled.
class ColumnScene {
 public:
  static constexpr float Frame = 1.0f / 60.0f;

  ColumnScene() : app(TestSupport::SettingsFor(dir.Path())) {
    Engine::GameObject& canvasObject = app.Scenes().GetActiveScene().CreateGameObject("Canvas");
    RectTransform::Of(canvasObject);
    canvas = &canvasObject.AddComponent<Engine::UI::Canvas>();
    column = &Element(canvasObject, "Column");
    // The fitter works on the vertical axis only: the width stays 200, while the height of 10 is
    // replaced by what the rows need.
    column->SetSizeDelta({200, 10});
    column->GetGameObject().AddComponent<VerticalLayoutGroup>().SetSpacing(10);
    column->GetGameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i) rows.push_back(&AddRow("Row" + std::to_string(i)));
    // The third row exists but is inactive, so the settled column counts two rows, and a test can
    // bring in the third just by activating it.
    rows[2]->GetGameObject().SetActive(false);
    badge = &Element(canvasObject, "Badge").GetGameObject().AddComponent<Text>();
    badge->SetText("12");
    badge->SetFontSize(20);
    auto& fitter = badge->GetGameObject().AddComponent<ContentSizeFitter>();
    fitter.SetHorizontalFit(FitMode::PreferredSize);
    fitter.SetVerticalFit(FitMode::PreferredSize);
    // A pass that moves something is followed by another that finds it settled, so several frames
    // go by before a test reads the counts.
    Step(3);
  }

  // The row's own size is 10 x 10; the 40 comes from its layout element. The new row is returned
  // but not put in the list, so the list's indices stay 0 to 2 whatever a test adds.
  RectTransform& AddRow(const std::string& name) {
    auto& row = Element(column->GetGameObject(), name);
    row.GetGameObject().AddComponent<LayoutElement>().SetPreferredSize(Axis::Vertical, 40);
    return row;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app.Step(Frame);
  }
  float ColumnHeight() const { return column->Size().y; }
  glm::vec2 BadgeSize() const { return RectTransform::Of(badge->GetGameObject()).Size(); }
  // This reads the world height of the row's transform, which is its pivot and not its upper edge.
  // It serves to compare the order of rows: a greater value is higher up.
  float RowTop(int row) const { return rows[static_cast<std::size_t>(row)]->GetTransform().Position().y; }
  // A running total, so a single reading means little; tests take one at rest and compare a later
  // one with it.
  std::uint64_t Passes() { return app.Canvases().LayoutPasses(); }

  // Declared before the application, whose settings use its path, so it is made first and outlives
  // the application on the way out.
  TestSupport::TempDir dir;
  Engine::Application app;
  Engine::UI::Canvas* canvas = nullptr;
  RectTransform* column = nullptr;
  std::vector<RectTransform*> rows;
  Text* badge = nullptr;

 private:
  static RectTransform& Element(Engine::GameObject& parent, const std::string& name) {
    auto& rect = RectTransform::Of(parent.CreateChild(name));
    rect.SetSizeDelta({10, 10});
    return rect;
  }
};

// The starting point that the change tests below build on: 2 x 40 + 10 = 90 for the column, and
// for the badge two characters of 10 with a line of 24 at font size 20.
TEST(LayoutInvalidation, TheSettledLayoutIsWhatTheRowsAndTextAskFor) {
  ColumnScene scene;
  EXPECT_FLOAT_EQ(scene.ColumnHeight(), 90);  // two active rows of 40 and one gap
  EXPECT_TRUE(Near(scene.BadgeSize(), {20, 24}));  // two characters at half the font size, one line
  EXPECT_GT(scene.RowTop(0), scene.RowTop(1));
}

TEST(LayoutInvalidation, UnchangedFramesDoNotLayOutAgain) {
  ColumnScene scene;
  const std::uint64_t settled = scene.Passes();
  scene.Step(10);
  EXPECT_EQ(scene.Passes(), settled);
  // Moving a Transform is not a layout change; setting a value to what it is neither.
  scene.canvas->GetGameObject().CreateChild("World marker").GetTransform().SetLocalPosition({5, 5, 5});
  // A new object under the canvas may itself cause a pass, so the count is read again after this
  // frame. The edits below are held to that new reading.
  scene.Step();
  const std::uint64_t afterNewObject = scene.Passes();
  scene.rows[0]->GetTransform().SetLocalScale(glm::vec3(2.0f));
  scene.badge->SetText("12");
  scene.rows[0]->SetSizeDelta(scene.rows[0]->SizeDelta());
  scene.Step(10);
  EXPECT_EQ(scene.Passes(), afterNewObject);
}

// Objects of the world coming and going (projectiles, effects, fighters) are structure
// changes, but none a layout reads: every frame of a battle has some.
TEST(LayoutInvalidation, WorldObjectsComingAndGoingDoNotLayOutAgain) {
  // The world object is a root beside the canvas, not under it. Its own creation is stepped past
  // before the count is taken.
  ColumnScene scene;
  Engine::GameObject& world = scene.app.Scenes().GetActiveScene().CreateGameObject("World");
  Engine::GameObject& shot = world.CreateChild("Shot");
  scene.Step(2);
  const std::uint64_t settled = scene.Passes();
  // The changes run in this order on the same objects, and later ones lean on earlier ones: the
  // component that is disabled is the one added just before. The world goes last, because the
  // first change still creates children under it. By then the shot has been made a root and is not
  // destroyed with it.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"made", [&] { world.CreateChild("Effect").CreateChild("Spark"); }},
      {"deactivated", [&] { shot.SetActive(false); }},
      {"activated", [&] { shot.SetActive(true); }},
      {"component added", [&] { shot.AddComponent<Engine::UI::CanvasGroup>(); }},
      {"component disabled", [&] { shot.GetComponent<Engine::UI::CanvasGroup>()->SetEnabled(false); }},
      {"re-parented", [&] { shot.GetTransform().SetParent(nullptr); }},
      {"moved to the front", [&] { shot.GetTransform().SetAsFirstSibling(); }},
      {"destroyed", [&] { Engine::Object::Destroy(&world); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    change();
    scene.Step(2);
    EXPECT_EQ(scene.Passes(), settled);
  }
}

TEST(LayoutInvalidation, AChangeIsLaidOutInTheNextFrameAndThenTheLayoutRestsAgain) {
  struct Case {
    const char* Name;
    std::function<void(ColumnScene&)> Change;
    std::function<void(ColumnScene&)> Check;
  };
  // Each check follows from the settled scene. Six characters of 10 make 60; font size 40 doubles
  // the badge to 40 x 48. Three rows need 3 x 40 + 2 x 10 = 140 and one row just 40, with no gap.
  // A row of 100 gives 100 + 10 + 40 = 150. A row without its element counts as 0 but keeps its
  // gap, 0 + 10 + 40 = 50. Spacing 30 gives 80 + 30 = 110.
  const std::vector<Case> cases = {
      {"text grows", [](ColumnScene& s) { s.badge->SetText("123456"); },
       [](ColumnScene& s) { EXPECT_TRUE(Near(s.BadgeSize(), {60, 24})); }},
      {"font size grows", [](ColumnScene& s) { s.badge->SetFontSize(40); },
       [](ColumnScene& s) { EXPECT_TRUE(Near(s.BadgeSize(), {40, 48})); }},
      {"child activated", [](ColumnScene& s) { s.rows[2]->GetGameObject().SetActive(true); },
       [](ColumnScene& s) { EXPECT_FLOAT_EQ(s.ColumnHeight(), 140); }},
      {"child deactivated", [](ColumnScene& s) { s.rows[1]->GetGameObject().SetActive(false); },
       [](ColumnScene& s) { EXPECT_FLOAT_EQ(s.ColumnHeight(), 40); }},
      {"child added", [](ColumnScene& s) { s.AddRow("Extra"); },
       [](ColumnScene& s) { EXPECT_FLOAT_EQ(s.ColumnHeight(), 140); }},
      {"child destroyed", [](ColumnScene& s) { Engine::Object::Destroy(&s.rows[0]->GetGameObject()); },
       [](ColumnScene& s) { EXPECT_FLOAT_EQ(s.ColumnHeight(), 40); }},
      {"layout element value",
       [](ColumnScene& s) { s.rows[0]->GetComponent<LayoutElement>()->SetPreferredSize(Axis::Vertical, 100); },
       [](ColumnScene& s) { EXPECT_FLOAT_EQ(s.ColumnHeight(), 150); }},
      // Without its element the row asks for nothing.
      {"layout element disabled", [](ColumnScene& s) { s.rows[0]->GetComponent<LayoutElement>()->SetEnabled(false); },
       [](ColumnScene& s) { EXPECT_FLOAT_EQ(s.ColumnHeight(), 50); }},
      {"group spacing", [](ColumnScene& s) { s.column->GetComponent<VerticalLayoutGroup>()->SetSpacing(30); },
       [](ColumnScene& s) { EXPECT_FLOAT_EQ(s.ColumnHeight(), 110); }},
      {"row re-parented into the column",
       [](ColumnScene& s) {
         // The loose row is made outside the canvas and stepped past first, so that the
         // re-parenting is the only change left for the measured frame.
         auto& row = RectTransform::Of(s.app.Scenes().GetActiveScene().CreateGameObject("Loose row"));
         row.SetSizeDelta({10, 10});
         row.GetGameObject().AddComponent<LayoutElement>().SetPreferredSize(Axis::Vertical, 40);
         s.Step(2);
         row.GetTransform().SetParent(&s.column->GetTransform(), false);
       },
       [](ColumnScene& s) { EXPECT_FLOAT_EQ(s.ColumnHeight(), 140); }},
      {"row moved to the front", [](ColumnScene& s) { s.rows[1]->GetTransform().SetAsFirstSibling(); },
       [](ColumnScene& s) { EXPECT_GT(s.RowTop(1), s.RowTop(0)); }},
      {"screen resized", [](ColumnScene& s) { s.app.GetScreen().SetSize(800, 600); },
       [](ColumnScene& s) { EXPECT_TRUE(Near(RectTransform::Of(s.canvas->GetGameObject()).Size(), {800, 600})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh scene for each case keeps the expected numbers independent of the cases before it.
    ColumnScene scene;
    c.Change(scene);
    // Exactly one frame: a layout that came a frame late would fail the check.
    scene.Step();
    c.Check(scene);
    // A pass that moved something is followed by one that finds it settled.
    scene.Step();
    const std::uint64_t settled = scene.Passes();
    scene.Step(5);
    EXPECT_EQ(scene.Passes(), settled) << "laid out again with nothing changed";
    // Checked again at rest, so a right result that a later frame undoes is caught too.
    c.Check(scene);
  }
}

// A second panel beside the column: a group with one item, which a tween has moved by hand.
// Only a layout of the panel's group puts the item back in its place.
struct MovedItem {
  explicit MovedItem(ColumnScene& scene) {
    auto& panel = RectTransform::Of(scene.canvas->GetGameObject().CreateChild("Panel"));
    panel.SetSizeDelta({100, 100});
    group = &panel.GetGameObject().AddComponent<VerticalLayoutGroup>();
    item = &RectTransform::Of(panel.GetGameObject().CreateChild("Item"));
    item->SetSizeDelta({10, 10});
    item->GetGameObject().AddComponent<LayoutElement>().SetPreferredSize(Axis::Vertical, 20);
    // The panel must be at rest before the item's place is recorded; otherwise a pass still due
    // would put the item back and look like an effect of the case.
    scene.Step(3);
    laidOutX = item->GetTransform().LocalPosition().x;
    // Moving a transform is not a layout change, so the shift of 7 stays until something else lays
    // the panel out.
    item->GetTransform().SetLocalPosition(item->GetTransform().LocalPosition() + glm::vec3(7, 0, 0));
  }
  // The exact comparison works because the same sum was stored in the transform: as long as
  // nothing writes the position, both sides are equal.
  bool StillMoved() const { return item->GetTransform().LocalPosition().x == laidOutX + 7; }

  VerticalLayoutGroup* group = nullptr;
  RectTransform* item = nullptr;
  float laidOutX = 0;
};

TEST(LayoutInvalidation, AChangeIsLaidOutAroundItselfOnly) {
  struct Case {
    const char* Name;
    std::function<void(ColumnScene&, MovedItem&)> Change;
    std::function<void(ColumnScene&)> Check;
    bool LaysOutThePanel;
  };
  // The changes to the badge and the column must leave the panel alone. For those marked true the
  // check is mostly empty, since the item going back to its place is itself the evidence. A new
  // screen size reaches the panel as well, although nothing in it was touched.
  const std::vector<Case> cases = {
      {"badge text", [](ColumnScene& s, MovedItem&) { s.badge->SetText("123456"); },
       [](ColumnScene& s) { EXPECT_TRUE(Near(s.BadgeSize(), {60, 24})); }, false},
      {"row of the column activated", [](ColumnScene& s, MovedItem&) { s.rows[2]->GetGameObject().SetActive(true); },
       [](ColumnScene& s) { EXPECT_FLOAT_EQ(s.ColumnHeight(), 140); }, false},
      {"row of the column resized",
       [](ColumnScene& s, MovedItem&) { s.rows[0]->GetComponent<LayoutElement>()->SetPreferredSize(Axis::Vertical, 100); },
       [](ColumnScene& s) { EXPECT_FLOAT_EQ(s.ColumnHeight(), 150); }, false},
      {"panel's group changed", [](ColumnScene&, MovedItem& m) { m.group->SetSpacing(5); }, [](ColumnScene&) {}, true},
      {"item's element changed",
       [](ColumnScene&, MovedItem& m) { m.item->GetComponent<LayoutElement>()->SetPreferredSize(Axis::Vertical, 30); },
       [](ColumnScene&) {}, true},
      {"item's sibling added",
       [](ColumnScene&, MovedItem& m) { RectTransform::Of(m.group->GetGameObject().CreateChild("Sibling")); },
       [](ColumnScene&) {}, true},
      {"screen resized", [](ColumnScene& s, MovedItem&) { s.app.GetScreen().SetSize(800, 600); },
       [](ColumnScene&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ColumnScene scene;
    MovedItem moved(scene);
    // Read after the panel has settled, so the passes of its own setup are not counted against the
    // case.
    const std::uint64_t full = scene.app.Canvases().FullLayoutPasses();
    c.Change(scene, moved);
    scene.Step(2);
    c.Check(scene);
    EXPECT_EQ(!moved.StillMoved(), c.LaysOutThePanel);
    // Full passes are ruled out only where the panel must be left alone; the other cases say
    // nothing about how the panel came to be laid out.
    if (!c.LaysOutThePanel) {
      EXPECT_EQ(scene.app.Canvases().FullLayoutPasses(), full);
    }
  }
}

// More changes in one frame than the canvases note are laid out all at once, and right.
TEST(LayoutInvalidation, ManyChangesInAFrameLayOutEverything) {
  ColumnScene scene;
  // All 70 rows are added before a single step, so their changes fall into one frame. With the two
  // active rows there are 72 rows and 71 gaps: 2880 + 710 = 3590.
  for (int i = 0; i < 70; ++i) scene.AddRow("Extra" + std::to_string(i));
  const std::uint64_t full = scene.app.Canvases().FullLayoutPasses();
  scene.Step();
  EXPECT_GT(scene.app.Canvases().FullLayoutPasses(), full);
  EXPECT_FLOAT_EQ(scene.ColumnHeight(), 72 * 40 + 71 * 10);
}

}  // namespace
