/*
 * Drives an AudioMixer inside a real Application and checks its group volumes as snapshot
 * transitions run. The fixture reads the mixer's groups, snapshots and exposed parameter from JSON
 * before its object becomes active. Tests then start transitions by snapshot name and step the
 * application in fixed frames, so expected decibels follow from simple arithmetic. Later tests
 * follow the result outward, through group gain to the volume of a voice in a silent backend.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/SilentAudioBackend.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/SceneFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace AudioMixerTests {

using Engine::AudioMixer;
using Engine::AudioMixerSnapshot;

// Sixty of these steps make one second, so 30 frames stand for half of a one-second transition.
constexpr float Frame = 1.0f / 60;

// Sound and music under a master, and the four snapshots the game's switches blend.
constexpr const char* MixerFields = R"({
  "groups": [{"name": "Master"}, {"name": "Sound", "parent": "Master"}, {"name": "Music", "parent": "Master", "volume": -3}],
  "snapshots": [
    {"name": "Mute", "volumes": [{"group": "Sound", "volume": -80}, {"group": "Music", "volume": -80}]},
    {"name": "OnlySound", "volumes": [{"group": "Music", "volume": -80}]},
    {"name": "OnlyMusic", "volumes": [{"group": "Sound", "volume": -80}]},
    {"name": "All"}
  ],
  "exposedParameters": [{"name": "MusicVolume", "group": "Music"}],
  "startSnapshot": "All"
})";

class AudioMixerTest : public testing::Test {
 protected:
  // Members initialise in declaration order: dir must exist before app takes its path, and app
  // before log takes its logger.
  AudioMixerTest() : app(TestSupport::SettingsFor(dir.Path())), log(app.GetLogger()) {
    Engine::GameObject& object = app.Scenes().CreateGameObject("Audio");
    // The object stays inactive until the fields are read, so the mixer first becomes active with
    // its groups and start snapshot in place.
    object.SetActive(false);
    mixer = &object.AddComponent<AudioMixer>();
    Engine::JsonReadContext context;
    app.Components().Find("AudioMixer")->Read(*mixer, Engine::Json::parse(MixerFields), context);
    EXPECT_TRUE(context.Problems().empty());
    object.SetActive(true);
  }

  // Names and weights pair up by position. A name the mixer lacks becomes an unset snapshot
  // instead of stopping here.
  void Transition(const std::vector<std::string>& names, const std::vector<float>& weights, float seconds) {
    std::vector<AudioMixerSnapshot> snapshots;
    for (const std::string& name : names) snapshots.push_back(mixer->FindSnapshot(name));
    mixer->TransitionToSnapshots(snapshots, weights, seconds);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) app.Step(Frame);
  }

  TestSupport::TempDir dir;
  Engine::Application app;
  TestSupport::LogCapture log;
  AudioMixer* mixer = nullptr;
};

TEST_F(AudioMixerTest, StartsAtTheStartSnapshot) {
  EXPECT_EQ(mixer->GroupVolume("Sound"), 0.0f);
  EXPECT_EQ(mixer->GroupVolume("Music"), -3.0f);  // not listed: the group's own volume
  EXPECT_EQ(mixer->GroupVolume("Nowhere"), AudioMixer::SilentDecibels);
  EXPECT_FALSE(mixer->IsTransitioning());
  EXPECT_TRUE(mixer->FindSnapshot("Mute").IsSet());
  EXPECT_FALSE(mixer->FindSnapshot("Loud").IsSet());
  EXPECT_TRUE(mixer->FindGroup("Music").IsSet());
  EXPECT_FALSE(mixer->FindGroup("Voices").IsSet());
}

// Sound and Music are the end values. The halfway values are worked out from them and from the
// starting 0 and -3 dB.
struct BlendCase {
  const char* Name;
  std::vector<std::string> Snapshots;
  std::vector<float> Weights;
  float Sound;  // dB once the transition is over
  float Music;
};

class AudioMixerBlend : public AudioMixerTest, public testing::WithParamInterface<BlendCase> {};

TEST_P(AudioMixerBlend, MovesLinearlyInDecibelsToTheWeightedBlend) {
  const BlendCase& blend = GetParam();
  Transition(blend.Snapshots, blend.Weights, 1);
  EXPECT_TRUE(mixer->IsTransitioning());
  EXPECT_EQ(mixer->GroupVolume("Sound"), 0.0f);
  Frames(30);
  EXPECT_NEAR(mixer->GroupVolume("Sound"), blend.Sound / 2, 1e-3);
  EXPECT_NEAR(mixer->GroupVolume("Music"), (-3 + blend.Music) / 2, 1e-3);
  EXPECT_TRUE(mixer->IsTransitioning());
  Frames(30);
  // The end is compared far more tightly than the middle: the last frame must land on the target
  // despite the rounding in sixty added steps.
  EXPECT_FLOAT_EQ(mixer->GroupVolume("Sound"), blend.Sound);
  EXPECT_FLOAT_EQ(mixer->GroupVolume("Music"), blend.Music);
  EXPECT_FALSE(mixer->IsTransitioning());
}

// Weights 3 and 1 become 0.75 and 0.25, giving Sound -60 and Music -60 - 0.75 = -60.75. In the
// negative case, Mute at -1 would push Sound up to +80 if it were not counted as zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioMixerBlend,
    testing::Values(BlendCase{"OnlyMusic", {"Mute", "OnlySound", "OnlyMusic", "All"}, {0, 0, 1, 0}, -80, -3},
                    BlendCase{"Mute", {"Mute", "OnlySound", "OnlyMusic", "All"}, {1, 0, 0, 0}, -80, -80},
                    BlendCase{"HalfMuteHalfAll", {"Mute", "All"}, {0.5f, 0.5f}, -40, -41.5f},
                    BlendCase{"WeightsAreNormalised", {"Mute", "All"}, {3, 1}, -60, -60.75f},
                    BlendCase{"NegativeWeightsCountAsZero", {"OnlySound", "Mute"}, {2, -1}, 0, -80}),
    [](const auto& test) { return std::string(test.param.Name); });

// With zero seconds the new volumes can be read before any frame has run, both through the mixer
// and through a snapshot's own TransitionTo.
TEST_F(AudioMixerTest, AZeroSecondTransitionAppliesAtOnce) {
  Transition({"OnlyMusic"}, {1}, 0);
  EXPECT_EQ(mixer->GroupVolume("Sound"), -80.0f);
  EXPECT_FALSE(mixer->IsTransitioning());
  mixer->FindSnapshot("All").TransitionTo(0);
  EXPECT_EQ(mixer->GroupVolume("Sound"), 0.0f);
}

// Half of the way to Mute leaves Sound at -40. The second transition starts there, so 15 of its 30
// frames bring it to -20; starting from Mute's full -80 would give -40 instead.
TEST_F(AudioMixerTest, ANewTransitionStartsFromWhereTheOldOneWas) {
  Transition({"Mute"}, {1}, 1);
  Frames(30);
  Transition({"All"}, {1}, 0.5f);
  Frames(15);
  EXPECT_NEAR(mixer->GroupVolume("Sound"), -20, 1e-3);
  Frames(15);
  EXPECT_FLOAT_EQ(mixer->GroupVolume("Sound"), 0);
}

// At time scale 0 the transition waits at its start. After the switch to unscaled time 30 frames
// give exactly half the way, so the frames spent waiting were not counted.
TEST_F(AudioMixerTest, ScaledTimeByDefaultUnscaledWhenAsked) {
  app.GetTime().SetTimeScale(0);
  Transition({"Mute"}, {1}, 1);
  Frames(30);
  EXPECT_EQ(mixer->GroupVolume("Sound"), 0.0f);
  mixer->SetUpdateMode(Engine::AudioMixerUpdateMode::UnscaledTime);
  Frames(30);
  EXPECT_NEAR(mixer->GroupVolume("Sound"), -40, 1e-3);
}

// A value set by SetFloat holds the group even against an immediate transition. The snapshot
// volume is still kept underneath, which is why clearing the parameter brings out Mute's -80 and
// not the old -3.
TEST_F(AudioMixerTest, AnExposedParameterTakesItsGroupFromTheSnapshots) {
  EXPECT_TRUE(mixer->SetFloat("MusicVolume", -10));
  float value = 0;
  EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
  EXPECT_EQ(value, -10.0f);
  Transition({"Mute"}, {1}, 0);
  EXPECT_EQ(mixer->GroupVolume("Music"), -10.0f);
  EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
  EXPECT_EQ(mixer->GroupVolume("Music"), -80.0f);
  EXPECT_FALSE(mixer->SetFloat("Nope", 0));
  EXPECT_FALSE(mixer->GetFloat("Nope", value));
}

// An unknown group has gain 1 here although GroupVolume reports it as silent. The silent level of
// -80 dB maps to exactly 0, where the plain formula would give 0.0001, and a gain of 0 maps back
// to that level instead of minus infinity.
TEST_F(AudioMixerTest, GroupGainMultipliesUpThroughTheParents) {
  EXPECT_EQ(mixer->GroupGain("Sound"), 1.0f);
  EXPECT_EQ(mixer->GroupGain("Nowhere"), 1.0f);
  EXPECT_NEAR(mixer->GroupGain("Music"), Engine::DecibelsToLinear(-3), 1e-6);
  Transition({"Mute"}, {1}, 0);
  EXPECT_EQ(mixer->GroupGain("Sound"), 0.0f);
  EXPECT_NEAR(Engine::DecibelsToLinear(-6.0206f), 0.5f, 1e-5);
  EXPECT_EQ(Engine::DecibelsToLinear(-80), 0.0f);
  EXPECT_NEAR(Engine::LinearToDecibels(0.5f), -6.0206f, 1e-3);
  EXPECT_EQ(Engine::LinearToDecibels(0), AudioMixer::SilentDecibels);
}

TEST_F(AudioMixerTest, ASourceIsHeardThroughTheTransition) {
  auto silent = std::make_unique<Engine::SilentAudioBackend>();
  // The application takes ownership of the backend below, so the pointer for looking into it is
  // taken first.
  Engine::SilentAudioBackend* backend = silent.get();
  app.SetAudioBackend(std::move(silent));
  Engine::GameObject& object = app.Scenes().CreateGameObject("Effects");
  Engine::AudioSource& source = object.AddComponent<Engine::AudioSource>();
  source.SetOutputAudioMixerGroup(mixer->FindGroup("Sound"));
  source.SetClip({"rain", 10});
  source.SetLoop(true);
  source.Play();
  Transition({"OnlyMusic"}, {1}, 1);
  Frames(30);
  // Halfway is -40 dB, a gain of 0.01. The tolerance also fixes the order within a frame: a voice
  // one frame behind the mixer would be at -38.67 dB, about 0.0117.
  EXPECT_NEAR(backend->Find(source.Voice())->Volume, Engine::DecibelsToLinear(-40), 1e-5);
  Frames(30);
  // A fully silenced voice is still there to be found; it plays on at volume 0.
  EXPECT_EQ(backend->Find(source.Voice())->Volume, 0.0f);
}

TEST_F(AudioMixerTest, SnapshotsOfAnotherMixerAreSkipped) {
  Engine::GameObject& other = app.Scenes().CreateGameObject("Other");
  AudioMixer& stranger = other.AddComponent<AudioMixer>();
  // The first snapshot names one that this mixer has too, but points to the stranger. Matching by
  // name alone would blend Mute in at half weight and put Sound at -40. Music at -80 shows that
  // the skipped weight does not thin out the remaining one.
  const std::array snapshots{AudioMixerSnapshot{&stranger, "Mute"}, mixer->FindSnapshot("OnlySound")};
  const std::array weights{1.0f, 1.0f};
  mixer->TransitionToSnapshots(snapshots, weights, 0);
  EXPECT_EQ(mixer->GroupVolume("Music"), -80.0f);
  EXPECT_EQ(mixer->GroupVolume("Sound"), 0.0f);
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"AudioMixer \"Audio\": no snapshot \"Mute\" of this mixer"});

  // No positive weight: nothing moves.
  Transition({"Mute"}, {0}, 0);
  EXPECT_EQ(mixer->GroupVolume("Sound"), 0.0f);
}

}  // namespace
