/*
 * Checks how components and objects are found: on one object, up through its parents, down through
 * its children and across the loaded scenes. The tests share the tree built by the Finding
 * fixture, and results are compared by the names of the objects they sit on. Inactive objects are
 * passed over unless the caller asks for them, whereas a disabled component is still found. The
 * last two tests cover the name a component shares with its object and the rule that components
 * are made through AddComponent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/SceneFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace GameObjectTests {

using Engine::Component;
using Engine::GameObject;

class Marker : public Component {};
// Derived from Marker, so a search for Marker must find it, while a search for Special must not
// return a plain Marker.
class Special : public Marker {};
class Other : public Component {};

// Names the object a found component sits on, or "-" for none.
template <class T>
std::string Where(const T* component) {
  // A lookup that found nothing becomes "-", so it shows up as a readable mismatch instead of a
  // null pointer being followed.
  return component != nullptr ? component->GetGameObject().GetName() : "-";
}

template <class T>
std::vector<std::string> Names(const std::vector<T*>& components) {
  std::vector<std::string> names;
  for (const T* component : components) names.push_back(Where(component));
  return names;
}

// Root
//   A (Marker)
//     A1 (Special)
//     A2 inactive (Marker)
//       A2x (Marker)
//   B (Other, disabled)
class Finding : public testing::Test {
 protected:
  Finding() : app(TestSupport::SettingsFor(dir.Path())) {
    root = &app.Scenes().GetActiveScene().CreateGameObject("Root");
    a = &root->CreateChild("A");
    a->AddComponent<Marker>();
    a1 = &a->CreateChild("A1");
    a1->AddComponent<Special>();
    // The false makes A2 inactive from the start. A2x below it is created without that flag and is
    // left out of searches only because of its parent.
    a2 = &a->CreateChild("A2", false);
    a2->AddComponent<Marker>();
    a2x = &a2->CreateChild("A2x");
    a2x->AddComponent<Marker>();
    b = &root->CreateChild("B");
    // Only the component is switched off here; the object B stays active.
    b->AddComponent<Other>().SetEnabled(false);
  }

  // Must stay above app, whose constructor argument uses this directory's path.
  TestSupport::TempDir dir;
  Engine::Application app;
  GameObject* root;
  GameObject* a;
  GameObject* a1;
  GameObject* a2;
  GameObject* a2x;
  GameObject* b;
};

TEST_F(Finding, OnSelfByExactOrBaseType) {
  EXPECT_EQ(Where(a1->GetComponent<Special>()), "A1");
  EXPECT_EQ(Where(a1->GetComponent<Marker>()), "A1");
  EXPECT_EQ(a->GetComponent<Special>(), nullptr);
  EXPECT_EQ(a->GetComponent<Engine::Transform>(), &a->GetTransform());
  EXPECT_EQ(Where(b->GetComponent<Other>()), "B");  // disabled components are found
  // An object may hold two components of the same type, and both are returned.
  a->AddComponent<Marker>();
  EXPECT_EQ(a->GetComponents<Marker>().size(), 2u);
}

TEST_F(Finding, InParentsStartsWithSelfAndSkipsInactiveUnlessAsked) {
  EXPECT_EQ(Where(a1->GetComponentInParent<Marker>()), "A1");
  EXPECT_EQ(Where(a1->GetComponentInParent<Special>()), "A1");
  // Other sits on B, which is in a neighbouring branch and not above A2x, so a search through
  // parents must miss it.
  EXPECT_EQ(Where(a2x->GetComponentInParent<Other>()), "-");
  // A2x sits under the inactive A2: without includeInactive nothing on the way is searched
  // until an active object (A).
  EXPECT_EQ(Where(a2x->GetComponentInParent<Marker>()), "A");
  EXPECT_EQ(Where(a2x->GetComponentInParent<Marker>(true)), "A2x");
}

TEST_F(Finding, InChildrenDepthFirst) {
  struct Case {
    GameObject* from;
    bool includeInactive;
    std::vector<std::string> markers;
  };
  // Order is parent before child and then siblings as created. From the root with inactive objects
  // included, that gives A, A1, A2 and A2x; without them the whole branch under A2 drops out.
  const Case cases[] = {
      {root, false, {"A", "A1"}},
      {root, true, {"A", "A1", "A2", "A2x"}},
      {a2, false, {}},  // itself inactive
      {a2, true, {"A2", "A2x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from->GetName() + (c.includeInactive ? " including inactive" : ""));
    EXPECT_EQ(Names(c.from->GetComponentsInChildren<Marker>(c.includeInactive)), c.markers);
    // The single finder must return the first entry of the list, or nothing when the list is
    // empty.
    EXPECT_EQ(Where(c.from->GetComponentInChildren<Marker>(c.includeInactive)),
              c.markers.empty() ? "-" : c.markers.front());
  }
  EXPECT_EQ(Where(root->GetComponentInChildren<Special>()), "A1");
}

TEST_F(Finding, AcrossLoadedScenes) {
  EXPECT_EQ(Where(app.Scenes().FindObjectOfType<Special>()), "A1");
  // Searches across scenes follow the same rule and order as those from a root object.
  EXPECT_EQ(Names(app.Scenes().FindObjectsOfType<Marker>()), (std::vector<std::string>{"A", "A1"}));
  EXPECT_EQ(Names(app.Scenes().FindObjectsOfType<Marker>(true)), (std::vector<std::string>{"A", "A1", "A2", "A2x"}));
  // Kept objects are searched too.
  GameObject& kept = app.Scenes().GetActiveScene().CreateGameObject("Kept");
  kept.AddComponent<Special>();
  Engine::Object::DontDestroyOnLoad(&kept);
  EXPECT_EQ(Names(app.Scenes().FindObjectsOfType<Special>()), (std::vector<std::string>{"A1", "Kept"}));
  // A path starts at a root object's name and goes down one child per slash; a step that matches
  // nothing gives null.
  EXPECT_EQ(app.Scenes().Find("Root/A/A1"), a1);
  EXPECT_EQ(app.Scenes().Find("Kept"), &kept);
  EXPECT_EQ(app.Scenes().Find("Root/Nope"), nullptr);
}

TEST_F(Finding, ComponentNameFollowsItsObject) {
  // The name belongs to the object: setting it through the marker renames A, and a rename of A is
  // seen through the marker and the transform.
  Marker* marker = a->GetComponent<Marker>();
  EXPECT_EQ(marker->GetName(), "A");
  marker->SetName("Renamed");
  EXPECT_EQ(a->GetName(), "Renamed");
  a->SetName("Again");
  EXPECT_EQ(marker->GetName(), "Again");
  EXPECT_EQ(a->GetTransform().GetName(), "Again");
}

TEST_F(Finding, ComponentOutsideAddComponentIsRefused) {
  struct Loose : Component {};
  // Building a component directly, with no object to own it, throws from the constructor, so a
  // component without a game object cannot come into being this way.
  EXPECT_THROW(Loose{}, std::logic_error);
}

}  // namespace
