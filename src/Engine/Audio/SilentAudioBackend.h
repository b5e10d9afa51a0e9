#pragma once
// The backend of headless runs and tests: plays nothing, but keeps every voice it was told to
// play until it is told to stop it, with its clip, volume, pitch and loop flag, so a test can
// see what would be heard.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Audio/IAudioBackend.h"

namespace Engine {

class SilentAudioBackend final : public IAudioBackend {
 public:
  struct Voice {
    AudioVoiceId Id = 0;
    std::string Clip;
    float Volume = 1;
    float Pitch = 1;
    bool Loop = false;
  };

  AudioVoiceId Play(const AudioClip& clip, const AudioVoiceSettings& settings) override;
  void Stop(AudioVoiceId voice) override;
  void SetVolume(AudioVoiceId voice, float volume) override;
  void SetPitch(AudioVoiceId voice, float pitch) override;
  void SetLoop(AudioVoiceId voice, bool loop) override;

  // Voices playing now, in the order they started.
  const std::vector<Voice>& Playing() const { return voices; }
  const Voice* Find(AudioVoiceId voice) const;
  bool IsPlaying(AudioVoiceId voice) const { return Find(voice) != nullptr; }
  // Voices of that clip playing now.
  int PlayingCount(std::string_view clipName) const;
  // Voices started since the backend was made.
  std::int64_t StartedCount() const { return started; }

 private:
  Voice* FindMutable(AudioVoiceId voice);

  std::vector<Voice> voices;
  AudioVoiceId nextId = 1;
  std::int64_t started = 0;
};

}  // namespace Engine
