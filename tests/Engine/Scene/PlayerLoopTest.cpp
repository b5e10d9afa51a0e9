#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/PlayerLoop.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/AllocationCounter.h"
#include "Support/SceneFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace PlayerLoopTests {

using Engine::GameObject;
using Journal = std::vector<std::string>;

class Phases : public Engine::Component {
 public:
  explicit Phases(Journal& out) : journal(&out) {}

 protected:
  void Start() override { journal->push_back("Start"); }
  void FixedUpdate() override { journal->push_back("FixedUpdate"); }
  void Update() override {
    journal->push_back("Update");
    GetLogger().Log("updating", this);
  }
  void LateUpdate() override { journal->push_back("LateUpdate"); }
  void OnDestroy() override { journal->push_back("OnDestroy"); }

 private:
  Journal* journal;
};

// Does a little work every call without touching the heap.
class Busy : public Engine::Component {
 public:
  float total = 0;

 protected:
  void FixedUpdate() override { total += GetTime().FixedDeltaTime(); }
  void Update() override {
    GetTransform().SetLocalPosition(GetTransform().LocalPosition() + glm::vec3(GetTime().DeltaTime(), 0, 0));
    if (GetComponent<Busy>() != this) total = -1;
  }
  void LateUpdate() override { total += 1; }
};

// Throws from the call named in `when`.
class Faulty : public Engine::Component {
 public:
  std::string when;

 protected:
  void Awake() override { Fail("Awake"); }
  void Start() override { Fail("Start"); }
  void Update() override { Fail("Update"); }
  void OnDestroy() override { Fail("OnDestroy"); }

 private:
  void Fail(const char* call) {
    if (when == call) throw std::runtime_error("broken in " + when);
  }
};

class Loop : public testing::Test {
 protected:
  Loop() : app(TestSupport::SettingsFor(dir.Path())) {}

  TestSupport::TempDir dir;
  Journal journal;  // outlives app, whose shutdown still reports OnDestroy
  Engine::Application app;
};

TEST_F(Loop, RunsThePhasesAndHooksInOrder) {
  Engine::PlayerLoop& loop = app.Loop();
  loop.OnBeginFrame.Add([&] { journal.push_back("OnBeginFrame"); });
  loop.OnFixedUpdate.Add([&] { journal.push_back("OnFixedUpdate"); });
  loop.OnAfterUpdate.Add([&] { journal.push_back("OnAfterUpdate"); });
  loop.OnEndOfFrame.Add([&] { journal.push_back("OnEndOfFrame"); });
  GameObject& object = app.Scenes().CreateGameObject("Object");
  object.AddComponent<Phases>(journal);
  app.Scenes().OnSceneLoaded.Add([&](Engine::Scene&) { journal.push_back("scene loaded"); });
  app.Scenes().LoadScene("Next");
  dir.Write("scenes/Next.json", R"({"objects": []})");
  // Due at the end of this very frame.
  Engine::Object::Destroy(&object, Engine::Time::DefaultFixedDeltaTime);
  app.Step(Engine::Time::DefaultFixedDeltaTime);
  EXPECT_EQ(journal, (Journal{"OnBeginFrame", "Start", "FixedUpdate", "OnFixedUpdate", "Update", "OnAfterUpdate",
                              "LateUpdate", "OnDestroy", "scene loaded", "OnEndOfFrame"}));
}

TEST_F(Loop, MessagesCarryTheFrameNumber) {
  TestSupport::LogCapture log(app.GetLogger());
  app.Scenes().CreateGameObject("Object").AddComponent<Phases>(journal);
  app.Step(0.01f);
  app.Step(0.01f);
  ASSERT_EQ(log.messages.size(), 2u);
  EXPECT_EQ(log.messages[0].Frame, 1);
  EXPECT_EQ(log.messages[1].Frame, 2);
  EXPECT_EQ(log.messages[1].ContextName, "Object");
}

TEST_F(Loop, StepInsideAFrameIsRefused) {
  TestSupport::LogCapture log(app.GetLogger());
  int frames = 0;
  app.Loop().OnBeginFrame.Add([&] { ++frames; });
  app.Loop().OnAfterUpdate.Add([&] { app.Step(0.01f); });
  app.Step(0.01f);
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(app.GetTime().FrameCount(), 1);
}

TEST_F(Loop, AnExceptionInALifeCycleCallIsLoggedAndTheFrameGoesOn) {
  for (const std::string call : {"Awake", "Start", "Update", "OnDestroy"}) {
    SCOPED_TRACE(call);
    TestSupport::LogCapture log(app.GetLogger());
    journal.clear();
    GameObject& object = app.Scenes().CreateGameObject("Faulty");
    object.SetActive(false);  // so `when` is set before Awake
    object.AddComponent<Faulty>().when = call;
    object.AddComponent<Phases>(journal);
    object.SetActive(true);
    app.Step(0.02f);
    Engine::Object::Destroy(&object);
    app.Step(0.02f);
    // The component after the faulty one still ran every call.
    EXPECT_EQ(journal, (Journal{"Start", "FixedUpdate", "Update", "LateUpdate", "OnDestroy"}));
    const auto exceptions = log.Texts(Engine::LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("." + call + ": "), std::string::npos) << exceptions[0];
    EXPECT_NE(exceptions[0].find("broken in " + call), std::string::npos) << exceptions[0];
    EXPECT_EQ(log.messages.front().ContextName, "Faulty");
  }
}

TEST_F(Loop, SteadyFramesDoNotAllocate) {
  std::vector<Busy*> busy;
  for (int i = 0; i < 50; ++i) {
    GameObject& object = app.Scenes().CreateGameObject("Object" + std::to_string(i));
    busy.push_back(&object.AddComponent<Busy>());
    object.CreateChild("Child").AddComponent<Busy>().SetEnabled(i % 2 == 0);
  }
  int ticks = 0;
  app.Loop().OnAfterUpdate.Add([&] { ++ticks; });
  // A destroyed object leaves a hole in the update list; the frame after compacts it.
  Engine::Object::Destroy(&busy.back()->GetGameObject());
  busy.pop_back();
  for (int i = 0; i < 3; ++i) app.Step(0.03f);

  const Support::AllocationScope allocations;
  for (int i = 0; i < 100; ++i) app.Step(0.03f);
  EXPECT_EQ(allocations.Count(), 0u);
  EXPECT_EQ(ticks, 103);
  EXPECT_EQ(app.Loop().UpdateListSize(), 49u + 25u);
  for (const Busy* b : busy) EXPECT_GT(b->total, 100.0f);
}

// Only LateUpdate has work in it.
class LateCounter : public Engine::Component {
 public:
  int lateCalls = 0;

 protected:
  void LateUpdate() override { ++lateCalls; }
};

class Data : public Engine::Component {};

// A component with nothing to do in Update (most parts of a figure) leaves the Update walk
// after its first frame; its own calls go on, also after it is switched off and on again,
// and a component that does update stays.
TEST_F(Loop, ComponentsLeaveTheWalksOfCallsTheyDoNotOverride) {
  GameObject& object = app.Scenes().CreateGameObject("Figure");
  auto& late = object.AddComponent<LateCounter>();
  object.AddComponent<Data>();
  object.AddComponent<Phases>(journal);
  app.Step(0.02f);
  EXPECT_EQ(app.Loop().UpdateListSize(), 3u);
  EXPECT_EQ(app.Loop().UpdateWalkSize(), 1u);
  late.SetEnabled(false);
  app.Step(0.02f);
  late.SetEnabled(true);
  app.Step(0.02f);
  EXPECT_EQ(late.lateCalls, 2);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Update"), 3);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "LateUpdate"), 3);
  Engine::Object::Destroy(&object);
  app.Step(0.02f);
  EXPECT_EQ(app.Loop().UpdateWalkSize(), 0u);
}

}  // namespace
