/*
 * Checks that components waking together do so by ascending WakeOrder across the whole batch, not
 * object by object. Waker types with three orders are built from a JSON hierarchy or added by
 * hand, and their calls go to a journal reached through a global pointer. The same order is
 * expected of templates, scene loading, SetActive and cloning. The remaining tests change the
 * hierarchy from inside an Awake while other components are still waiting.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Engine/Scene/PlayerLoop.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/SceneFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace WakeOrderTests {

using Engine::GameObject;
using Journal = std::vector<std::string>;

// Components made from JSON are given no journal by the test, so they find it here. It is null
// outside a test's lifetime, and Note then writes nothing.
Journal* journal = nullptr;

// The order is a template argument so that each order is a type of its own, which can be
// registered under its own name.
template <int Order>
class Waker : public Engine::Component {
 public:
  std::function<void(Waker&)> onAwake;

 protected:
  void Awake() override {
    Note("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Note("OnEnable"); }
  int WakeOrder() const override { return Order; }

 private:
  void Note(const char* call) {
    if (journal != nullptr) journal->push_back(GetName() + "." + call);
  }
};

using Early = Waker<-10>;
using Plain = Waker<0>;
using Late = Waker<10>;

// C lists Plain before Early, yet Early must wake first. By order, -10 gives B and C, 0 gives
// Root, A and C, and 10 gives Root again. Equal orders go parent first, then children as listed,
// and an OnEnable directly follows its own Awake.
constexpr const char* Hierarchy = R"({
  "name": "Root",
  "components": [{"type": "Late"}, {"type": "Plain"}],
  "children": [
    {"name": "A", "components": [{"type": "Plain"}]},
    {"name": "B", "components": [{"type": "Early"}]},
    {"name": "C", "components": [{"type": "Plain"}, {"type": "Early"}]}
  ]
})";

// The order every activation path must give the hierarchy above.
const Journal HierarchyWakes = {"B.Awake",    "B.OnEnable",    "C.Awake",    "C.OnEnable",   "Root.Awake",
                                "Root.OnEnable", "A.Awake",    "A.OnEnable", "C.Awake",      "C.OnEnable",
                                "Root.Awake", "Root.OnEnable"};

class WakeOrder : public testing::Test {
 protected:
  WakeOrder() : app(TestSupport::SettingsFor(dir.Path())) {
    app.Components().Register<Early>("Early");
    app.Components().Register<Plain>("Plain");
    app.Components().Register<Late>("Late");
    dir.Write("templates/Hierarchy.json", Hierarchy);
    journal = &calls;
  }
  // Runs before the members are destroyed, so nothing is journaled while app shuts down.
  ~WakeOrder() override { journal = nullptr; }

  Journal Take() {
    Journal taken;
    taken.swap(calls);
    return taken;
  }

  TestSupport::TempDir dir;
  Journal calls;
  Engine::Application app;
};

TEST_F(WakeOrder, EveryActivationPathWakesLowerOrdersFirst) {
  const std::vector<std::pair<std::string, std::function<void()>>> paths = {
      {"template", [&] { app.Scenes().Instantiate("Hierarchy"); }},
      {"scene of templates",
       [&] {
         dir.Write("scenes/Two.json", R"({"objects": [{"template": "Hierarchy"}, {"template": "Hierarchy"}]})");
         app.Scenes().LoadSceneNow("Two");
       }},
      {"SetActive",
       [&] {
         GameObject& holder = app.Scenes().GetActiveScene().CreateGameObject("Holder", false);
         // Nothing may wake here under the inactive holder; an early wake would add entries to the
         // list compared below.
         app.Scenes().Instantiate("Hierarchy", &holder.GetTransform());
         holder.SetActive(true);
       }},
      {"clone",
       [&] {
         GameObject* made = app.Scenes().Instantiate("Hierarchy");
         // Drops the calls of the original, leaving those of its clone.
         Take();
         Engine::Object::Instantiate(*made);
       }},
  };
  for (const auto& [name, activate] : paths) {
    SCOPED_TRACE(name);
    Take();
    activate();
    Journal woken = Take();
    if (name == "scene of templates") {
      // Two copies in one batch: both early components of both copies come first.
      EXPECT_EQ(woken.size(), 2 * HierarchyWakes.size());
      // Two early components in each of two copies, with two calls each, make 8 entries. Waking
      // copy by copy would put Root.Awake of the first copy at the fifth place.
      EXPECT_EQ(std::vector<std::string>(woken.begin(), woken.begin() + 8),
                (Journal{"B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable", "B.Awake", "B.OnEnable", "C.Awake",
                         "C.OnEnable"}));
      EXPECT_EQ(woken.back(), "Root.OnEnable");
    } else {
      EXPECT_EQ(woken, HierarchyWakes);
    }
  }
}

TEST_F(WakeOrder, AwakeThatMovesItsObjectAwayLeavesTheSiblingsWaking) {
  GameObject& parent = app.Scenes().CreateGameObject("Parent");
  parent.SetActive(false);
  GameObject& mover = parent.CreateChild("Mover");
  // The parent is inactive, so the action is in place before Awake runs. It takes Mover out of the
  // parent's children in the middle of the wake, which must not make the wake skip a sibling.
  mover.AddComponent<Early>().onAwake = [](Early& self) { self.GetTransform().SetParent(nullptr); };
  parent.CreateChild("Stay").AddComponent<Plain>();
  parent.CreateChild("Also").AddComponent<Plain>();

  parent.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"Mover.Awake", "Mover.OnEnable", "Stay.Awake", "Stay.OnEnable", "Also.Awake",
                             "Also.OnEnable"}));
  EXPECT_EQ(mover.GetParent(), nullptr);
}

TEST_F(WakeOrder, AwakeThatDeactivatesALaterObjectKeepsItAsleep) {
  GameObject& parent = app.Scenes().CreateGameObject("Parent");
  parent.SetActive(false);
  GameObject& sleeper = parent.CreateChild("Sleeper");
  sleeper.AddComponent<Plain>();
  // Early runs before Plain, so Sleeper is switched off while its component still waits its turn.
  // It must be passed over now and get its first Awake on a later activation.
  parent.AddComponent<Early>().onAwake = [&sleeper](Early&) { sleeper.SetActive(false); };

  parent.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"Parent.Awake", "Parent.OnEnable"}));
  sleeper.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"Sleeper.Awake", "Sleeper.OnEnable"}));
}

TEST_F(WakeOrder, ObjectActivatedFromAnAwakeWakesAtOnce) {
  GameObject& later = app.Scenes().GetActiveScene().CreateGameObject("Later", false);
  later.AddComponent<Plain>();
  GameObject& first = app.Scenes().GetActiveScene().CreateGameObject("First", false);
  first.AddComponent<Early>().onAwake = [&later](Early&) {
    // The nested wake finishes before SetActive returns, so Later is fully awake at "after", while
    // First still lacks its OnEnable.
    later.SetActive(true);
    journal->push_back("after");
  };
  first.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"First.Awake", "Later.Awake", "Later.OnEnable", "after", "First.OnEnable"}));
}

TEST_F(WakeOrder, ComponentFreedByAnEarlierAwakeIsSkipped) {
  GameObject& parent = app.Scenes().GetActiveScene().CreateGameObject("Parent", false);
  GameObject& doomed = parent.CreateChild("Doomed");
  doomed.AddComponent<Plain>();
  // Between frames the destruction can be flushed at once, freeing a component still waiting.
  parent.AddComponent<Early>().onAwake = [&doomed, this](Early&) {
    Engine::Object::Destroy(&doomed);
    // Frees Doomed while its component is still due to wake, so the wake must notice that it is
    // gone before touching it. The reference doomed must not be used after this.
    app.Loop().FlushDestruction();
  };
  parent.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"Parent.Awake", "Parent.OnEnable"}));
  EXPECT_EQ(parent.ChildCount(), 0u);
}

}  // namespace
