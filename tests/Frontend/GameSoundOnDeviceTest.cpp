#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Core/Audio/Controller/AudioController.h"
#include "Engine/Application.h"
#include "Engine/Audio/GeneratedAudioClips.h"
#include "Engine/Audio/SilentAudioBackend.h"
#include "Engine/Log/Logger.h"
#include "Engine/Scene/SceneManager.h"
#include "Frontend/MixerAudio.h"
#include "Frontend/MixerAudioBackend.h"
#include "Frontend/SdlSystem.h"
#include "FrontendFixture.h"
#include "Game/Audio/SoundContent.h"
#include "Game/GameComponents.h"
#include "Support/SceneFixture.h"

namespace GameSoundOnDeviceTests {

// Passes everything on to the real device and notes the clips it made and the voices it
// started, so the test can ask the device whether they play.
class Tap final : public Frontend::IAudioOutput {
 public:
  explicit Tap(Frontend::IAudioOutput& device) : out(device) {}

  struct Voice {
    std::size_t Samples;
    Frontend::VoiceHandle Handle;
    bool Loop;
    float Volume;
  };
  std::vector<Voice> voices;

  bool IsAvailable() const override { return out.IsAvailable(); }
  Frontend::ClipHandle LoadClip(const std::filesystem::path& file) override { return out.LoadClip(file); }
  Frontend::ClipHandle CreateClip(std::span<const float> samples, int rate) override {
    const Frontend::ClipHandle clip = out.CreateClip(samples, rate);
    if (clip >= 0) {
      if (sizes.size() <= static_cast<std::size_t>(clip)) sizes.resize(static_cast<std::size_t>(clip) + 1);
      sizes[static_cast<std::size_t>(clip)] = samples.size();
    }
    return clip;
  }
  void UnloadClip(Frontend::ClipHandle clip) override { out.UnloadClip(clip); }
  Frontend::VoiceHandle Play(Frontend::ClipHandle clip, float volume, float pan, bool loop) override {
    const Frontend::VoiceHandle voice = out.Play(clip, volume, pan, loop);
    const auto index = static_cast<std::size_t>(clip);
    voices.push_back({clip >= 0 && index < sizes.size() ? sizes[index] : 0, voice, loop, volume});
    return voice;
  }
  void Stop(Frontend::VoiceHandle voice) override { out.Stop(voice); }
  void SetVolume(Frontend::VoiceHandle voice, float volume) override {
    for (Voice& known : voices) {
      if (known.Handle == voice) known.Volume = volume;
    }
    out.SetVolume(voice, volume);
  }
  bool IsPlaying(Frontend::VoiceHandle voice) const override { return out.IsPlaying(voice); }
  void StopAll() override { out.StopAll(); }
  void SetMasterVolume(float volume) override { out.SetMasterVolume(volume); }

 private:
  Frontend::IAudioOutput& out;
  std::vector<std::size_t> sizes;
};

// The whole chain a windowed run uses, on SDL's dummy sound device: the start-up scene makes the
// audio controller, its music is synthesised and loops on the device, an effect plays beside
// it, and switching the music off fades the device voice out.
TEST(GameSoundOnDevice, MusicAndEffectsPlayOnTheDevice) {
  FrontendTest::UseDummyDrivers();
  Frontend::SdlSystem sdl(false);
  Engine::Logger deviceLog;
  Frontend::MixerAudio device(deviceLog);
  ASSERT_TRUE(device.IsAvailable());
  Tap tap(device);
  TestSupport::TempDir data;
  {
    Engine::Application app(TestSupport::SettingsFor(FrontendTest::ShippedContent(), data.Path()));
    Game::RegisterGameTypes(app);
    app.SetAudioBackend(std::make_unique<Frontend::MixerAudioBackend>(
        tap, FrontendTest::ShippedContent(), &app.Services().Get<Engine::GeneratedAudioClips>()));
    ASSERT_TRUE(app.Scenes().LoadSceneNow("Boot").Loaded);
    for (int i = 0; i < 3; ++i) app.Step(1.0f / 60.0f);

    using Game::Audio::SoundContent;
    const std::size_t musicSamples = SoundContent::Synthesize(SoundContent::Music).Samples.size();
    ASSERT_EQ(tap.voices.size(), 2u);  // the music started, then again as a loop
    const Tap::Voice music = tap.voices.back();
    EXPECT_EQ(music.Samples, musicSamples);
    EXPECT_TRUE(music.Loop);
    EXPECT_GT(music.Volume, 0.1f);
    EXPECT_TRUE(device.IsPlaying(music.Handle));
    EXPECT_FALSE(device.IsPlaying(tap.voices.front().Handle));

    auto* audio = app.Scenes().FindObjectOfType<Core::Audio::Controller::AudioController>(true);
    ASSERT_NE(audio, nullptr);
    audio->PlaySound({std::string(SoundContent::Merge), 0.4f});
    ASSERT_EQ(tap.voices.size(), 3u);
    EXPECT_EQ(tap.voices.back().Samples, SoundContent::Synthesize(SoundContent::Merge).Samples.size());
    EXPECT_TRUE(device.IsPlaying(tap.voices.back().Handle));

    audio->IsMusicEnabled()->SetValue(false);
    for (int i = 0; i < 45; ++i) app.Step(1.0f / 60.0f);
    EXPECT_EQ(tap.voices[1].Volume, 0.0f);
    EXPECT_TRUE(device.IsPlaying(music.Handle));  // silent, not stopped: switching back resumes it
    app.SetAudioBackend(std::make_unique<Engine::SilentAudioBackend>());
    app.Quitting.Invoke();
  }
}

}  // namespace GameSoundOnDeviceTests
