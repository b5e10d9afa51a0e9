/*
 * Checks that a Ref reads empty as soon as its target is destroyed, although the memory is freed
 * only at the end of the frame. Covered are whole hierarchies, single components, two objects
 * racing for one target, delayed destruction, and the debug stop on dereferencing a dead or empty
 * Ref.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/SceneFixture.h"

namespace RefTests {

using Engine::Component;
using Engine::GameObject;
using Engine::Ref;

class Health : public Component {
 public:
  int Points = 10;
};

// Kills its target and takes the reward, once the target is still there to kill.
class Attacker : public Component {
 public:
  Ref<Health> Target;
  // Points to a counter owned by the test. Update writes through it unchecked, so set it before a
  // frame runs with a live Target.
  int* Rewards = nullptr;

 protected:
  void Update() override {
    // Destroy below empties the other attacker's Ref at once, so whichever updates second returns
    // here. Otherwise both would count the kill and rewards would be 2.
    if (!Target) return;
    Target->Points = 0;
    Engine::Object::Destroy(&Target->GetGameObject());
    ++*Rewards;
  }
};

class Refs : public testing::Test {
 protected:
  Refs() : app(TestSupport::SettingsFor(dir.Path())) {}
  GameObject& Make(const char* name) { return app.Scenes().CreateGameObject(name); }

  TestSupport::TempDir dir;
  Engine::Application app;
};

TEST_F(Refs, ReadEmptyFromTheMomentDestroyIsCalled) {
  GameObject& parent = Make("Parent");
  GameObject& child = parent.CreateChild("Child");
  Health& health = child.AddComponent<Health>();
  Health& alone = Make("Alone").AddComponent<Health>();
  const Ref<GameObject> parentRef = &parent;
  const Ref<GameObject> childRef = &child;
  const Ref<Health> healthRef = &health;
  const Ref<Health> aloneRef = &alone;
  const Ref<Engine::Transform> transformRef = &child.GetTransform();

  Engine::Object::Destroy(&parent);
  Engine::Object::Destroy(&alone);
  // Not freed yet (that happens at the end of the frame), but gone for everyone holding a Ref.
  EXPECT_EQ(app.Scenes().GetActiveScene().RootCount(), 2u);
  // The casts give the list one element type, since the Refs have different ones.
  for (const bool alive : {static_cast<bool>(parentRef), static_cast<bool>(childRef), static_cast<bool>(healthRef),
                           static_cast<bool>(aloneRef), static_cast<bool>(transformRef)}) {
    EXPECT_FALSE(alive);
  }
  EXPECT_EQ(healthRef.Get(), nullptr);
  EXPECT_TRUE(healthRef == nullptr);
  // Reading through alone is valid because no frame has run since Destroy.
  EXPECT_TRUE(alone.GetGameObject().GetComponent<Health>() != nullptr);  // its object lives on
}

TEST_F(Refs, TwoAttackersInOneFrameRewardOneKillOnce) {
  Health& target = Make("Enemy").AddComponent<Health>();
  int rewards = 0;
  for (const char* name : {"Knight", "Archer"}) {
    auto& attacker = Make(name).AddComponent<Attacker>();
    attacker.Target = &target;
    attacker.Rewards = &rewards;
  }
  app.Step(1.0f / 60);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(app.Scenes().Find("Enemy"), nullptr);
}

TEST_F(Refs, ADelayedDestroyKeepsTheRefUntilItIsDue) {
  const Ref<GameObject> ref = &Make("Doomed");
  Engine::Object::Destroy(ref.Get(), 0.5f);
  // Only 0.1 of the 0.5 s has passed, so the Ref must still work.
  app.Step(0.1f);
  EXPECT_TRUE(ref);
  EXPECT_EQ(ref->GetName(), "Doomed");
}

using RefsDeathTest = Refs;

TEST_F(RefsDeathTest, DereferencingADeadOrEmptyRefStopsADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "a release build hands out null instead";
#else
  // This style starts the test program anew for each EXPECT_DEATH and runs the test from its top,
  // so the lines before must behave the same on each run.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Health& health = Make("Enemy").AddComponent<Health>();
  const Ref<Health> ref = &health;
  Engine::Object::Destroy(&health.GetGameObject());
  EXPECT_EQ(ref.Get(), nullptr);  // asking is fine
  // The wildcard allows for a namespace before Health. The last word tells a destroyed target from
  // a Ref that was never set.
  EXPECT_DEATH((void)ref->Points, "Ref<.*Health>.*destroyed");
  EXPECT_DEATH((void)(*ref).Points, "Ref<.*Health>.*destroyed");
  const Ref<Health> empty;
  EXPECT_DEATH((void)empty->Points, "Ref<.*Health>.*empty");
#endif
}

}  // namespace
