/*
 * Steps a real Application at 60 frames a second and checks how particle systems emit, age, stop
 * and restart. A helper makes systems with known settings that wait for Play, so the expected
 * counts can be worked out from burst size, rate and elapsed time. The tests tell three things
 * apart: emitting, playing, which lasts until the last particle of a run has died, and merely
 * having living particles. They also cover looping, child systems, the particle cap and time
 * scaling.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/Application.h"
#include "Engine/Effects/ParticleSystem.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/SceneFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace ParticleSystemTests {

using Engine::ParticleSystem;
using Engine::ParticleSystemStopBehavior;

constexpr float Frame = 1.0f / 60;

class ParticleSystemTest : public testing::Test {
 protected:
  ParticleSystemTest() : app(TestSupport::SettingsFor(dir.Path())) {}

  // A system that waits to be played: a burst of 5 at the start, then 10 a second for a 2 s
  // run, each particle living 1 s.
  ParticleSystem& Make(const std::string& name, Engine::Transform* parent = nullptr) {
    Engine::GameObject& object = app.Scenes().CreateGameObject(name, parent);
    // A newly added system on an active object starts playing at once, so the object is switched
    // off until play-on-awake has been turned off. Setting it afterwards would be too late.
    object.SetActive(false);
    ParticleSystem& system = object.AddComponent<ParticleSystem>();
    system.SetPlayOnAwake(false);
    system.SetDuration(2);
    system.SetLoop(false);
    system.SetStartLifetime(1);
    system.SetRateOverTime(10);
    // A burst is a time in seconds followed by a number of particles.
    system.SetBursts({{0, 5}});
    object.SetActive(true);
    return system;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) app.Step(Frame);
  }

  TestSupport::TempDir dir;
  Engine::Application app;
};

TEST_F(ParticleSystemTest, ARunEmitsBurstsAndRateThenEndsWithItsLastParticle) {
  ParticleSystem& system = Make("Sparks");
  Frames(5);
  EXPECT_FALSE(system.IsPlaying());
  EXPECT_EQ(system.ParticleCount(), 0);

  system.Play();
  EXPECT_TRUE(system.IsPlaying());
  Frames(1);
  EXPECT_EQ(system.ParticleCount(), 5);  // the burst at 0; the rate owes 1/6 of a particle
  Frames(5);
  // Six frames at 10 a second make one whole particle: 5 + 1 = 6.
  EXPECT_EQ(system.ParticleCount(), 6);
  Frames(54);  // 1 s in
  // After 60 frames: the burst of 5 plus 1 s * 10 = 15.
  EXPECT_EQ(system.TotalEmitted(), 15);
  EXPECT_TRUE(system.IsEmitting());

  Frames(60);  // 2 s: the run is over
  // 5 + 2 s * 10 = 25, which is the final total of the run.
  EXPECT_EQ(system.TotalEmitted(), 25);
  EXPECT_FALSE(system.IsEmitting());
  // Emission has ended, but the system counts as playing while particles from the last second are
  // alive.
  EXPECT_TRUE(system.IsPlaying());
  EXPECT_GT(system.ParticleCount(), 0);
  for (const Engine::Particle& particle : system.Particles()) {
    EXPECT_LT(particle.Age, particle.Lifetime);
    EXPECT_EQ(particle.Lifetime, 1.0f);
  }

  // The youngest particles were emitted at about 2 s and live 1 s, or 60 frames; the extra frame
  // carries them past their end.
  Frames(61);
  EXPECT_EQ(system.ParticleCount(), 0);
  EXPECT_FALSE(system.IsPlaying());
  EXPECT_TRUE(system.IsStopped());
  EXPECT_EQ(system.TotalEmitted(), 25);
}

TEST_F(ParticleSystemTest, ALoopingRunRepeatsItsBursts) {
  ParticleSystem& system = Make("Fountain");
  system.SetLoop(true);
  system.SetDuration(1);
  system.SetRateOverTime(0);
  // With the rate at 0 the bursts are the only source, so each 1 s run adds exactly 3 + 2 = 5.
  system.SetBursts({{0, 3}, {0.5f, 2}});
  system.Play();
  // Frame 29 is just short of 0.5 s and frame 30 reaches it, which pins the second burst to its
  // frame.
  Frames(29);
  EXPECT_EQ(system.TotalEmitted(), 3);
  Frames(1);
  EXPECT_EQ(system.TotalEmitted(), 5);
  Frames(29);
  EXPECT_EQ(system.TotalEmitted(), 5);
  Frames(1);  // 1 s: the next run starts with its burst
  EXPECT_EQ(system.TotalEmitted(), 8);
  EXPECT_NEAR(system.Time(), 0, 1e-5);
  Frames(600);
  // 660 frames are 11 full runs of 5, and the twelfth has just begun with its burst of 3: 58 in
  // all.
  EXPECT_EQ(system.TotalEmitted(), 5 * 11 + 3);
  EXPECT_TRUE(system.IsPlaying());
}

// One row per stop behaviour; KeepsParticles says whether particles alive at the stop remain and
// age out, or vanish at once.
struct StopCase {
  const char* Name;
  ParticleSystemStopBehavior Behavior;
  bool KeepsParticles;
};

class ParticleStop : public ParticleSystemTest, public testing::WithParamInterface<StopCase> {};

TEST_P(ParticleStop, EndsEmission) {
  ParticleSystem& system = Make("Smoke");
  system.Play();
  // Half a second in, no particle has reached its 1 s lifetime, so there is something to keep or
  // clear.
  Frames(30);
  const int alive = system.ParticleCount();
  ASSERT_GT(alive, 0);
  system.Stop(true, GetParam().Behavior);
  EXPECT_FALSE(system.IsPlaying());
  EXPECT_FALSE(system.IsEmitting());
  EXPECT_EQ(system.ParticleCount(), GetParam().KeepsParticles ? alive : 0);
  const long long emitted = system.TotalEmitted();
  Frames(10);
  EXPECT_EQ(system.TotalEmitted(), emitted);
  // Ten frames later even the oldest particle is only about 40 frames old, so kept particles are
  // still alive.
  EXPECT_EQ(system.IsAlive(), GetParam().KeepsParticles);
  // Now 70 frames have passed since the stop, more than any particle's lifetime.
  Frames(60);
  EXPECT_EQ(system.ParticleCount(), 0);
  EXPECT_FALSE(system.IsAlive());

  // Playing again starts a fresh run.
  system.Play();
  Frames(1);
  // Exactly the opening burst: the run's clock went back to 0, as a resumed run would not emit
  // that burst again.
  EXPECT_EQ(system.ParticleCount(), 5);
}

// The last argument turns each case's Name into the test's suffix, so names must be unique and
// contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Behaviors, ParticleStop,
                         testing::Values(StopCase{"StopEmitting", ParticleSystemStopBehavior::StopEmitting, true},
                                         StopCase{"StopEmittingAndClear",
                                                  ParticleSystemStopBehavior::StopEmittingAndClear, false}),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST_F(ParticleSystemTest, PlayAndStopReachTheChildSystemsUnlessToldOtherwise) {
  ParticleSystem& parent = Make("Burst");
  ParticleSystem& child = Make("Glow", &parent.GetTransform());
  ParticleSystem& grandchild = Make("Dust", &child.GetTransform());
  parent.Play();
  EXPECT_TRUE(child.IsPlaying());
  EXPECT_TRUE(grandchild.IsPlaying());
  // With false the stop is limited to the parent; the default also covers descendants.
  parent.Stop(false);
  EXPECT_FALSE(parent.IsPlaying());
  EXPECT_TRUE(child.IsPlaying());
  // Reaches the grandchild although the parent itself had already stopped.
  parent.Stop();
  EXPECT_FALSE(grandchild.IsPlaying());
  child.Play(false);
  EXPECT_TRUE(child.IsPlaying());
  EXPECT_FALSE(grandchild.IsPlaying());
  EXPECT_FALSE(parent.IsPlaying());
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysOnEveryEnableAndDisablingClears) {
  // Made without the helper, since this test needs the default play-on-awake and an object that is
  // active from the start.
  Engine::GameObject& object = app.Scenes().CreateGameObject("Torch");
  ParticleSystem& system = object.AddComponent<ParticleSystem>();
  EXPECT_TRUE(system.IsPlaying());
  Frames(30);
  EXPECT_GT(system.ParticleCount(), 0);
  object.SetActive(false);
  EXPECT_FALSE(system.IsPlaying());
  EXPECT_EQ(system.ParticleCount(), 0);
  object.SetActive(true);
  EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleSystemTest, ParticlesCarryTheStartColourOfTheirEmission) {
  ParticleSystem& system = Make("Confetti");
  system.SetStartColor(Engine::Color::Red());
  system.Emit(2);
  system.SetStartColor(Engine::Color::Green());
  system.Emit(1);
  ASSERT_EQ(system.ParticleCount(), 3);
  // Changing the start colour leaves existing particles alone: the first two stay red and only the
  // third is green.
  EXPECT_EQ(system.Particles()[0].StartColor, Engine::Color::Red());
  EXPECT_EQ(system.Particles()[2].StartColor, Engine::Color::Green());
  // Emitted particles live on although the system is not playing.
  EXPECT_FALSE(system.IsPlaying());
  Frames(30);
  EXPECT_EQ(system.ParticleCount(), 3);
  // 61 frames in total, one past the 1 s lifetime set by the helper.
  Frames(31);
  EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsTheLivingNotTheCount) {
  ParticleSystem& system = Make("Swarm");
  system.SetMaxParticles(4);
  system.Emit(10);
  // Only four may live at once, yet all ten requested count towards the total.
  EXPECT_EQ(system.ParticleCount(), 4);
  EXPECT_EQ(system.TotalEmitted(), 10);
}

TEST_F(ParticleSystemTest, TimeScaleAndSimulationSpeedScaleTheRun) {
  ParticleSystem& scaled = Make("Scaled");
  ParticleSystem& unscaled = Make("Unscaled");
  unscaled.SetUseUnscaledTime(true);
  ParticleSystem& fast = Make("Fast");
  fast.SetUseUnscaledTime(true);
  fast.SetSimulationSpeed(2);
  scaled.Play();
  unscaled.Play();
  fast.Play();
  // Set after Play but before the first frame, so the scaled system sees no time pass at all.
  app.GetTime().SetTimeScale(0);
  Frames(60);
  // The burst is due at time 0 and so still fires with time frozen; the rate adds nothing.
  EXPECT_EQ(scaled.TotalEmitted(), 5);
  EXPECT_EQ(unscaled.TotalEmitted(), 15);
  // At double speed 60 frames simulate 2 s: 5 + 20 = 25, and the run's duration is used up, while
  // the unscaled system stands at 5 + 10.
  EXPECT_EQ(fast.TotalEmitted(), 25);
  EXPECT_FALSE(fast.IsEmitting());
}

}  // namespace
