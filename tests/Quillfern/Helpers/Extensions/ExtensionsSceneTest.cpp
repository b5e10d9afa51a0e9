/*
 * Checks the scene helpers that rename objects, walk the transform hierarchy and grow a list of
 * row components by cloning. Each test builds a small hierarchy in the application inherited from
 * the shared fixture. RowView carries a number so that tests can tell which row was found or
 * copied.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Scene/ComponentRegistry.h"
#include "Quillfern/Helpers/Extensions/ExtensionsComponent.h"
#include "Quillfern/Helpers/Extensions/ExtensionsObject.h"
#include "Quillfern/Helpers/Extensions/ExtensionsTransform.h"
#include "Quillfern/Helpers/HelpersFixture.h"

namespace HelpersTests::SceneExtensions {

using Quillfern::Helpers::Extensions::ExtensionsComponent;
using Quillfern::Helpers::Extensions::ExtensionsObject;
using Quillfern::Helpers::Extensions::ExtensionsTransform;
using testing::ElementsAre;

class RowView : public Engine::Component {
 public:
  int level = 0;
  static constexpr auto Fields() { return std::tuple{Engine::Field("level", &RowView::level)}; }
};

// Serves as the owner whose rows are looked up and, in the last check, as a row type with no match
// to find.
class List : public Engine::Component {};

class SceneExtensions : public HelpersApp {
 protected:
  SceneExtensions() { app.Components().Register<RowView>("RowView"); }
};

TEST_F(SceneExtensions, SetNamePostfixReplacesATrailingParenthesis) {
  struct Case {
    const char* Name;
    const char* Postfix;
    const char* Expected;
  };
  Engine::GameObject& object = app.Scenes().CreateGameObject("Object");
  // Only a group closing the name is replaced: "Panel(1)(2)" loses just "(2)", and "Pan(el" has
  // none, so the postfix is appended. "(Clone)" alone is kept, since dropping it would leave no
  // base name. A space before the group survives.
  for (const Case c : {Case{"Panel(Clone)", "3", "Panel(3)"}, Case{"Panel(Clone)", "", "Panel"},
                       Case{"Panel", "2", "Panel(2)"}, Case{"Panel", "", "Panel"}, Case{"(Clone)", "1", "(Clone)(1)"},
                       Case{"Panel(1)(2)", "", "Panel(1)"}, Case{"Pan(el", "x", "Pan(el(x)"},
                       Case{"Panel (Clone)", "4", "Panel (4)"}}) {
    object.SetName(c.Name);
    ExtensionsObject::SetNamePostfix(object, c.Postfix);
    EXPECT_EQ(object.GetName(), c.Expected) << c.Name << " + " << c.Postfix;
  }
}

TEST_F(SceneExtensions, TransformPathsAndDepths) {
  Engine::GameObject& a = app.Scenes().CreateGameObject("A");
  Engine::GameObject& b = a.CreateChild("B");
  Engine::GameObject& c = b.CreateChild("C");
  c.AddComponent<RowView>().level = 7;
  EXPECT_EQ(ExtensionsTransform::GetScenePath(b.GetTransform()), "/A/B");
  EXPECT_EQ(ExtensionsTransform::GetScenePath(a.GetTransform()), "/A");
  // Depth counts the parents above a transform, so a root is 0 and C, under A and B, is 2.
  EXPECT_EQ(ExtensionsTransform::GetNestingDepth(a.GetTransform()), 0);
  EXPECT_EQ(ExtensionsTransform::GetNestingDepth(c.GetTransform()), 2);
  // The ascending walk starts with the transform itself and ends at the root.
  EXPECT_THAT(ExtensionsTransform::GetAscending(c.GetTransform()),
              ElementsAre(&c.GetTransform(), &b.GetTransform(), &a.GetTransform()));
  EXPECT_EQ(ExtensionsTransform::Find<RowView>(a.GetTransform(), "B/C")->level, 7);
  // B exists but has no RowView, while D does not exist at all; both give null, so callers cannot
  // tell the two apart.
  EXPECT_EQ(ExtensionsTransform::Find<RowView>(a.GetTransform(), "B"), nullptr);
  EXPECT_EQ(ExtensionsTransform::Find<RowView>(a.GetTransform(), "D"), nullptr);
}

TEST_F(SceneExtensions, GetChildOrCloneGrowsTheListFromItsFirstRow) {
  Engine::GameObject& list = app.Scenes().CreateGameObject("List");
  Engine::GameObject& rows = list.CreateChild("Rows");
  auto& first = rows.CreateChild("Row").AddComponent<RowView>();
  first.level = 3;
  auto& hidden = rows.CreateChild("Row").AddComponent<RowView>();
  // The inactive row keeps the default level 0, which sets it apart from the first row's 3.
  hidden.GetGameObject().SetActive(false);
  const auto& owner = list.AddComponent<List>();

  // The cache starts empty and the first call fills it with both existing rows, whichever index
  // was asked for.
  std::vector<RowView*> cache;
  EXPECT_EQ(ExtensionsComponent::GetChildOrClone(owner, 1, cache), &hidden);  // hidden rows are reused
  EXPECT_EQ(cache.size(), 2u);
  // Index 3 with two rows present needs two clones, for indices 2 and 3. Level 3 on the result
  // shows that the first row was the source, not the hidden one.
  RowView* fourth = ExtensionsComponent::GetChildOrClone(owner, 3, cache);
  ASSERT_NE(fourth, nullptr);
  ASSERT_EQ(cache.size(), 4u);
  EXPECT_EQ(cache[3], fourth);
  EXPECT_EQ(fourth->level, 3);
  EXPECT_EQ(fourth->GetTransform().Parent(), &rows.GetTransform());
  EXPECT_EQ(rows.ChildCount(), 4u);
  // Within the cache: no more clones.
  EXPECT_EQ(ExtensionsComponent::GetChildOrClone(owner, 2, cache), cache[2]);
  // A negative index returns null and clones nothing, as the unchanged child count confirms.
  EXPECT_EQ(ExtensionsComponent::GetChildOrClone(owner, -1, cache), nullptr);
  EXPECT_EQ(rows.ChildCount(), 4u);

  std::vector<List*> none;
  // The first row has no children, so there is nothing to clone from: the result is null and the
  // cache stays empty. The List component higher up is not picked up.
  EXPECT_EQ(ExtensionsComponent::GetChildOrClone(first, 0, none), nullptr);
  EXPECT_TRUE(none.empty());
}

}  // namespace HelpersTests::SceneExtensions
