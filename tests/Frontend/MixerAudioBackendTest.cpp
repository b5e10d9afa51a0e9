/*
 * Drives engine audio sources through the mixer backend into a fake device and checks the text log
 * of the calls that arrive there. A source's one-shot becomes a clip, loaded from a content file
 * or made from generated samples, and then a voice on that clip. The fake device is declared
 * outside the application's block because the backend works on it by reference. The backend is
 * swapped for a silent one before the block ends, so the log is complete when it is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/GeneratedAudioClips.h"
#include "Engine/Audio/SilentAudioBackend.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Frontend/MixerAudioBackend.h"
#include "Support/SceneFixture.h"

namespace {

// Records what the engine's audio layer asks of the device.
class RecordingOutput : public Frontend::IAudioOutput {
 public:
  std::vector<std::string> calls;
  bool IsAvailable() const override { return available; }
  Frontend::ClipHandle LoadClip(const std::filesystem::path& file) override {
    calls.push_back("load " + file.filename().string());
    // Loaded clips are always 7 and created ones always 8, so a later "play 7" or "play 8" in the
    // log shows where the sound came from.
    return 7;
  }
  bool available = true;
  Frontend::ClipHandle CreateClip(std::span<const float> samples, int rate) override {
    calls.push_back("create " + std::to_string(samples.size()) + " at " + std::to_string(rate));
    return 8;
  }
  void UnloadClip(Frontend::ClipHandle clip) override { calls.push_back("unload " + std::to_string(clip)); }
  Frontend::VoiceHandle Play(Frontend::ClipHandle clip, float volume, float, bool loop) override {
    // std::to_string writes six decimals, so four characters keep two of them: 0.5 becomes
    // "0.500000" and then "0.50". The pan is not recorded.
    calls.push_back("play " + std::to_string(clip) + " " + std::to_string(volume).substr(0, 4) + (loop ? " loop" : ""));
    // Counts before returning, so the first voice is 1 and "stop 1" in the log means the first
    // sound played.
    return ++voices;
  }
  void Stop(Frontend::VoiceHandle voice) override { calls.push_back("stop " + std::to_string(voice)); }
  void SetVolume(Frontend::VoiceHandle voice, float volume) override {
    calls.push_back("volume " + std::to_string(voice) + " " + std::to_string(volume).substr(0, 4));
  }
  // No voice ever seems to finish by itself here, so a stop in the log was asked for by the code
  // above the device.
  bool IsPlaying(Frontend::VoiceHandle) const override { return true; }
  void StopAll() override {}
  void SetMasterVolume(float) override {}

 private:
  Frontend::VoiceHandle voices = 0;
};

TEST(MixerAudioBackend, SourcesPlayTheirClipFilesThroughTheDevice) {
  TestSupport::TempDir content;
  // Four bytes are enough: the fake device never opens the file, which only has to exist under the
  // clip's name.
  content.Write("audio/bell.wav", "RIFF");
  RecordingOutput output;
  {
    Engine::Application app(TestSupport::SettingsFor(content.Path()));
    app.SetAudioBackend(std::make_unique<Frontend::MixerAudioBackend>(output, content.Path()));
    auto& source = app.Scenes().CreateGameObject("Speaker").AddComponent<Engine::AudioSource>();
    source.PlayOneShot({"bell", 0.5f});
    source.PlayOneShot({"bell", 0.5f}, 0.5f);  // the file is read once
    source.PlayOneShot({"missing", 0.5f});     // no file: silent, and asks the device nothing
    for (int i = 0; i < 60; ++i) app.Step(1.0f / 60);  // both bells end after their 0.5 s
    app.SetAudioBackend(std::make_unique<Engine::SilentAudioBackend>());
  }
  // Checked first, and fatally, because the lines below index into the log.
  ASSERT_GE(output.calls.size(), 5u);
  EXPECT_EQ(output.calls[0], "load bell.wav");
  // The 0.5 in the braces is the clip's length in seconds, not its volume. The first call gives no
  // volume scale and plays at 1.00, the second passes 0.5 and plays at 0.50.
  EXPECT_EQ(output.calls[1], "play 7 1.00");
  EXPECT_EQ(output.calls[2], "play 7 0.50");
  // Counted rather than looked up by position: each voice must be stopped exactly once, in
  // whichever order.
  EXPECT_EQ(std::count(output.calls.begin(), output.calls.end(), "stop 1"), 1);
  EXPECT_EQ(std::count(output.calls.begin(), output.calls.end(), "stop 2"), 1);
  EXPECT_EQ(output.calls.back(), "unload 7");
}

// A clip with no file plays the samples made for its name; a shipped file still wins, and
// nothing is synthesised while there is no device to hear it.
TEST(MixerAudioBackend, ClipsWithoutAFilePlayTheirGeneratedSamples) {
  TestSupport::TempDir content;
  content.Write("audio/bell.wav", "RIFF");
  Engine::GeneratedAudioClips generated;
  int generations = 0;
  const auto tone = [&generations] {
    ++generations;
    // 441 samples at 22050 a second last 0.02 s, the length the clips below are given.
    return Engine::GeneratedAudio{std::vector<float>(441, 0.5f), 22050};
  };
  generated.Add("chime", tone);
  // This name also has a file. If the generator were preferred, the count of generations would be
  // 2 and the file would not be loaded.
  generated.Add("bell", tone);
  for (const bool device : {false, true}) {  // without first: samples once made are kept
    SCOPED_TRACE(device ? "with a device" : "without a device");
    generations = 0;
    RecordingOutput output;
    // Set before the backend is made, so it gets the same answer for its whole life.
    output.available = device;
    {
      Engine::Application app(TestSupport::SettingsFor(content.Path()));
      app.SetAudioBackend(std::make_unique<Frontend::MixerAudioBackend>(output, content.Path(), &generated));
      auto& source = app.Scenes().CreateGameObject("Speaker").AddComponent<Engine::AudioSource>();
      source.PlayOneShot({"chime", 0.02f});
      source.PlayOneShot({"chime", 0.02f});
      source.PlayOneShot({"bell", 0.02f});
      app.SetAudioBackend(std::make_unique<Engine::SilentAudioBackend>());
    }
    if (device) {
      EXPECT_EQ(std::count(output.calls.begin(), output.calls.end(), "create 441 at 22050"), 1);
      // Two plays but one creation: the second chime reuses the clip made for the first.
      EXPECT_EQ(std::count(output.calls.begin(), output.calls.end(), "play 8 1.00"), 2);
      EXPECT_EQ(std::count(output.calls.begin(), output.calls.end(), "load bell.wav"), 1);
    } else {
      EXPECT_EQ(std::count(output.calls.begin(), output.calls.end(), "create 441 at 22050"), 0);
    }
    EXPECT_EQ(generations, device ? 1 : 0);
  }
}

}  // namespace
