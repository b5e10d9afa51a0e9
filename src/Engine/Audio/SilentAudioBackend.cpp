/*
 * Stands in for sound output with a plain list of voices: starting one appends an entry, stopping
 * erases it, and the setters edit it in place. Calls are matched by the id that Play returned, and
 * an id not in the list is ignored. No timing is simulated, so a voice that does not loop also
 * stays listed until Stop.
 */
#include "Engine/Audio/SilentAudioBackend.h"

#include <algorithm>

namespace Engine {

AudioVoiceId SilentAudioBackend::Play(const AudioClip& clip, const AudioVoiceSettings& settings) {
  // Ids count up from 1, so one kept after Stop does not match a later voice.
  const AudioVoiceId id = nextId++;
  voices.push_back(Voice{id, clip.Name, settings.Volume, settings.Pitch, settings.Loop});
  ++started;
  return id;
}

void SilentAudioBackend::Stop(AudioVoiceId voice) {
  std::erase_if(voices, [voice](const Voice& v) { return v.Id == voice; });
}

void SilentAudioBackend::SetVolume(AudioVoiceId voice, float volume) {
  if (Voice* found = FindMutable(voice)) found->Volume = volume;
}

void SilentAudioBackend::SetPitch(AudioVoiceId voice, float pitch) {
  if (Voice* found = FindMutable(voice)) found->Pitch = pitch;
}

void SilentAudioBackend::SetLoop(AudioVoiceId voice, bool loop) {
  if (Voice* found = FindMutable(voice)) found->Loop = loop;
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(AudioVoiceId voice) const {
  const auto found = std::find_if(voices.begin(), voices.end(), [voice](const Voice& v) { return v.Id == voice; });
  // Points into the vector, so a later Play or Stop can leave it dangling.
  return found != voices.end() ? &*found : nullptr;
}

SilentAudioBackend::Voice* SilentAudioBackend::FindMutable(AudioVoiceId voice) {
  const auto found = std::find_if(voices.begin(), voices.end(), [voice](const Voice& v) { return v.Id == voice; });
  return found != voices.end() ? &*found : nullptr;
}

int SilentAudioBackend::PlayingCount(std::string_view clipName) const {
  return static_cast<int>(
      std::count_if(voices.begin(), voices.end(), [clipName](const Voice& v) { return v.Clip == clipName; }));
}

}  // namespace Engine
