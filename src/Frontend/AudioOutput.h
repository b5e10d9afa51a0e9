#pragma once
// What the game's audio layer needs from a sound device: clips to load or make, voices that
// play them (once or looping, at a volume and a pan) and a master volume. Handles stay safe
// when stale: a voice that has ended, or whose channel went to another sound, reads as not
// playing and ignores Stop and SetVolume.

#include <cstdint>
#include <filesystem>
#include <span>

namespace Frontend {

using ClipHandle = std::int32_t;
using VoiceHandle = std::int64_t;
inline constexpr ClipHandle NoClip = -1;
inline constexpr VoiceHandle NoVoice = -1;

class IAudioOutput {
 public:
  virtual ~IAudioOutput() = default;

  // False when no device could be opened (everything below then does nothing).
  virtual bool IsAvailable() const = 0;
  // A clip from a sound file (WAV, OGG ...); NoClip when it cannot be read.
  virtual ClipHandle LoadClip(const std::filesystem::path& file) = 0;
  // A clip from mono samples in -1..1 at sampleRate (the game's sounds are made in code).
  virtual ClipHandle CreateClip(std::span<const float> samples, int sampleRate) = 0;
  virtual void UnloadClip(ClipHandle clip) = 0;
  // volume 0..1, pan -1 (left) .. 1 (right); NoVoice when it cannot play (no free channel).
  virtual VoiceHandle Play(ClipHandle clip, float volume, float pan, bool loop) = 0;
  virtual void Stop(VoiceHandle voice) = 0;
  virtual void SetVolume(VoiceHandle voice, float volume) = 0;
  virtual bool IsPlaying(VoiceHandle voice) const = 0;
  virtual void StopAll() = 0;
  // 0..1 over every voice.
  virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace Frontend
