#pragma once
// What makes sound: the engine's AudioSources start, adjust and stop voices through it, one
// voice per playing clip (a source's clip and each of its one-shots). The application holds
// one (Application::AudioBackend); headless runs use SilentAudioBackend, the window a real one.
//
// The engine keeps the timeline: it stops a non-looping voice when the clip's authored
// length has played, and passes volumes with the mixer and mute already applied. A backend
// only has to play what it is told; ids it does not know (voices that already ended) are
// ignored. A backend finds a clip's samples with AudioClipFile(application content folder,
// clip name) and plays silence for a clip without a file.

#include <cstdint>

#include "Engine/Audio/AudioClip.h"

namespace Engine {

using AudioVoiceId = std::uint64_t;  // 0 is never a voice

struct AudioVoiceSettings {
  float Volume = 1;  // linear, 0..1
  float Pitch = 1;   // playback rate
  bool Loop = false;
};

class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;
  IAudioBackend(const IAudioBackend&) = delete;
  IAudioBackend& operator=(const IAudioBackend&) = delete;

  // Starts a voice playing clip; returns its id (never 0).
  virtual AudioVoiceId Play(const AudioClip& clip, const AudioVoiceSettings& settings) = 0;
  virtual void Stop(AudioVoiceId voice) = 0;
  virtual void SetVolume(AudioVoiceId voice, float volume) = 0;
  virtual void SetPitch(AudioVoiceId voice, float pitch) = 0;
  virtual void SetLoop(AudioVoiceId voice, bool loop) = 0;

 protected:
  IAudioBackend() = default;
};

}  // namespace Engine
