#pragma once
// The sound device through SDL_mixer. Opening it may fail (no sound card, no audio server,
// a container): then the game runs silent, says so once in the log, and every call does
// nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "Frontend/AudioOutput.h"

struct Mix_Chunk;

namespace Engine {
class Logger;
}

namespace Frontend {

class MixerAudio final : public IAudioOutput {
 public:
  static constexpr int Channels = 32;
  static constexpr int Frequency = 48000;

  explicit MixerAudio(Engine::Logger& logger);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  bool IsAvailable() const override { return open; }
  ClipHandle LoadClip(const std::filesystem::path& file) override;
  ClipHandle CreateClip(std::span<const float> samples, int sampleRate) override;
  void UnloadClip(ClipHandle clip) override;
  VoiceHandle Play(ClipHandle clip, float volume, float pan, bool loop) override;
  void Stop(VoiceHandle voice) override;
  void SetVolume(VoiceHandle voice, float volume) override;
  bool IsPlaying(VoiceHandle voice) const override;
  void StopAll() override;
  void SetMasterVolume(float volume) override;

 private:
  struct Clip {
    Mix_Chunk* Chunk = nullptr;
    // Samples made in code; the chunk points into them.
    std::vector<std::uint8_t> Bytes;
  };
  // The channel a live voice plays on, or -1.
  int ChannelOf(VoiceHandle voice) const;

  std::vector<Clip> clips;
  // Per channel: the voice that last started on it.
  std::vector<VoiceHandle> voices;
  VoiceHandle nextVoice = 1;
  int deviceFrequency = Frequency;
  std::uint16_t deviceFormat = 0;
  int deviceChannels = 2;
  bool subsystem = false;
  bool open = false;
};

}  // namespace Frontend
