/*
 * Starts voices on the audio backend, keeps their time and stops them when they have run out.
 * Begin and Halt create and end a Playback, for the main clip and the one-shots alike, and
 * LateUpdate advances them, ends the finished ones and then sends changed volumes. Voice ids hold
 * only for the backend that gave them, so BackendChanged has to run before a stored id is used.
 */
#include "Engine/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Engine/Application.h"
#include "Engine/Log/Logger.h"
#include "Engine/Scene/PlayerLoop.h"
#include "Engine/Time/Time.h"

namespace Engine {

namespace {
// Frame times are floats summed into a double: a 1 s clip must end in frame 60, not 61.
constexpr double TimeTolerance = 1e-5;
constexpr float MaximumPitch = 3;
}  // namespace

AudioSource::~AudioSource() {
  // Normally OnDisable has stopped everything already.
  if (!BackendChanged()) {
    IAudioBackend& backend = GetApplication().AudioBackend();
    if (main.Id != 0) backend.Stop(main.Id);
    for (const Playback& playback : oneShots) backend.Stop(playback.Id);
  }
}

bool AudioSource::BackendChanged() {
  const std::uint64_t generation = GetApplication().AudioBackendGeneration();
  if (generation == backendGeneration) return false;
  // The voices went with the old backend.
  backendGeneration = generation;
  // Dropped without calling Stop, since the new backend did not give out these ids.
  main = {};
  oneShots.clear();
  return true;
}

float AudioSource::EffectiveVolume(float scale) const {
  // Muting only changes the volume sent; the playback's time runs on, so unmuting lands further
  // into the clip.
  if (mute) return 0;
  float gain = 1;
  if (AudioMixer* mixer = outputAudioMixerGroup.Mixer.Get(); mixer != nullptr && !outputAudioMixerGroup.Name.empty()) {
    gain = mixer->GroupGain(outputAudioMixerGroup.Name);
  }
  return std::clamp(volume * scale, 0.0f, 1.0f) * gain;
}

bool AudioSource::CanPlay(const char* operation) {
  if (IsActiveAndEnabled()) return true;
  GetLogger().LogWarning(
      std::string(operation) + " of an AudioSource that is not active and enabled (on \"" + GetName() + "\")", this);
  return false;
}

AudioSource::Playback AudioSource::Begin(const AudioClip& what, float scale, bool looping) {
  Playback playback;
  playback.Length = std::max(0.0f, what.Length);
  playback.VolumeScale = scale;
  playback.SentVolume = EffectiveVolume(scale);
  playback.StartFrame = GetApplication().Loop().InFrame() ? GetTime().FrameCount() : -1;
  playback.Id = GetApplication().AudioBackend().Play(what, AudioVoiceSettings{playback.SentVolume, pitch, looping});
  return playback;
}

void AudioSource::Halt(Playback& playback) {
  if (playback.Id != 0) GetApplication().AudioBackend().Stop(playback.Id);
  playback = {};
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  // Called for its effect, not its result: it clears stale ids before Halt uses them and takes
  // over the current generation, so that the next check does not discard the voice started below.
  BackendChanged();
  Halt(main);
  if (!clip.IsSet()) return;
  main = Begin(clip, 1, loop);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  BackendChanged();
  if (!oneShot.IsSet()) return;
  oneShots.push_back(Begin(oneShot, volumeScale, false));
}

void AudioSource::Stop() {
  if (BackendChanged()) return;
  Halt(main);
  for (Playback& playback : oneShots) Halt(playback);
  oneShots.clear();
}

void AudioSource::SetClip(AudioClip value) {
  if (main.Id != 0 && !BackendChanged()) Halt(main);
  clip = std::move(value);
}

// Only stores the value; LateUpdate notices the difference and sends it to the playing voices.
void AudioSource::SetVolume(float value) { volume = std::clamp(value, 0.0f, 1.0f); }

void AudioSource::SetPitch(float value) {
  pitch = std::clamp(value, 0.0f, MaximumPitch);
  // With no voices left there is nothing to adjust, and Begin reads the stored pitch for the next
  // one.
  if (BackendChanged()) return;
  IAudioBackend& backend = GetApplication().AudioBackend();
  if (main.Id != 0) backend.SetPitch(main.Id, pitch);
  for (const Playback& playback : oneShots) backend.SetPitch(playback.Id, pitch);
}

void AudioSource::SetLoop(bool value) {
  loop = value;
  if (main.Id != 0 && !BackendChanged()) GetApplication().AudioBackend().SetLoop(main.Id, value);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip.IsSet()) Play();
}

void AudioSource::OnDisable() { Stop(); }

bool AudioSource::Advance(Playback& playback, bool looping, double seconds, std::int64_t frame) {
  if (playback.StartFrame == frame) return true;
  // Time is the position in the clip, not elapsed time: at pitch 2 a frame of 0.02 seconds moves
  // it by 0.04, and at pitch 0 it stands still.
  playback.Time += seconds * static_cast<double>(std::max(0.0f, pitch));
  const double length = playback.Length;
  if (looping) {
    // The remainder keeps the overshoot, so 0.41 in a clip of 0.4 seconds continues at 0.01. A
    // length of 0 is handled apart because fmod by zero yields NaN.
    playback.Time = length > 0 ? std::fmod(playback.Time, length) : 0.0;
    return true;
  }
  return playback.Time + TimeTolerance < length;
}

void AudioSource::LateUpdate() {
  if (BackendChanged()) return;
  if (main.Id == 0 && oneShots.empty()) return;
  const double seconds = GetTime().UnscaledDeltaTime();
  const std::int64_t frame = GetTime().FrameCount();
  if (main.Id != 0 && !Advance(main, loop, seconds, frame)) Halt(main);
  for (std::size_t i = 0; i < oneShots.size();) {
    if (Advance(oneShots[i], false, seconds, frame)) {
      ++i;
      continue;
    }
    Halt(oneShots[i]);
    // The last entry fills the gap and i stays put, so the moved one-shot is still advanced in
    // this frame. The order of one-shots is not kept.
    oneShots[i] = oneShots.back();
    oneShots.pop_back();
  }
  IAudioBackend& backend = GetApplication().AudioBackend();
  const auto send = [&](Playback& playback) {
    const float wanted = EffectiveVolume(playback.VolumeScale);
    // Exact comparison is enough, as SentVolume holds the very value sent last.
    if (wanted == playback.SentVolume) return;
    playback.SentVolume = wanted;
    backend.SetVolume(playback.Id, wanted);
  };
  if (main.Id != 0) send(main);
  for (Playback& playback : oneShots) send(playback);
}

}  // namespace Engine
