/*
 * Checks that component lookup by type gives the same pointers as dynamic_cast, for classes, bases
 * and interfaces alike. The fixture builds game objects in a real Application, and Reference works
 * out the expected pointer by trying each component in turn. Queries are repeated because the
 * first answer for a type may be kept and reused, and a reused answer must still be right for each
 * object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/SceneFixture.h"

namespace ComponentTypeTests {

using Engine::Component;
using Engine::GameObject;

// Interfaces put before the Component base, so the component's address and the interface's
// differ: a finder that hands out the wrong subobject is caught.
class IClickable {
 public:
  virtual ~IClickable() = default;
  // Calling this through a found pointer uses the subobject itself, which goes further than
  // comparing addresses.
  virtual int Clicks() const { return 1; }
};
class IHoverable {
 public:
  virtual ~IHoverable() = default;
};

class Widget : public Component {};
class Label : public Widget {};
class ClickableLabel : public IClickable, public Label {};
// IClickable comes second here but first in ClickableLabel, so its place within the object can
// differ between the two. An offset kept for one class would be wrong for the other.
class Panel : public IHoverable, public IClickable, public Widget {};
class Plain : public Component {};

class ComponentLookup : public testing::Test {
 protected:
  // The settings need the directory's path, so dir must be declared before app: members are built
  // in that order and destroyed in reverse, which lets the application go before its directory.
  ComponentLookup() : app(TestSupport::SettingsFor(dir.Path())) {}

  GameObject& Make(const std::string& name) { return app.Scenes().GetActiveScene().CreateGameObject(name); }

  // What dynamic_cast says, component by component: the finders must agree with it.
  template <class T>
  static T* Reference(const GameObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      // The first match in component order wins, so the finders must respect that order too.
      if (T* found = dynamic_cast<T*>(&object.GetComponentAt(i))) return found;
    }
    return nullptr;
  }

  template <class T>
  void ExpectAgrees(const std::vector<GameObject*>& objects, const char* type) {
    for (const GameObject* object : objects) {
      EXPECT_EQ(object->GetComponent<T>(), Reference<T>(*object)) << type << " on " << object->GetName();
      // A const query must find the same component as the plain one.
      EXPECT_EQ(object->GetComponent<const T>(), Reference<const T>(*object)) << "const " << type << " on "
                                                                                << object->GetName();
    }
  }

  TestSupport::TempDir dir;
  Engine::Application app;
};

TEST_F(ComponentLookup, EveryQueryAgreesWithDynamicCastBeforeAndAfterItsAnswerIsKept) {
  GameObject& plain = Make("Plain");
  plain.AddComponent<Plain>();
  GameObject& label = Make("Label");
  label.AddComponent<Label>();
  GameObject& clickable = Make("ClickableLabel");
  // The Plain component comes before the clickable one, so a finder has to pass over a component
  // that does not match.
  clickable.AddComponent<Plain>();
  clickable.AddComponent<ClickableLabel>();
  GameObject& panel = Make("Panel");
  panel.AddComponent<Panel>();
  // Nothing is added to this object, so queries for the test's own types must give null here.
  GameObject& empty = Make("Empty");
  const std::vector<GameObject*> objects{&plain, &label, &clickable, &panel, &empty};

  // The first round fills the kept answers (each concrete type is asked each question once);
  // the second reads them, so an answer kept for one type must not leak into another's.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first answers" : "kept answers");
    ExpectAgrees<Component>(objects, "Component");
    ExpectAgrees<Engine::Transform>(objects, "Transform");
    ExpectAgrees<Widget>(objects, "Widget");
    ExpectAgrees<Label>(objects, "Label");
    ExpectAgrees<ClickableLabel>(objects, "ClickableLabel");
    ExpectAgrees<Panel>(objects, "Panel");
    ExpectAgrees<Plain>(objects, "Plain");
    ExpectAgrees<IClickable>(objects, "IClickable");
    ExpectAgrees<IHoverable>(objects, "IHoverable");
  }
}

TEST_F(ComponentLookup, BaseAndInterfaceQueriesReturnTheRightSubobject) {
  GameObject& object = Make("Mixed");
  auto& plain = object.AddComponent<Plain>();
  auto& clickable = object.AddComponent<ClickableLabel>();
  auto& panel = object.AddComponent<Panel>();

  EXPECT_EQ(object.GetComponent<Plain>(), &plain);
  // Both the clickable label and the panel are Widgets; the label is returned because it was added
  // first. The cast in the expected value moves the pointer to the right base, as the finder must.
  EXPECT_EQ(object.GetComponent<Widget>(), static_cast<Widget*>(&clickable));
  EXPECT_EQ(object.GetComponent<IClickable>(), static_cast<IClickable*>(&clickable));
  EXPECT_EQ(object.GetComponent<IClickable>()->Clicks(), 1);
  EXPECT_EQ(object.GetComponent<IHoverable>(), static_cast<IHoverable*>(&panel));
  // The lists keep the order in which the components were added.
  EXPECT_EQ(object.GetComponents<Widget>(), (std::vector<Widget*>{&clickable, &panel}));
  EXPECT_EQ(object.GetComponents<IClickable>(),
            (std::vector<IClickable*>{static_cast<IClickable*>(&clickable), static_cast<IClickable*>(&panel)}));
}

TEST_F(ComponentLookup, ComponentCastAnswersLikeDynamicCastForEveryKind) {
  GameObject& object = Make("Casts");
  // Held as Component references, so the cast has to find out the real type at run time.
  const Component& label = object.AddComponent<Label>();
  const Component& panel = object.AddComponent<Panel>();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Engine::ComponentCast<const Widget>(&label), dynamic_cast<const Widget*>(&label));
    EXPECT_EQ(Engine::ComponentCast<const Widget>(&panel), dynamic_cast<const Widget*>(&panel));
    // A Label is not clickable, and the second round checks that this "no" is also repeated
    // correctly, next to a Panel that answers yes to the same question.
    EXPECT_EQ(Engine::ComponentCast<const IClickable>(&label), nullptr);
    EXPECT_EQ(Engine::ComponentCast<const IClickable>(&panel), dynamic_cast<const IClickable*>(&panel));
    EXPECT_EQ(Engine::ComponentCast<const Panel>(&label), nullptr);
  }
  // A null pointer is accepted and gives null.
  EXPECT_EQ(Engine::ComponentCast<Widget>(static_cast<const Component*>(nullptr)), nullptr);
}

}  // namespace
