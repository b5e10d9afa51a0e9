/*
 * Runs the audio controller from the shipped template against a silent backend and checks mixer
 * snapshots, saved switches, the music loop and the pool of sound sources. Time moves only when a
 * test steps the application, so fades and clip lengths are measured in frames of 1/60 s. A
 * controller reads its switches from the preferences when it starts, so tests that need other
 * values write them before instantiating it. Expected volumes, clip names and child counts come
 * from the shipped data and change with it.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "Core/Audio/Controller/AudioController.h"
#include "Core/CoreComponents.h"
#include "Engine/Application.h"
#include "Engine/Audio/SilentAudioBackend.h"
#include "Engine/IO/PlayerPrefs.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/SceneFixture.h"

namespace AudioControllerTests {

namespace fs = std::filesystem;
using Core::Audio::Controller::AudioController;

const fs::path ShippedContent = fs::path(MERGECAMP_SOURCE_DIR) / "data";
constexpr float Frame = 1.0f / 60.0f;

// The shipped controller template (mixer, snapshots, source template, music) in a headless
// application whose preferences live in a fresh data folder.
class AudioControllerTest : public testing::Test {
 protected:
  // Registration comes before any template is instantiated, since a template names its components
  // by type and they are looked up in this registry.
  AudioControllerTest() { Core::RegisterCoreComponents(app.Components()); }
  // The destructor body runs before the members are destroyed, so listeners of Quitting still find
  // the application and its data folder alive.
  ~AudioControllerTest() override { app.Quitting.Invoke(); }

  // The controller, started (its first frame has run).
  AudioController& Make() {
    Engine::GameObject* made = app.Scenes().Instantiate("Audio/AudioController");
    EXPECT_NE(made, nullptr);
    AudioController* controller = made != nullptr ? made->GetComponent<AudioController>() : nullptr;
    EXPECT_NE(controller, nullptr);
    Frames(1);
    return *controller;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) app.Step(Frame);
  }
  // The cast to a reference throws std::bad_cast if the application was set up with another
  // backend, so a wrong setup fails the test instead of giving a null pointer.
  Engine::SilentAudioBackend& Backend() { return dynamic_cast<Engine::SilentAudioBackend&>(app.AudioBackend()); }
  float Volume(AudioController& controller, const char* group) { return controller.Mixer()->GroupVolume(group); }

  // Must stay above app: members are built in this order and destroyed in reverse, so the folder
  // exists before the application takes its path and outlasts it.
  TestSupport::TempDir data;
  Engine::Application app{TestSupport::SettingsFor(ShippedContent, data.Path())};
};

// The switches as saved at start pick one snapshot, applied before the first sound is heard.
TEST_F(AudioControllerTest, StartsOnTheSnapshotOfTheSavedSwitchesAtOnce) {
  struct Case {
    bool Sound;
    bool Music;
    std::array<float, 4> Weights;  // mute, only sound, only music, all audio
    float SoundVolume;
    float MusicVolume;
  };
  // Exactly one weight is 1 in each row. A group that is switched off sits at -80; switched on,
  // Sound is at 0 and Music at -6.
  const Case cases[] = {
      {false, false, {1, 0, 0, 0}, -80, -80},
      {true, false, {0, 1, 0, 0}, 0, -80},
      {false, true, {0, 0, 1, 0}, -80, -6},
      {true, true, {0, 0, 0, 1}, 0, -6},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << "sound " << test.Sound << ", music " << test.Music);
    TestSupport::TempDir folder;
    // Each row gets its own application and data folder, because the switches have to be saved
    // before the controller starts and must not leak into the next row.
    Engine::Application run(TestSupport::SettingsFor(ShippedContent, folder.Path()));
    Core::RegisterCoreComponents(run.Components());
    run.GetPlayerPrefs().SetInt(AudioController::SoundKey, test.Sound ? 1 : 0);
    run.GetPlayerPrefs().SetInt(AudioController::MusicKey, test.Music ? 1 : 0);
    Engine::GameObject* made = run.Scenes().Instantiate("Audio/AudioController");
    ASSERT_NE(made, nullptr);
    AudioController& controller = *made->GetComponent<AudioController>();
    run.Step(Frame);
    EXPECT_EQ(controller.SnapshotWeights(), test.Weights);
    // After a single frame the volumes are already final; a blend from some other snapshot would
    // still be running here.
    EXPECT_FALSE(controller.Mixer()->IsTransitioning());
    EXPECT_FLOAT_EQ(controller.Mixer()->GroupVolume("Sound"), test.SoundVolume);
    EXPECT_FLOAT_EQ(controller.Mixer()->GroupVolume("Music"), test.MusicVolume);
    // The fixture's destructor only covers its own app, so this one is told to quit here.
    run.Quitting.Invoke();
  }
}

TEST_F(AudioControllerTest, SwitchesDefaultToTheAuthoredValuesAndAreSavedUnderTheirKeys) {
  AudioController& controller = Make();
  EXPECT_TRUE(controller.IsSoundEnabled()->Get());
  EXPECT_TRUE(controller.IsMusicEnabled()->Get());
  EXPECT_EQ(controller.IsSoundEnabled()->Key(), "AudioController::Sound");
  EXPECT_EQ(controller.IsMusicEnabled()->Key(), "AudioController::Music");
  controller.IsMusicEnabled()->SetValue(false);
  // The fallback of -1 tells a stored 0 from a missing key. Sound was only read, never set, so its
  // key must not exist: defaults are not written back.
  EXPECT_EQ(app.GetPlayerPrefs().GetInt("AudioController::Music", -1), 0);
  EXPECT_FALSE(app.GetPlayerPrefs().HasKey("AudioController::Sound"));
}

// Switching sound off while music plays fades the effects out over 0.618034 s and leaves the
// music where it was.
TEST_F(AudioControllerTest, SwitchingAtRunTimeBlendsOverTheTransitionTime) {
  AudioController& controller = Make();
  ASSERT_FLOAT_EQ(Volume(controller, "Sound"), 0);
  controller.IsSoundEnabled()->SetValue(false);
  // With sound off and music on the third snapshot is the target. The weights show the target
  // straight away, while the mixer volume still has to travel there.
  EXPECT_EQ(controller.SnapshotWeights(), (std::array<float, 4>{0, 0, 1, 0}));
  EXPECT_FLOAT_EQ(Volume(controller, "Sound"), 0);  // counting starts with the next frame

  // 0.3 / 0.618034 is about 0.49, which puts an even run from 0 to -80 near -39; the bounds of -30
  // and -50 leave room around that.
  Frames(18);  // 0.3 s: about half way
  EXPECT_LT(Volume(controller, "Sound"), -30);
  EXPECT_GT(Volume(controller, "Sound"), -50);
  EXPECT_TRUE(controller.Mixer()->IsTransitioning());
  Frames(18);  // 0.6 s: not quite there
  EXPECT_GT(Volume(controller, "Sound"), -80);
  // 38 frames in all, about 0.633 s, is the first check past 0.618034 s, so the volume must be
  // exactly at its end and the transition over.
  Frames(2);  // 0.633 s
  EXPECT_FLOAT_EQ(Volume(controller, "Sound"), -80);
  EXPECT_FALSE(controller.Mixer()->IsTransitioning());
  EXPECT_FLOAT_EQ(Volume(controller, "Music"), -6);
}

TEST_F(AudioControllerTest, MusicLoopsOnTheMusicGroupFromTheStart) {
  AudioController& controller = Make();
  ASSERT_EQ(controller.SoundSources().size(), 1u);
  Engine::AudioSource& music = *controller.SoundSources()[0];
  EXPECT_TRUE(music.Loop());
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_EQ(music.GetName(), "music_loop");
  EXPECT_EQ(music.OutputAudioMixerGroup().Name, "Music");
  EXPECT_EQ(music.GetGameObject().GetParent(), &controller.GetGameObject());
  // 700 frames are about 11.7 s, so the clip has wrapped once. One playing instance means it
  // looped on the same source and was not started a second time.
  Frames(700);  // past the clip's 9.6 s
  EXPECT_EQ(Backend().PlayingCount("music_loop"), 1);
  EXPECT_TRUE(Backend().Playing().front().Loop);
}

// Three effects in one frame beside the looping music make three sources; a fourth looks only
// at the source made last.
TEST_F(AudioControllerTest, ReusesOnlyTheVacantSourceWhenItIsIdle) {
  struct Case {
    const char* Name;
    float ThirdLength;  // the third effect still plays when the fourth comes, or not
    std::size_t PoolAfterFourth;
    int VacantAfterFourth;
  };
  // The fourth effect either takes over the third's source, leaving 4 sources with index 3 vacant,
  // or adds a fifth, which becomes the vacant one at index 4.
  const Case cases[] = {{"third idle: reused", 0.05f, 4, 3}, {"third busy: a fifth source", 1.0f, 5, 4}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Name);
    TestSupport::TempDir folder;
    Engine::Application run(TestSupport::SettingsFor(ShippedContent, folder.Path()));
    Core::RegisterCoreComponents(run.Components());
    AudioController& controller = *run.Scenes().Instantiate("Audio/AudioController")->GetComponent<AudioController>();
    run.Step(Frame);
    ASSERT_EQ(controller.SoundSources().size(), 1u);
    EXPECT_EQ(controller.VacantSoundSourceIndex(), 0);

    // The vacant index starts at 0, the music source, which is busy. Each effect finds the newest
    // source still playing and adds another, so the pool grows from 1 to 4 and the index ends at
    // 3.
    Engine::AudioSource* first = controller.PlaySound({"hit", 0.05f});
    Engine::AudioSource* second = controller.PlaySound({"merge", 0.05f});
    Engine::AudioSource* third = controller.PlaySound({"win", test.ThirdLength});
    ASSERT_EQ(controller.SoundSources().size(), 4u);
    EXPECT_EQ(controller.SoundSources()[1], first);
    EXPECT_EQ(controller.SoundSources()[2], second);
    EXPECT_EQ(controller.SoundSources()[3], third);
    EXPECT_EQ(controller.VacantSoundSourceIndex(), 3);
    EXPECT_EQ(first->OutputAudioMixerGroup().Name, "Sound");
    // 10 frames are about 0.17 s: effects of 0.05 s are over, one of 1 s is not. The first two
    // sources are idle in both rows, yet the busy row still makes a fifth source, as older ones
    // are not searched.
    for (int i = 0; i < 10; ++i) run.Step(Frame);
    ASSERT_FALSE(first->IsPlaying());
    ASSERT_FALSE(second->IsPlaying());

    // A group given for a reused source does not change the one it was made with.
    const Engine::AudioMixerGroup musicGroup = controller.SoundSources()[0]->OutputAudioMixerGroup();
    Engine::AudioSource* fourth = controller.Play({"defeat", 0.5f}, musicGroup);
    EXPECT_EQ(controller.SoundSources().size(), test.PoolAfterFourth);
    EXPECT_EQ(controller.VacantSoundSourceIndex(), test.VacantAfterFourth);
    EXPECT_EQ(fourth == third, test.PoolAfterFourth == 4);
    EXPECT_EQ(fourth->GetName(), "defeat");
    // The music group is passed in both rows, but a reused source keeps "Sound" from when it was
    // made; only a new source takes "Music".
    EXPECT_EQ(fourth->OutputAudioMixerGroup().Name, fourth == third ? "Sound" : "Music");
    EXPECT_TRUE(fourth->IsPlaying());
    EXPECT_EQ(dynamic_cast<Engine::SilentAudioBackend&>(run.AudioBackend()).PlayingCount("defeat"), 1);
    run.Quitting.Invoke();
  }
}

TEST_F(AudioControllerTest, NoClipPlaysNothing) {
  AudioController& controller = Make();
  // Compared with the count before the call, since the music has already started once by now.
  const std::int64_t started = Backend().StartedCount();
  // An empty clip returns null and leaves both the pool and the vacant index alone, so callers
  // have to expect a null source.
  EXPECT_EQ(controller.PlaySound({}), nullptr);
  EXPECT_EQ(controller.SoundSources().size(), 1u);
  EXPECT_EQ(controller.VacantSoundSourceIndex(), 0);
  EXPECT_EQ(Backend().StartedCount(), started);
}

// Effects play on active copies of the template, which itself stays inactive and silent.
TEST_F(AudioControllerTest, SourcesAreActiveCopiesOfTheTemplate) {
  AudioController& controller = Make();
  Engine::AudioSource* effect = controller.PlaySound({"ui_click", 0.05f});
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->IsActiveAndEnabled());
  EXPECT_FALSE(effect->Loop());
  EXPECT_FALSE(effect->PlayOnAwake());
  int templates = 0;
  // The template is looked up by name among the children; counting the matches also shows that the
  // copies do not keep its name.
  for (std::size_t i = 0; i < controller.GetGameObject().ChildCount(); ++i) {
    const Engine::GameObject& child = controller.GetGameObject().GetChild(i);
    if (child.GetName() == "Source Template") {
      ++templates;
      EXPECT_FALSE(child.ActiveSelf());
    }
  }
  EXPECT_EQ(templates, 1);
  EXPECT_EQ(controller.GetGameObject().ChildCount(), 3u);  // the template, the music, the click
}

}  // namespace AudioControllerTests
