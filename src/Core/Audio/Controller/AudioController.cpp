/*
 * Plays clips through a pool of audio sources and turns two stored switches into mixer snapshot
 * weights. Awake creates the switches that Start subscribes to, and a change of either one leads
 * to UpdateMixer, which reads both afresh. Play chooses a source or asks CreateSource for one, the
 * only place where the pool grows.
 */
#include "Core/Audio/Controller/AudioController.h"

#include "Core/Logger/Log.h"
#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Transform.h"

namespace Core::Audio::Controller {

using Core::Logger::Log;
using Core::Logger::LogTag;
using Quillfern::Helpers::Reactive::ReactivePlayerPrefBool;

void AudioController::Awake() {
  // UpdateMixer picks a weight by SnapshotIndex and the mixer gets both arrays side by side, so
  // this order must match that enum.
  snapshots = {muteSnapshot, onlySoundSnapshot, onlyMusicSnapshot, allAudioSnapshot};
  Engine::PlayerPrefs* prefs = &GetApplication().GetPlayerPrefs();
  soundEnabled = std::make_unique<ReactivePlayerPrefBool>(SoundKey, isSoundEnabledInitial, prefs);
  musicEnabled = std::make_unique<ReactivePlayerPrefBool>(MusicKey, isMusicEnabledInitial, prefs);
}

void AudioController::Start() {
  soundEnabled->OnChanged().Add(this, &AudioController::OnSwitchChanged);
  musicEnabled->OnChanged().Add(this, &AudioController::OnSwitchChanged);
  listening = true;
  UpdateMixer(true);
  for (const GlobalSound& sound : globalSounds) {
    if (Engine::AudioSource* source = Play(sound.Clip, sound.Group)) source->SetLoop(true);
  }
}

void AudioController::OnDestroy() {
  // Without Start there are no subscriptions to remove, and before Awake the switches are still
  // null.
  if (!listening) return;
  soundEnabled->OnChanged().Remove(this, &AudioController::OnSwitchChanged);
  musicEnabled->OnChanged().Remove(this, &AudioController::OnSwitchChanged);
  listening = false;
}

void AudioController::UpdateMixer(bool instant) {
  if (soundEnabled == nullptr) return;  // not awake yet: Start sets the mixer
  const bool sound = soundEnabled->Get();
  const bool music = musicEnabled->Get();
  // Set before the mixer is checked, so SnapshotWeights follows the switches even with no mixer
  // assigned.
  snapshotWeights = {0, 0, 0, 0};
  snapshotWeights[sound ? (music ? AllAudio : OnlySound) : (music ? OnlyMusic : Mute)] = 1;
  Engine::AudioMixer* target = mixer.Get();
  if (target == nullptr) return;
  target->TransitionToSnapshots(snapshots, snapshotWeights, instant ? 0.0f : TransitionSeconds);
}

Engine::AudioSource* AudioController::Play(const Engine::AudioClip& clip, const Engine::AudioMixerGroup& group) {
  if (!clip.IsSet()) return nullptr;
  Engine::AudioSource* source = nullptr;
  if (vacantSoundSourceIndex >= 0 && static_cast<std::size_t>(vacantSoundSourceIndex) < soundSources.size()) {
    Engine::AudioSource* vacant = soundSources[static_cast<std::size_t>(vacantSoundSourceIndex)].Get();
    if (vacant != nullptr && !vacant->IsPlaying()) source = vacant;
  }
  const bool created = source == nullptr;
  if (created) source = CreateSource(group.IsSet() ? group : soundGroup);
  source->SetClip(clip);
  source->GetGameObject().SetName(clip.Name);
  source->Play();
  if (created) {
    // CreateSource has just added to the pool, so the divisor is at least 1. From an empty pool
    // the first source leaves the index at (0 + 1) % 1 = 0; if that source is busy at the next
    // call, a second is made and the index becomes (0 + 1) % 2 = 1.
    vacantSoundSourceIndex = (vacantSoundSourceIndex + 1) % static_cast<int>(soundSources.size());
  }
  return source;
}

Engine::AudioSource* AudioController::CreateSource(const Engine::AudioMixerGroup& group) {
  Engine::AudioSource* source = nullptr;
  if (Engine::AudioSource* original = audioSourceTemplate.Get()) {
    if (&original->GetGameObject() == &GetGameObject()) {
      // Copying it would copy the controller itself.
      Log::TraceWarning(LogTag::Common, this, "AudioController: the source template must be on an object of its own");
    } else if (Engine::GameObject* copy = Engine::Object::Instantiate(original->GetGameObject(), &GetTransform())) {
      source = copy->GetComponent<Engine::AudioSource>();
    }
  }
  // Covers a missing template, one refused above, a failed copy and a copy without an AudioSource.
  if (source == nullptr) {
    source = &GetGameObject().CreateChild("Audio Source", false).AddComponent<Engine::AudioSource>();
  }
  source->SetOutputAudioMixerGroup(group);
  source->SetPlayOnAwake(false);
  source->SetMute(false);
  source->SetLoop(false);
  // Activation comes last, so a copy of an inactive template wakes with the settings above and not
  // with the template's.
  source->GetGameObject().SetActive(true);
  soundSources.emplace_back(source);
  return source;
}

std::vector<Engine::AudioSource*> AudioController::SoundSources() const {
  std::vector<Engine::AudioSource*> sources;
  sources.reserve(soundSources.size());
  // Destroyed sources stay in as null, which keeps positions in line with VacantSoundSourceIndex.
  for (const auto& source : soundSources) sources.push_back(source.Get());
  return sources;
}

}  // namespace Core::Audio::Controller
