// The engine's own components as scene files author them, and a frame loop running all of
// them at once.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "Engine/Animation/AnimationEventReceiver.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Application.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/SilentAudioBackend.h"
#include "Engine/Effects/ParticleSystem.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/AllocationCounter.h"
#include "Support/SceneFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace EngineComponentsTests {

// Seconds per step, so the 300 measured steps below cover 5 seconds of play.
constexpr float Frame = 1.0f / 60;

// One scene covering the components under test. Animator "Work" is overridden by "Saw", the audio
// source feeds the "Sound" group by reference, and the ground spans -20 to 20 on both axes; the
// tests' expected numbers come from here.
constexpr const char* Camp = R"({
  "objects": [
    {"name": "Audio", "components": [
      {"type": "AudioMixer", "groups": [{"name": "Sound"}],
       "snapshots": [{"name": "All"}, {"name": "Mute", "volumes": [{"group": "Sound", "volume": -80}]}],
       "startSnapshot": "All", "updateMode": "UnscaledTime"},
      {"type": "AudioSource", "clip": {"name": "campfire", "length": 2}, "volume": 0.5, "loop": true,
       "outputAudioMixerGroup": {"mixer": "Audio:AudioMixer", "name": "Sound"}}
    ]},
    {"name": "Ground", "components": [{"type": "NavMeshSurface", "areas": [{"min": [-20, -20], "max": [20, 20]}]}]},
    {"name": "Worker", "transform": {"position": [1, 0, 2]}, "components": [
      {"type": "NavMeshAgent", "speed": 2, "angularSpeed": 240, "stoppingDistance": 0.2,
       "obstacleAvoidanceType": "None"},
      {"type": "Animator", "speed": 1.5, "controller": {
        "parameters": [{"name": "Speed", "type": "Float"}, {"name": "IsWorking", "type": "Bool"}],
        "clips": [{"name": "Idle", "length": 1, "loop": true},
                  {"name": "Work", "length": 0.5, "loop": true,
                   "events": [{"time": 0.25, "functionName": "OnAction", "stringParameter": "chop"}]}],
        "states": [{"name": "Idle", "clip": "Idle",
                    "transitions": [{"destination": "Work",
                                     "conditions": [{"parameter": "IsWorking", "mode": "If"}]}]},
                   {"name": "Work", "clip": "Work"}]},
       "override": {"name": "Sawmill", "clips": [{"original": "Work", "clip": {"name": "Saw", "length": 0.4, "loop": true,
         "events": [{"time": 0.2, "functionName": "OnAction"}]}}]}},
      {"type": "ParticleSystem", "duration": 1, "startColor": "#FF8000", "startLifetime": 0.5,
       "rateOverTime": 4, "bursts": [{"time": 0, "count": 3}]}
    ]}
  ]
})";

// Attached beside the Animator in code, since the scene does not author it; its count shows that
// clip events reach a component on the same object.
class Actions : public Engine::Component, public Engine::AnimationEventReceiver {
 public:
  int count = 0;
  bool OnAnimationEvent(const Engine::AnimationEvent& event) override {
    if (event.FunctionName != "OnAction") return false;
    ++count;
    return true;
  }
};

// Each test gets a fresh application over its own temporary folder, with a silent backend whose
// playing voices can be inspected.
class EngineComponents : public testing::Test {
 protected:
  EngineComponents() : app(TestSupport::SettingsFor(dir.Path())), log(app.GetLogger()) {
    // The raw pointer is taken before the move, because the application owns the backend
    // afterwards.
    auto silent = std::make_unique<Engine::SilentAudioBackend>();
    backend = silent.get();
    app.SetAudioBackend(std::move(silent));
    dir.Write("scenes/Camp.json", Camp);
  }
  // The ASSERT macros need a void function, so this one uses EXPECT; callers must name an object
  // that has the component.
  template <class T>
  T& Get(const std::string& path) {
    Engine::GameObject* object = app.Scenes().Find(path);
    EXPECT_NE(object, nullptr) << path;
    T* component = object != nullptr ? object->GetComponent<T>() : nullptr;
    EXPECT_NE(component, nullptr) << path;
    return *component;
  }

  // Declaration order matters: the application is built from this folder's path and the log
  // capture from the application's logger, and destruction runs the other way round.
  TestSupport::TempDir dir;
  Engine::Application app;
  TestSupport::LogCapture log;
  Engine::SilentAudioBackend* backend = nullptr;
};

TEST_F(EngineComponents, EveryApplicationKnowsTheirNames) {
  for (const char* name :
       {"Animator", "Animation", "ParticleSystem", "NavMeshAgent", "NavMeshSurface", "AudioSource", "AudioMixer"}) {
    EXPECT_NE(app.Components().Find(name), nullptr) << name;
  }
}

TEST_F(EngineComponents, SceneFilesAuthorThem) {
  // No frame is stepped in this test, so everything checked below is the state that loading alone
  // leaves.
  const Engine::SceneLoadResult result = app.Scenes().LoadSceneNow("Camp");
  ASSERT_TRUE(result.Loaded) << result.Error;
  // A scene can load and still report problems, so both are checked.
  EXPECT_TRUE(result.Problems.empty()) << testing::PrintToString(result.Problems);

  auto& agent = Get<Engine::NavMeshAgent>("Worker");
  EXPECT_EQ(agent.Speed(), 2.0f);
  EXPECT_EQ(agent.AngularSpeed(), 240.0f);
  EXPECT_EQ(agent.StoppingDistance(), 0.2f);
  EXPECT_EQ(agent.GetObstacleAvoidanceType(), Engine::ObstacleAvoidanceType::None);
  // x = 25 lies beyond the ground's edge at 20 and is refused, while (-19, 19) is just inside it.
  EXPECT_FALSE(agent.SetDestination({25, 0, 0}));
  EXPECT_TRUE(agent.SetDestination({-19, 0, 19}));

  auto& animator = Get<Engine::Animator>("Worker");
  // IsWorking has not been set, so the transition to Work has not been taken.
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  EXPECT_EQ(animator.Speed(), 1.5f);
  EXPECT_EQ(animator.Override().Name, "Sawmill");
  // Lookup uses the original clip's name and yields its replacement.
  ASSERT_NE(animator.FindClip("Work"), nullptr);
  EXPECT_EQ(animator.FindClip("Work")->Name, "Saw");

  auto& particles = Get<Engine::ParticleSystem>("Worker");
  EXPECT_TRUE(particles.IsPlaying());
  // FF is 255 and gives 1, 80 is 128 and gives 128/255, and 00 gives 0.
  EXPECT_EQ(particles.StartColor(), Engine::Color(1, 128.0f / 255, 0));
  ASSERT_EQ(particles.Bursts().size(), 1u);
  EXPECT_EQ(particles.Bursts()[0].Count, 3);

  auto& source = Get<Engine::AudioSource>("Audio");
  auto& mixer = Get<Engine::AudioMixer>("Audio");
  // Comparing addresses shows that the "Audio:AudioMixer" text resolved to the live component, not
  // to a copy.
  EXPECT_EQ(source.OutputAudioMixerGroup().Mixer.Get(), &mixer);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_TRUE(source.Loop());
  ASSERT_EQ(backend->Playing().size(), 1u);
  EXPECT_EQ(backend->Playing()[0].Clip, "campfire");
  // The "All" snapshot lists no volume for the group, so the source's own 0.5 comes through
  // unchanged.
  EXPECT_EQ(backend->Playing()[0].Volume, 0.5f);
  EXPECT_EQ(mixer.UpdateMode(), Engine::AudioMixerUpdateMode::UnscaledTime);

  EXPECT_TRUE(app.Navigation().HasWalkableArea());
  EXPECT_EQ(app.Navigation().AgentCount(), 1u);
}

TEST_F(EngineComponents, CopiesCarryTheAuthoredFields) {
  ASSERT_TRUE(app.Scenes().LoadSceneNow("Camp").Loaded);
  Engine::GameObject* copy = Engine::Object::Instantiate(*app.Scenes().Find("Worker"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Engine::NavMeshAgent>()->Speed(), 2.0f);
  // 0.4 is the length of Saw, not the 0.5 of Work, so the copy kept the override too.
  EXPECT_EQ(copy->GetComponent<Engine::Animator>()->FindClip("Work")->Length, 0.4f);
  EXPECT_EQ(copy->GetComponent<Engine::ParticleSystem>()->Duration(), 1.0f);
  // The copied agent registers with navigation as well, next to the original.
  EXPECT_EQ(app.Navigation().AgentCount(), 2u);
}

// Set-up and a few warm-up frames come first, then the counted frames, then checks that each
// system was still busy, since idle ones would pass the allocation check trivially.
TEST_F(EngineComponents, SteadyFramesAllocateNothing) {
  ASSERT_TRUE(app.Scenes().LoadSceneNow("Camp").Loaded);
  Engine::GameObject& worker = *app.Scenes().Find("Worker");
  Actions& actions = worker.AddComponent<Actions>();
  auto& animator = Get<Engine::Animator>("Worker");
  animator.SetBool("IsWorking", true);
  auto& agent = Get<Engine::NavMeshAgent>("Worker");
  // The scene authors None, which would leave this agent out of avoidance.
  agent.SetObstacleAvoidanceType(Engine::ObstacleAvoidanceType::HighQuality);
  ASSERT_TRUE(agent.SetDestination({-19, 0, 19}));
  // A second walker that avoids, so the separation pass has work.
  Engine::GameObject& helper = app.Scenes().CreateGameObject("Helper");
  // Only 0.3 from the worker and bound for the same point, so the two stay close.
  helper.GetTransform().SetPosition({1.3f, 0, 2});
  Engine::NavMeshAgent& other = helper.AddComponent<Engine::NavMeshAgent>();
  ASSERT_TRUE(other.SetDestination({-19, 0, 19}));
  auto& mixer = Get<Engine::AudioMixer>("Audio");
  // Twenty seconds outlasts the roughly five that are stepped, so the blend is active in every
  // counted frame; the 30-second bell below does the same for one-shots.
  mixer.FindSnapshot("Mute").TransitionTo(20);
  auto& source = Get<Engine::AudioSource>("Audio");
  source.PlayOneShot({"bell", 30});
  // Uncounted frames absorb first-time work such as the change from Idle to Work.
  for (int i = 0; i < 5; ++i) app.Step(Frame);

  const Support::AllocationScope allocations;
  for (int i = 0; i < 300; ++i) {
    // Damped over 0.125 s, the parameter trails the agent's velocity and closes in on its speed of
    // 2.
    animator.SetFloat("Speed", glm::length(agent.Velocity()), 0.125f, Frame);
    app.Step(Frame);
  }
  // Read before the other checks, which may allocate themselves.
  EXPECT_EQ(allocations.Count(), 0u);
  // Everything was really running: the override's 0.4 s loop at speed 1.5 fires 18 times in 5 s.
  EXPECT_GE(actions.count, 18);
  // The goal is about 26 units away, some 13 seconds at speed 2, so the agent is still walking.
  EXPECT_TRUE(agent.HasPath());
  EXPECT_GT(animator.GetFloat("Speed"), 1.9f);
  EXPECT_TRUE(mixer.IsTransitioning());
  // The blend toward Mute has already lowered the group below its starting level.
  EXPECT_LT(backend->Playing()[0].Volume, 0.5f);
  // One 1-second cycle emits 3 from the burst plus 4 by rate, so passing 20 takes repeated cycles.
  EXPECT_GT(Get<Engine::ParticleSystem>("Worker").TotalEmitted(), 20);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_TRUE(log.Warnings().empty()) << testing::PrintToString(log.Warnings());
}

}  // namespace
