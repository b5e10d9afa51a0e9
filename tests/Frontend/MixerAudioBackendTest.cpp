#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Audio/AudioSource.h"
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
  bool IsAvailable() const override { return true; }
  Frontend::ClipHandle LoadClip(const std::filesystem::path& file) override {
    calls.push_back("load " + file.filename().string());
    return 7;
  }
  Frontend::ClipHandle CreateClip(std::span<const float>, int) override { return 8; }
  void UnloadClip(Frontend::ClipHandle clip) override { calls.push_back("unload " + std::to_string(clip)); }
  Frontend::VoiceHandle Play(Frontend::ClipHandle clip, float volume, float, bool loop) override {
    calls.push_back("play " + std::to_string(clip) + " " + std::to_string(volume).substr(0, 4) + (loop ? " loop" : ""));
    return ++voices;
  }
  void Stop(Frontend::VoiceHandle voice) override { calls.push_back("stop " + std::to_string(voice)); }
  void SetVolume(Frontend::VoiceHandle voice, float volume) override {
    calls.push_back("volume " + std::to_string(voice) + " " + std::to_string(volume).substr(0, 4));
  }
  bool IsPlaying(Frontend::VoiceHandle) const override { return true; }
  void StopAll() override {}
  void SetMasterVolume(float) override {}

 private:
  Frontend::VoiceHandle voices = 0;
};

TEST(MixerAudioBackend, SourcesPlayTheirClipFilesThroughTheDevice) {
  TestSupport::TempDir content;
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
  ASSERT_GE(output.calls.size(), 5u);
  EXPECT_EQ(output.calls[0], "load bell.wav");
  EXPECT_EQ(output.calls[1], "play 7 1.00");
  EXPECT_EQ(output.calls[2], "play 7 0.50");
  EXPECT_EQ(std::count(output.calls.begin(), output.calls.end(), "stop 1"), 1);
  EXPECT_EQ(std::count(output.calls.begin(), output.calls.end(), "stop 2"), 1);
  EXPECT_EQ(output.calls.back(), "unload 7");
}

}  // namespace
