/*
 * Exercises the real mixer device through its clip and voice handles, once on SDL's dummy driver
 * and once with a driver name SDL does not have. The driver is chosen by an environment variable,
 * which must be set before SDL and then the mixer are started.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Engine/Log/Logger.h"
#include "Frontend/MixerAudio.h"
#include "Frontend/SdlSystem.h"
#include "Support/SceneFixture.h"

namespace {

// Half a second of a 440 Hz tone.
std::vector<float> Tone() {
  // 11025 samples, long enough for a voice to be still sounding when the test asks about it
  // straight after starting it.
  std::vector<float> samples(22050 / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = 0.4f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / 22050.0f);
  }
  return samples;
}

class MixerAudio : public testing::Test {
 protected:
  // The variable belongs to the whole process, so a test that names a bad driver would otherwise
  // leave later tests without a device.
  void TearDown() override { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
  Engine::Logger logger;
  // Declared after the logger it listens to, since members are built in order and destroyed in
  // reverse.
  TestSupport::LogCapture log{logger};
};

TEST_F(MixerAudio, PlaysClipsMadeInCodeOnTheDummyDevice) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  Frontend::SdlSystem sdl(false);
  Frontend::MixerAudio audio(logger);
  ASSERT_TRUE(audio.IsAvailable());
  EXPECT_TRUE(log.messages.empty());
  const std::vector<float> tone = Tone();
  const Frontend::ClipHandle clip = audio.CreateClip(tone, 22050);
  ASSERT_NE(clip, Frontend::NoClip);

  const Frontend::VoiceHandle once = audio.Play(clip, 0.5f, -0.5f, false);
  const Frontend::VoiceHandle looping = audio.Play(clip, 1.0f, 0.0f, true);
  ASSERT_NE(once, Frontend::NoVoice);
  ASSERT_NE(looping, Frontend::NoVoice);
  EXPECT_NE(once, looping);
  EXPECT_TRUE(audio.IsPlaying(once));
  EXPECT_TRUE(audio.IsPlaying(looping));
  audio.Stop(once);
  EXPECT_FALSE(audio.IsPlaying(once));
  EXPECT_TRUE(audio.IsPlaying(looping));
  // A stale handle stops nothing, even when its channel plays another sound now.
  const Frontend::VoiceHandle next = audio.Play(clip, 1.0f, 0.0f, false);
  audio.Stop(once);
  EXPECT_TRUE(audio.IsPlaying(next));
  audio.UnloadClip(clip);
  // Unloading a clip also ends the loop still playing it. Its handle is dead from then on and
  // plays nothing, just like 57, which was never given out.
  EXPECT_FALSE(audio.IsPlaying(looping));
  EXPECT_EQ(audio.Play(clip, 1.0f, 0.0f, false), Frontend::NoVoice);
  EXPECT_EQ(audio.Play(57, 1.0f, 0.0f, false), Frontend::NoVoice);
}

TEST_F(MixerAudio, WithoutADeviceTheGameRunsSilentAndSaysSoOnce) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Frontend::SdlSystem sdl(false);
  Frontend::MixerAudio audio(logger);
  EXPECT_FALSE(audio.IsAvailable());
  const std::vector<float> tone = Tone();
  EXPECT_EQ(audio.CreateClip(tone, 22050), Frontend::NoClip);
  EXPECT_EQ(audio.Play(0, 1.0f, 0.0f, false), Frontend::NoVoice);
  // With no device these calls must do nothing and add no message: the count below is taken after
  // them and still has to be one.
  audio.Stop(1);
  audio.SetMasterVolume(0.5f);
  audio.StopAll();
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_EQ(log.messages[0].Message, "No audio device: running silent.");
}

}  // namespace
