#pragma once
// The engine's audio layer played through a sound device: each engine voice becomes a voice of
// the device, clips are read once from <content>/audio and kept. A clip without a file is made
// from the generated clips of that name (GeneratedAudioClips), when the backend was given
// them; without either it plays silence (its voice still exists for the engine, which times
// it). The device plays every clip at its own rate, so pitch is kept but not heard.

#include <filesystem>
#include <string>
#include <unordered_map>

#include "Engine/Audio/GeneratedAudioClips.h"
#include "Engine/Audio/IAudioBackend.h"
#include "Frontend/AudioOutput.h"

namespace Frontend {

class MixerAudioBackend final : public Engine::IAudioBackend {
 public:
  // output (and generated, when given) must outlive the backend (see Runner: it hands the
  // application a silent backend again before the device goes).
  MixerAudioBackend(IAudioOutput& output, std::filesystem::path contentDir,
                    Engine::GeneratedAudioClips* generated = nullptr);
  ~MixerAudioBackend() override;

  Engine::AudioVoiceId Play(const Engine::AudioClip& clip, const Engine::AudioVoiceSettings& settings) override;
  void Stop(Engine::AudioVoiceId voice) override;
  void SetVolume(Engine::AudioVoiceId voice, float volume) override;
  void SetPitch(Engine::AudioVoiceId voice, float pitch) override;
  void SetLoop(Engine::AudioVoiceId voice, bool loop) override;

 private:
  struct Voice {
    ClipHandle Clip = NoClip;
    VoiceHandle Handle = NoVoice;
    float Volume = 1;
    bool Loop = false;
  };
  ClipHandle ClipFor(const Engine::AudioClip& clip);

  IAudioOutput& output;
  std::filesystem::path contentDir;
  Engine::GeneratedAudioClips* generated;
  std::unordered_map<std::string, ClipHandle> clips;
  std::unordered_map<Engine::AudioVoiceId, Voice> voices;
  Engine::AudioVoiceId nextVoice = 0;
};

}  // namespace Frontend
