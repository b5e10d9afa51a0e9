/*
 * Pins the exact order of component life-cycle calls by stepping an application by hand. A Probe
 * writes its calls into a journal shared with the fixture, and a test compares what Take hands
 * back with a full list, so an extra call fails as surely as a missing one. Take also empties the
 * journal, so an expectation covers just the calls since the last Take. Actions hung on a probe
 * create, disable or destroy objects in the middle of a frame, and Ref variables show when an
 * object is gone without touching freed memory.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"
#include "Engine/Scene/PlayerLoop.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/SceneFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace LifecycleTests {

using Engine::Component;
using Engine::GameObject;
using Engine::Ref;
using Journal = std::vector<std::string>;

// Writes "<tag>.<call>" for every life-cycle call; optional actions run inside the calls.
class Probe : public Component {
 public:
  Probe(Journal& out, std::string label) : journal(&out), tag(std::move(label)) {}

  // AddComponent on an active object has already run Awake when it returns, so onAwake takes
  // effect only if the object is still inactive when it is set.
  std::function<void()> onAwake;
  std::function<void()> onStart;
  std::function<void()> onUpdate;
  std::function<void()> onDestroy;

 protected:
  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start", onStart); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update", onUpdate); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }

 private:
  void Note(const char* call, const std::function<void()>& action = {}) {
    // The entry is written before the action runs, so calls caused by the action land after it:
    // s.Update comes before the n.Awake it triggers.
    journal->push_back(tag + "." + call);
    if (action) action();
  }
  Journal* journal;
  std::string tag;
};

// Runs action on the first call only.
std::function<void()> Once(std::function<void()> action) {
  // The flag lives in the closure, hence mutable. It is set before the action runs, so a nested
  // call returns instead of running the action again.
  return [action = std::move(action), done = false]() mutable {
    if (done) return;
    done = true;
    action();
  };
}

class Lifecycle : public testing::Test {
 protected:
  Lifecycle() : app(TestSupport::SettingsFor(dir.Path())) {
    // Frames shorter than the fixed step, so a frame has no FixedUpdate unless a test asks.
    app.GetTime().SetFixedDeltaTime(1.0f);
  }

  GameObject& Make(const std::string& name, bool active = true) {
    return app.Scenes().GetActiveScene().CreateGameObject(name, active);
  }
  Journal Take() {
    Journal taken;
    taken.swap(journal);
    return taken;
  }

  // Declared before app because the settings are built from its path. Members are destroyed in
  // reverse, so the directory also outlasts app.
  TestSupport::TempDir dir;
  Journal journal;  // outlives app, whose shutdown still reports OnDisable/OnDestroy
  Engine::Application app;
};

TEST_F(Lifecycle, FirstFrameRunsAwakeEnableThenStartBeforeUpdate) {
  GameObject& object = Make("A");
  object.AddComponent<Probe>(journal, "a");
  EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable"}));
  app.Step(0.1f);
  EXPECT_EQ(Take(), (Journal{"a.Start", "a.Update", "a.LateUpdate"}));
  app.Step(0.1f);
  EXPECT_EQ(Take(), (Journal{"a.Update", "a.LateUpdate"}));
}

// Start comes before the first FixedUpdate too, not just before Update.
TEST_F(Lifecycle, FixedStepsRunBeforeUpdateOncePerDueStep) {
  app.GetTime().SetFixedDeltaTime(0.02f);
  Make("A").AddComponent<Probe>(journal, "a");
  app.Step(0.05f);  // two steps due, 0.01 carried over
  EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.FixedUpdate", "a.Update",
                             "a.LateUpdate"}));
  app.Step(0.01f);  // the carried 0.01 completes a third step
  EXPECT_EQ(Take(), (Journal{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnlyWhenActivated) {
  GameObject& parent = Make("Parent", false);
  GameObject& child = parent.CreateChild("Child");
  child.AddComponent<Probe>(journal, "c");
  app.Step(0.1f);
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());

  // Waking happens inside SetActive, without a frame. The second activation brings OnEnable but no
  // second Awake, and Start still waits for the first step.
  parent.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"c.Awake", "c.OnEnable"}));
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"c.OnDisable", "c.OnEnable"}));
  app.Step(0.1f);
  EXPECT_EQ(Take(), (Journal{"c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentWakesButIsNotEnabledOrStarted) {
  // Created inactive so that the probe can be disabled before it wakes; on an active object
  // OnEnable would have run inside AddComponent.
  GameObject& object = Make("A", false);
  auto& probe = object.AddComponent<Probe>(journal, "a");
  probe.SetEnabled(false);
  object.SetActive(true);
  app.Step(0.1f);
  EXPECT_EQ(Take(), (Journal{"a.Awake"}));
  probe.SetEnabled(true);
  app.Step(0.1f);
  EXPECT_EQ(Take(), (Journal{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateWakesAtOnceAndStartsNextFrame) {
  auto& spawner = Make("Spawner").AddComponent<Probe>(journal, "s");
  app.Step(0.1f);
  Take();
  // Once keeps the second step from spawning another object, which would add entries to the last
  // list. The new object gets neither Update nor LateUpdate in the frame that made it, and its
  // Start runs ahead of s.Update in the next.
  spawner.onUpdate = Once([&] { Make("New").AddComponent<Probe>(journal, "n"); });
  app.Step(0.1f);
  EXPECT_EQ(Take(), (Journal{"s.Update", "n.Awake", "n.OnEnable", "s.LateUpdate"}));
  app.Step(0.1f);
  EXPECT_EQ(Take(), (Journal{"n.Start", "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyedDuringUpdateStopsAtOnceAndGoesAtEndOfFrame) {
  auto& first = Make("First").AddComponent<Probe>(journal, "f");
  GameObject& second = Make("Second");
  second.AddComponent<Probe>(journal, "s");
  app.Step(0.1f);
  Take();
  Ref<GameObject> ref = &second;
  // First updates before Second, so the destruction comes while Second is still due its Update.
  // Reading second inside the action is allowed because the object is freed at the end of the
  // frame; after Step only ref may be asked.
  first.onUpdate = Once([&] {
    Engine::Object::Destroy(&second);
    EXPECT_FALSE(ref);  // gone for its holders at once, although freed only when the frame ends
    EXPECT_TRUE(second.IsDestroyed());
  });
  app.Step(0.1f);
  EXPECT_EQ(Take(), (Journal{"f.Update", "f.LateUpdate", "s.OnDisable", "s.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(app.Loop().UpdateListSize(), 1u);
}

TEST_F(Lifecycle, DisablingDuringUpdateSkipsTheRestOfTheFrame) {
  auto& first = Make("First").AddComponent<Probe>(journal, "f");
  auto& second = Make("Second").AddComponent<Probe>(journal, "s");
  app.Step(0.1f);
  Take();
  // OnDisable runs inside SetEnabled, so it sits between f.Update and f.LateUpdate.
  first.onUpdate = Once([&] { second.SetEnabled(false); });
  app.Step(0.1f);
  EXPECT_EQ(Take(), (Journal{"f.Update", "s.OnDisable", "f.LateUpdate"}));
  second.SetEnabled(true);
  app.Step(0.1f);
  // Started once only.
  EXPECT_EQ(Take(), (Journal{"s.OnEnable", "f.Update", "s.Update", "f.LateUpdate", "s.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyedBeforeItsFirstFrameNeverStarts) {
  GameObject& object = Make("A");
  object.AddComponent<Probe>(journal, "a");
  // The object has been enabled but not started. OnDisable and OnDestroy still come, as they pair
  // with OnEnable and Awake, not with Start.
  Engine::Object::Destroy(&object);
  app.Step(0.1f);
  EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyingAParentTakesItsChildrenParentsFirst) {
  GameObject& parent = Make("Parent");
  parent.AddComponent<Probe>(journal, "p");
  GameObject& child = parent.CreateChild("Child");
  child.AddComponent<Probe>(journal, "c");
  GameObject& inactiveChild = parent.CreateChild("Sleeping", false);
  inactiveChild.AddComponent<Probe>(journal, "never-woken");
  Ref<GameObject> childRef = &child;
  Ref<Probe> probeRef = child.GetComponent<Probe>();
  Ref<GameObject> sleepingRef = &inactiveChild;
  app.Step(0.1f);
  Take();

  // The whole tree is disabled before anything gets OnDestroy, so p.OnDestroy comes after
  // c.OnDisable. The references check that the objects are gone, including the sleeping one, which
  // leaves no trace in the journal.
  Engine::Object::Destroy(&parent);
  app.Step(0.1f);
  // An object that never woke gets no OnDestroy.
  EXPECT_EQ(Take(), (Journal{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(probeRef);
  EXPECT_FALSE(sleepingRef);
  EXPECT_EQ(app.Scenes().GetActiveScene().RootCount(), 0u);
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsItsObject) {
  GameObject& object = Make("A");
  Ref<Probe> probe = &object.AddComponent<Probe>(journal, "a");
  app.Step(0.1f);
  Take();
  Engine::Object::Destroy(probe.Get());
  app.Step(0.1f);
  EXPECT_EQ(Take(), (Journal{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(probe);
  EXPECT_EQ(object.ComponentCount(), 1u);  // the Transform
}

TEST_F(Lifecycle, OnDestroyMayDestroyMoreInTheSameFrame) {
  GameObject& first = Make("First");
  auto& probe = first.AddComponent<Probe>(journal, "f");
  GameObject& second = Make("Second");
  second.AddComponent<Probe>(journal, "s");
  Ref<GameObject> secondRef = &second;
  // This runs while the end-of-frame destruction is under way, after Second has had its normal
  // frame. The destruction must therefore pick up entries added meanwhile; a list fixed at its
  // start would leave Second alive until the next frame.
  probe.onDestroy = [&] { Engine::Object::Destroy(&second); };
  Engine::Object::Destroy(&first);
  app.Step(0.1f);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(Take(), (Journal{"f.Awake", "f.OnEnable", "s.Awake", "s.OnEnable", "s.Start", "s.Update", "s.LateUpdate",
                             "f.OnDisable", "f.OnDestroy", "s.OnDisable", "s.OnDestroy"}));
}

TEST_F(Lifecycle, TransformCannotBeDestroyedAlone) {
  TestSupport::LogCapture log(app.GetLogger());
  GameObject& object = Make("A");
  Engine::Object::Destroy(&object.GetTransform());
  app.Step(0.1f);
  EXPECT_TRUE(Ref<GameObject>(&object));
  // An ASSERT, since reading entry 0 of an empty list would be out of bounds.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0], "Cannot destroy the Transform of \"A\"; destroy its GameObject instead");
}

struct DelayCase {
  float delay;
  int framesAlive;  // frames of 0.1 s scaled time the object survives
  float timeScale;
};

class DelayedDestroy : public Lifecycle, public testing::WithParamInterface<DelayCase> {};

// The object must survive framesAlive steps and be gone after one more. With delay 0.25 at half
// speed the scaled time reaches 0.05, 0.10, 0.15 and 0.20 with the object alive, and the fifth
// step brings 0.25 and removes it.
TEST_P(DelayedDestroy, GoesOnceScaledTimeRunsOut) {
  const DelayCase& c = GetParam();
  app.GetTime().SetTimeScale(c.timeScale);
  Ref<GameObject> ref = &Make("Doomed");
  Engine::Object::Destroy(ref.Get(), c.delay);
  for (int frame = 0; frame < c.framesAlive; ++frame) {
    app.Step(0.1f);
    ASSERT_TRUE(ref) << "gone after frame " << frame + 1;
  }
  app.Step(0.1f);
  EXPECT_FALSE(ref);
}

INSTANTIATE_TEST_SUITE_P(Delays, DelayedDestroy,
                         testing::Values(DelayCase{0.0f, 0, 1.0f},     // no delay: end of this frame
                                         DelayCase{0.1f, 0, 1.0f},     // due exactly at the first frame's end
                                         DelayCase{0.25f, 2, 1.0f},    // 0.1, 0.2 short; 0.3 is past
                                         DelayCase{0.3f, 2, 1.0f},     // floating sums must not miss 0.3
                                         DelayCase{0.25f, 4, 0.5f},    // half speed: 0.05 per frame
                                         DelayCase{-1.0f, 0, 1.0f}));  // negative reads as none

TEST_F(Lifecycle, PausedTimeHoldsADelayedDestroy) {
  app.GetTime().SetTimeScale(0.0f);
  Ref<GameObject> ref = &Make("Doomed");
  Engine::Object::Destroy(ref.Get(), 0.1f);
  // Five steps pass 0.5 s unscaled, well over the 0.1 s delay, but at scale 0 none of it counts
  // towards the delay.
  for (int frame = 0; frame < 5; ++frame) app.Step(0.1f);
  EXPECT_TRUE(ref);
}

}  // namespace
