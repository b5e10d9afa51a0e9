#pragma once
// Plays a clip, and one-shot clips beside it, through the application's audio backend.
//
// Timing is the engine's, not the backend's: a playing clip advances in LateUpdate by the
// frame's real (unscaled) time × pitch, so sounds run on while the game is paused, and a
// non-looping clip stops once its authored length has played (a looping one wraps). A clip
// started during a frame starts counting with the next frame. LateUpdate also passes the
// volume (× the output group's gain, 0 when muted) to the backend whenever it changed, so a
// mixer transition is heard as it happens.
//
// With playOnAwake the clip plays whenever the source is enabled; disabling it stops it
// (one-shots included). Stop also ends the one-shots, and IsPlaying counts them.

#include <cstdint>
#include <tuple>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/IAudioBackend.h"
#include "Engine/Object/Component.h"
#include "Engine/Serialization/FieldJson.h"

namespace Engine {

class AudioSource final : public Component {
 public:
  ~AudioSource() override;

  static constexpr auto Fields() {
    return std::tuple{Field("clip", &AudioSource::clip),
                      Field("volume", &AudioSource::volume),
                      Field("pitch", &AudioSource::pitch),
                      Field("loop", &AudioSource::loop),
                      Field("mute", &AudioSource::mute),
                      Field("playOnAwake", &AudioSource::playOnAwake),
                      Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)};
  }

  // Plays the clip from its start (restarting it when it already plays). Nothing without a
  // clip; a warning when the source is not active and enabled.
  void Play();
  // Plays clip once at volume × volumeScale, beside the source's own clip.
  void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
  void Stop();
  bool IsPlaying() const { return main.Id != 0 || !oneShots.empty(); }
  // Seconds into the source's own clip (0 when it does not play).
  float Time() const { return static_cast<float>(main.Time); }

  const AudioClip& Clip() const { return clip; }
  // A new clip stops the old one.
  void SetClip(AudioClip value);
  float Volume() const { return volume; }
  void SetVolume(float value);
  float Pitch() const { return pitch; }
  void SetPitch(float value);
  bool Loop() const { return loop; }
  void SetLoop(bool value);
  bool Mute() const { return mute; }
  void SetMute(bool value) { mute = value; }
  bool PlayOnAwake() const { return playOnAwake; }
  void SetPlayOnAwake(bool value) { playOnAwake = value; }
  const AudioMixerGroup& OutputAudioMixerGroup() const { return outputAudioMixerGroup; }
  void SetOutputAudioMixerGroup(AudioMixerGroup value) { outputAudioMixerGroup = std::move(value); }

  // The volume the backend gets for the source's own clip now.
  float EffectiveVolume() const { return EffectiveVolume(1); }
  // The backend voice of the source's own clip; 0 when it does not play.
  AudioVoiceId Voice() const { return main.Id; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Playback {
    AudioVoiceId Id = 0;
    double Time = 0;
    float Length = 0;
    float VolumeScale = 1;
    float SentVolume = -1;
    std::int64_t StartFrame = -1;
  };

  float EffectiveVolume(float scale) const;
  bool CanPlay(const char* operation);
  Playback Begin(const AudioClip& what, float scale, bool looping);
  void Halt(Playback& playback);
  // False once a non-looping playback has played its length.
  bool Advance(Playback& playback, bool looping, double seconds, std::int64_t frame);
  bool BackendChanged();

  AudioClip clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  AudioMixerGroup outputAudioMixerGroup;

  Playback main;
  std::vector<Playback> oneShots;
  std::uint64_t backendGeneration = 0;
};

}  // namespace Engine
