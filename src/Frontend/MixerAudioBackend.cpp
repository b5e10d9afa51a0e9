#include "Frontend/MixerAudioBackend.h"

namespace Frontend {

MixerAudioBackend::MixerAudioBackend(IAudioOutput& audioOutput, std::filesystem::path content,
                                     Engine::GeneratedAudioClips* generatedClips)
    : output(audioOutput), contentDir(std::move(content)), generated(generatedClips) {}

MixerAudioBackend::~MixerAudioBackend() {
  for (const auto& [id, voice] : voices) output.Stop(voice.Handle);
  for (const auto& [name, clip] : clips) {
    if (clip != NoClip) output.UnloadClip(clip);
  }
}

ClipHandle MixerAudioBackend::ClipFor(const Engine::AudioClip& clip) {
  const auto known = clips.find(clip.Name);
  if (known != clips.end()) return known->second;
  // Looked up once per name: a missing file stays silent rather than being searched per play.
  ClipHandle handle = NoClip;
  // A shipped file wins over generated samples, so a designer can replace a made-up sound.
  if (const auto file = Engine::AudioClipFile(contentDir, clip.Name)) {
    handle = output.LoadClip(*file);
  } else if (generated != nullptr && output.IsAvailable()) {
    if (const Engine::GeneratedAudio* audio = generated->Find(clip.Name)) {
      handle = output.CreateClip(audio->Samples, audio->SampleRate);
    }
  }
  clips.emplace(clip.Name, handle);
  return handle;
}

Engine::AudioVoiceId MixerAudioBackend::Play(const Engine::AudioClip& clip, const Engine::AudioVoiceSettings& settings) {
  Voice voice;
  voice.Clip = clip.IsSet() ? ClipFor(clip) : NoClip;
  voice.Volume = settings.Volume;
  voice.Loop = settings.Loop;
  if (voice.Clip != NoClip && output.IsAvailable()) voice.Handle = output.Play(voice.Clip, settings.Volume, 0, settings.Loop);
  const Engine::AudioVoiceId id = ++nextVoice;
  voices.emplace(id, voice);
  return id;
}

void MixerAudioBackend::Stop(Engine::AudioVoiceId id) {
  const auto found = voices.find(id);
  if (found == voices.end()) return;
  output.Stop(found->second.Handle);
  voices.erase(found);
}

void MixerAudioBackend::SetVolume(Engine::AudioVoiceId id, float volume) {
  const auto found = voices.find(id);
  if (found == voices.end()) return;
  found->second.Volume = volume;
  output.SetVolume(found->second.Handle, volume);
}

void MixerAudioBackend::SetPitch(Engine::AudioVoiceId, float) {}

void MixerAudioBackend::SetLoop(Engine::AudioVoiceId id, bool loop) {
  const auto found = voices.find(id);
  if (found == voices.end() || found->second.Loop == loop) return;
  Voice& voice = found->second;
  voice.Loop = loop;
  // A device voice cannot change its looping while it plays: start it again as asked. A voice
  // that stops looping is stopped by the engine when its clip has played.
  if (loop && voice.Clip != NoClip) {
    output.Stop(voice.Handle);
    voice.Handle = output.Play(voice.Clip, voice.Volume, 0, true);
  }
}

}  // namespace Frontend
