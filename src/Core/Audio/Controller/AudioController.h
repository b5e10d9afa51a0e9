#pragma once
// The application's sound: one-shot effects through a growing pool of audio sources, the
// looping "global" sounds (music) started once, and the sound and music switches, kept in
// the preferences, applied to the mixer through four snapshots. It is made from its template
// in the application scope and its object is kept across scene loads.
//
//  1. Awake: the snapshots in the order mute, only sound, only music, all audio; the
//     switches IsSoundEnabled ("AudioController::Sound", default isSoundEnabledInitial) and
//     IsMusicEnabled ("AudioController::Music", default isMusicEnabledInitial).
//  2. Start: listens to both switches (each change blends the mixer over
//     TransitionSeconds), sets the mixer at once for the current switches, then plays every
//     global sound on its group and sets its source to loop.
//  3. Play(clip, group): no clip plays nothing. The source at vacantSoundSourceIndex is
//     reused when it exists and is idle (its group stays the one it was made with);
//     otherwise a new source is made on group (soundGroup when none is given). Only a new
//     source moves vacantSoundSourceIndex on by one, modulo the pool size. So a busy source
//     at that index means a new one, even when another source is idle.
//  4. Sources are copies of audioSourceTemplate (kept inactive in the template so it never
//     plays itself), children of the controller, and never leave the pool; without a
//     template a plain AudioSource is made.
//
// Snapshot weights (mute, only sound, only music, all audio) are one-hot: (1,0,0,0) with both
// switches off, (0,1,0,0) sound only, (0,0,1,0) music only, (0,0,0,1) both.

#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Event.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Serialization/FieldJson.h"
#include "Quillfern/Helpers/Reactive/ReactivePlayerPref.h"

namespace Core::Audio::Controller {

// A sound that plays, looping, for the whole run.
struct GlobalSound {
  Engine::AudioClip Clip;
  Engine::AudioMixerGroup Group;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("clip", &GlobalSound::Clip), Engine::Field("group", &GlobalSound::Group)};
  }
};

class AudioController : public Engine::Component {
 public:
  static constexpr const char* SoundKey = "AudioController::Sound";
  static constexpr const char* MusicKey = "AudioController::Music";
  // The golden ratio's fraction: switches fade rather than cut.
  static constexpr float TransitionSeconds = 0.618034f;

  enum SnapshotIndex { Mute = 0, OnlySound = 1, OnlyMusic = 2, AllAudio = 3 };

  Engine::AudioSource* PlaySound(const Engine::AudioClip& clip) { return Play(clip, Engine::AudioMixerGroup{}); }
  // The source playing clip; null for no clip.
  Engine::AudioSource* Play(const Engine::AudioClip& clip, const Engine::AudioMixerGroup& group);
  Engine::AudioSource* CreateSource(const Engine::AudioMixerGroup& group);
  void UpdateMixer(bool instant);

  // Null before Awake.
  Quillfern::Helpers::Reactive::ReactivePlayerPrefBool* IsSoundEnabled() { return soundEnabled.get(); }
  Quillfern::Helpers::Reactive::ReactivePlayerPrefBool* IsMusicEnabled() { return musicEnabled.get(); }

  // The pool, oldest first; a source destroyed from outside reads null.
  std::vector<Engine::AudioSource*> SoundSources() const;
  int VacantSoundSourceIndex() const { return vacantSoundSourceIndex; }
  const std::array<float, 4>& SnapshotWeights() const { return snapshotWeights; }
  const std::array<Engine::AudioMixerSnapshot, 4>& Snapshots() const { return snapshots; }
  const std::vector<GlobalSound>& GlobalSounds() const { return globalSounds; }
  Engine::AudioMixer* Mixer() const { return mixer.Get(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("isSoundEnabledInitial", &AudioController::isSoundEnabledInitial),
                      Engine::Field("isMusicEnabledInitial", &AudioController::isMusicEnabledInitial),
                      Engine::Field("mixer", &AudioController::mixer),
                      Engine::Field("soundGroup", &AudioController::soundGroup),
                      Engine::Field("musicGroup", &AudioController::musicGroup),
                      Engine::Field("allAudioSnapshot", &AudioController::allAudioSnapshot),
                      Engine::Field("onlyMusicSnapshot", &AudioController::onlyMusicSnapshot),
                      Engine::Field("onlySoundSnapshot", &AudioController::onlySoundSnapshot),
                      Engine::Field("muteSnapshot", &AudioController::muteSnapshot),
                      Engine::Field("audioSourceTemplate", &AudioController::audioSourceTemplate),
                      Engine::Field("globalSounds", &AudioController::globalSounds)};
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnSwitchChanged() { UpdateMixer(false); }

  bool isSoundEnabledInitial = true;
  bool isMusicEnabledInitial = true;
  Engine::Ref<Engine::AudioMixer> mixer;
  Engine::AudioMixerGroup soundGroup;
  Engine::AudioMixerGroup musicGroup;
  Engine::AudioMixerSnapshot allAudioSnapshot;
  Engine::AudioMixerSnapshot onlyMusicSnapshot;
  Engine::AudioMixerSnapshot onlySoundSnapshot;
  Engine::AudioMixerSnapshot muteSnapshot;
  Engine::Ref<Engine::AudioSource> audioSourceTemplate;
  std::vector<GlobalSound> globalSounds;

  std::unique_ptr<Quillfern::Helpers::Reactive::ReactivePlayerPrefBool> soundEnabled;
  std::unique_ptr<Quillfern::Helpers::Reactive::ReactivePlayerPrefBool> musicEnabled;
  int vacantSoundSourceIndex = 0;
  std::vector<Engine::Ref<Engine::AudioSource>> soundSources;
  std::array<Engine::AudioMixerSnapshot, 4> snapshots;
  std::array<float, 4> snapshotWeights{};
  bool listening = false;
};

}  // namespace Core::Audio::Controller
