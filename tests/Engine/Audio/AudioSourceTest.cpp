/*
 * Plays clips through AudioSource components into a silent backend and inspects the voices that
 * result. The fixture installs the backend in an Application, keeps a plain pointer to it, and
 * makes sources that stay quiet until a test plays them. Time passes only through fixed
 * application steps, so clip lengths translate into exact frame counts. The tests compare what a
 * source reports with what the backend holds, since the two must agree on when a voice starts, how
 * loud it is and when it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Application.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/SilentAudioBackend.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/SceneFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace AudioSourceTests {

using Engine::AudioClip;
using Engine::AudioSource;
using Engine::SilentAudioBackend;

// A clip of one second lasts 60 of these frames at pitch 1.
constexpr float Frame = 1.0f / 60;

class AudioSourceTest : public testing::Test {
 protected:
  AudioSourceTest() : app(TestSupport::SettingsFor(dir.Path())), log(app.GetLogger()) {
    auto silent = std::make_unique<SilentAudioBackend>();
    // SetAudioBackend takes ownership, so the pointer is taken before the move. It serves only
    // while this backend is the installed one.
    backend = silent.get();
    app.SetAudioBackend(std::move(silent));
  }

  // A source that waits to be played.
  AudioSource& Source(const std::string& name, AudioClip clip = {"theme", 1}) {
    Engine::GameObject& object = app.Scenes().CreateGameObject(name);
    // Play on awake is on by default and acts when the object becomes active, so it has to be
    // switched off while the object is still inactive.
    object.SetActive(false);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(std::move(clip));
    object.SetActive(true);
    return source;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) app.Step(Frame);
  }

  TestSupport::TempDir dir;
  Engine::Application app;
  TestSupport::LogCapture log;
  SilentAudioBackend* backend = nullptr;
};

// LastPlayingFrame is the last frame after which the clip still plays; one more frame ends it. It
// is length / pitch * 60 - 1, so a one-second clip at pitch 2 gives 30 - 1 = 29.
struct TimingCase {
  const char* Name;
  float Pitch;
  float TimeScale;
  int LastPlayingFrame;
};

class AudioSourceTiming : public AudioSourceTest, public testing::WithParamInterface<TimingCase> {};

// Source and backend must both end on the same frame, one after LastPlayingFrame. The voice id is
// kept from the start so that the backend can still be asked about it after the source has
// finished.
TEST_P(AudioSourceTiming, AClipStopsWhenItsLengthHasPlayedInRealTime) {
  AudioSource& source = Source("Speaker");
  source.SetPitch(GetParam().Pitch);
  app.GetTime().SetTimeScale(GetParam().TimeScale);
  source.Play();
  ASSERT_TRUE(source.IsPlaying());
  const Engine::AudioVoiceId voice = source.Voice();
  ASSERT_NE(backend->Find(voice), nullptr);
  EXPECT_EQ(backend->Find(voice)->Clip, "theme");
  EXPECT_EQ(backend->Find(voice)->Pitch, GetParam().Pitch);

  Frames(GetParam().LastPlayingFrame);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_TRUE(backend->IsPlaying(voice));
  Frames(1);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_FALSE(backend->IsPlaying(voice));
  EXPECT_EQ(source.Time(), 0.0f);
}

// WhilePaused has time scale 0 and the same 59 frames as Normal: clips run on unscaled time.
INSTANTIATE_TEST_SUITE_P(Cases, AudioSourceTiming,
                         testing::Values(TimingCase{"Normal", 1, 1, 59}, TimingCase{"DoublePitch", 2, 1, 29},
                                         TimingCase{"HalfPitch", 0.5f, 1, 119}, TimingCase{"WhilePaused", 1, 0, 59}),
                         [](const auto& test) { return std::string(test.param.Name); });

// The frame in which Play is called adds nothing to the position. The clip therefore gets its full
// 60 frames after that one, 59 still playing and the 60th ending it.
TEST_F(AudioSourceTest, AClipStartedDuringAFrameCountsFromTheNext) {
  AudioSource& source = Source("Speaker");
  Engine::GameObject& trigger = app.Scenes().CreateGameObject("Trigger");
  struct PlaysInUpdate : Engine::Component {
    AudioSource* target = nullptr;
    void Update() override {
      if (target != nullptr) target->Play();
      // Cleared so that Play runs once; otherwise each later Update would restart the clip and it
      // would never end.
      target = nullptr;
    }
  };
  trigger.AddComponent<PlaysInUpdate>().target = &source;
  Frames(1);  // plays in this frame's Update
  EXPECT_EQ(source.Time(), 0.0f);
  Frames(59);
  EXPECT_TRUE(source.IsPlaying());
  Frames(1);
  EXPECT_FALSE(source.IsPlaying());
}

// 200 frames are 3.333 seconds, six full passes of 0.5 and 0.333 into the seventh. One started
// voice over that whole time shows that wrapping moves the position and does not start the clip
// again.
TEST_F(AudioSourceTest, ALoopingClipWrapsAndPlaysOn) {
  AudioSource& source = Source("Music", {"loop", 0.5f});
  source.SetLoop(true);
  source.Play();
  EXPECT_TRUE(backend->Find(source.Voice())->Loop);
  Frames(200);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.Time(), std::fmod(200 * Frame, 0.5f), 1e-4);
  EXPECT_EQ(backend->StartedCount(), 1);
  // Switching the loop off lets the current pass finish.
  source.SetLoop(false);
  EXPECT_FALSE(backend->Find(source.Voice())->Loop);
  // The remaining 0.167 seconds of the pass are exactly 10 frames.
  Frames(10);
  EXPECT_FALSE(source.IsPlaying());
}

// Playing again swaps the voice for a new one from the beginning instead of letting two copies
// overlap. A one-shot does add a second voice, and Stop ends both kinds.
TEST_F(AudioSourceTest, PlayRestartsAndStopEndsEverything) {
  AudioSource& source = Source("Speaker");
  source.Play();
  Frames(30);
  const Engine::AudioVoiceId first = source.Voice();
  source.Play();
  EXPECT_NE(source.Voice(), first);
  EXPECT_FALSE(backend->IsPlaying(first));
  EXPECT_EQ(source.Time(), 0.0f);
  source.PlayOneShot({"click", 0.1f});
  EXPECT_EQ(backend->Playing().size(), 2u);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(backend->Playing().empty());
}

// One-shots keep the source playing even though it has no voice of its own. Each has its own
// length: the clicks end after 15 frames, the boom after 30, and only then does the source report
// that it has stopped.
TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipUntilTheirOwnEnd) {
  AudioSource& source = Source("Speaker");
  source.SetVolume(0.8f);
  source.PlayOneShot({"click", 0.25f}, 0.5f);
  source.PlayOneShot({"click", 0.25f});
  source.PlayOneShot({"boom", 0.5f});
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.Voice(), 0u);  // the source's own clip does not play
  EXPECT_EQ(backend->PlayingCount("click"), 2);
  EXPECT_EQ(backend->PlayingCount("boom"), 1);
  // A one-shot's own scale multiplies the source's volume: 0.8 * 0.5 = 0.4. Without a scale it
  // plays at the source's 0.8.
  EXPECT_FLOAT_EQ(backend->Playing()[0].Volume, 0.4f);
  EXPECT_FLOAT_EQ(backend->Playing()[1].Volume, 0.8f);

  Frames(15);
  EXPECT_EQ(backend->PlayingCount("click"), 0);
  EXPECT_EQ(backend->PlayingCount("boom"), 1);
  EXPECT_TRUE(source.IsPlaying());
  Frames(15);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(backend->Playing().empty());
}

// Play on awake applies each time the object becomes active again, not just the first time.
TEST_F(AudioSourceTest, PlayOnAwakePlaysOnEnableAndDisablingStops) {
  Engine::GameObject& object = app.Scenes().CreateGameObject("Ambience");
  object.SetActive(false);
  AudioSource& source = object.AddComponent<AudioSource>();
  source.SetClip({"wind", 5});
  EXPECT_TRUE(source.PlayOnAwake());
  object.SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(backend->PlayingCount("wind"), 1);
  object.SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(backend->PlayingCount("wind"), 0);
  object.SetActive(true);
  EXPECT_EQ(backend->PlayingCount("wind"), 1);
  Engine::Object::Destroy(&object);
  // The voice is checked after one more frame, which gives the destruction time to take effect.
  Frames(1);
  EXPECT_TRUE(backend->Playing().empty());
}

// The two cases differ in the log. A missing clip is passed over without a word, while playing a
// disabled source warns once per call; the exact list of two warnings proves both.
TEST_F(AudioSourceTest, NothingPlaysWithoutAClipOrOnADisabledSource) {
  AudioSource& empty = Source("Empty", {});
  empty.Play();
  empty.PlayOneShot({});
  EXPECT_FALSE(empty.IsPlaying());

  AudioSource& off = Source("Off");
  off.SetEnabled(false);
  off.Play();
  off.PlayOneShot({"click", 0.1f});
  EXPECT_FALSE(off.IsPlaying());
  EXPECT_EQ(backend->StartedCount(), 0);
  EXPECT_EQ(log.Warnings(),
            (std::vector<std::string>{"Play of an AudioSource that is not active and enabled (on \"Off\")",
                                      "PlayOneShot of an AudioSource that is not active and enabled (on \"Off\")"}));
}

// The voice's volume is the source's volume times the gain of its group and that group's parents.
// -6.0206 dB is a gain of one half, so the first value is 0.5 * 0.5 = 0.25. Changes made while the
// clip plays are checked after one frame.
TEST_F(AudioSourceTest, VolumeMuteAndTheOutputGroupReachTheVoice) {
  Engine::GameObject& mixerObject = app.Scenes().CreateGameObject("Mixer");
  mixerObject.SetActive(false);
  Engine::AudioMixer& mixer = mixerObject.AddComponent<Engine::AudioMixer>();
  Engine::ComponentRegistry& registry = app.Components();
  Engine::JsonReadContext context;
  registry.Find("AudioMixer")
      ->Read(mixer,
             Engine::Json::parse(
                 R"({"groups": [{"name": "Master", "volume": -6.0206}, {"name": "Sound", "parent": "Master"}],
                                     "exposedParameters": [{"name": "SoundVolume", "group": "Sound"}]})"),
             context);
  ASSERT_TRUE(context.Problems().empty());
  mixerObject.SetActive(true);

  AudioSource& source = Source("Speaker");
  source.SetOutputAudioMixerGroup(mixer.FindGroup("Sound"));
  source.SetVolume(0.5f);
  source.Play();
  const Engine::AudioVoiceId voice = source.Voice();
  EXPECT_NEAR(backend->Find(voice)->Volume, 0.25f, 1e-4);

  source.SetMute(true);
  Frames(1);
  EXPECT_EQ(backend->Find(voice)->Volume, 0.0f);
  source.SetMute(false);
  mixer.SetFloat("SoundVolume", -6.0206f);
  Frames(1);
  // Source, Sound and Master now each give one half: 0.5 * 0.5 * 0.5 = 0.125.
  EXPECT_NEAR(backend->Find(voice)->Volume, 0.125f, 1e-4);
  source.SetVolume(2);  // volumes are 0..1
  Frames(1);
  // A volume of 2 counts as 1, so 1 * 0.5 * 0.5 = 0.25; unlimited it would be 0.5.
  EXPECT_NEAR(backend->Find(voice)->Volume, 0.25f, 1e-4);
}

// A voice belongs to the backend that started it. After a swap the source notices within a frame
// that its voice is gone and does not carry the clip over, but it can play again on the new
// backend.
TEST_F(AudioSourceTest, ReplacingTheBackendDropsTheVoicesOfTheOldOne) {
  AudioSource& source = Source("Speaker");
  source.Play();
  ASSERT_TRUE(source.IsPlaying());
  auto next = std::make_unique<SilentAudioBackend>();
  SilentAudioBackend* fresh = next.get();
  app.SetAudioBackend(std::move(next));
  Frames(1);
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  EXPECT_EQ(fresh->PlayingCount("theme"), 1);

  app.SetAudioBackend(nullptr);
  // A refused null leaves the application with a working backend, so the accessor can keep
  // returning a reference.
  EXPECT_EQ(&app.AudioBackend(), fresh);
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{"SetAudioBackend: a null backend is refused; the current one stays"});
}

// Names are given without an extension, and a slash leads into a subfolder. The file outside the
// folder really exists, so the empty result for it comes from the folder rule and not from a
// missing file.
TEST_F(AudioSourceTest, ClipFilesAreFoundOnlyInsideTheAudioFolder) {
  dir.Write("audio/merge.ogg", "OggS");
  dir.Write("audio/ui/click.wav", "RIFF");
  dir.Write("secret.wav", "RIFF");
  EXPECT_EQ(Engine::AudioClipFile(dir.Path(), "merge"), dir.Path() / "audio" / "merge.ogg");
  EXPECT_EQ(Engine::AudioClipFile(dir.Path(), "ui/click"), dir.Path() / "audio" / "ui" / "click.wav");
  EXPECT_EQ(Engine::AudioClipFile(dir.Path(), "missing"), std::nullopt);
  EXPECT_EQ(Engine::AudioClipFile(dir.Path(), "../secret"), std::nullopt);
  EXPECT_EQ(Engine::AudioClipFile(dir.Path(), ""), std::nullopt);
}

}  // namespace
