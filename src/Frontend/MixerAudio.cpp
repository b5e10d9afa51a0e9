/*
 * Sounds become clips, and Play starts a clip on a free mixer channel and hands back a voice
 * number. A clip handle is an index into clips; unloading empties the slot without removing it, so
 * the other handles stay valid. Each start takes a new voice number and records it for its
 * channel, so once a channel is reused the older voice is no longer found and calls on it do
 * nothing.
 */
#include "Frontend/MixerAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>

#include "Engine/Log/Logger.h"

namespace Frontend {

namespace {

int MixVolume(float volume) {
  // Clamping would let NaN through to the rounding, so non-finite volumes become silence. A volume
  // of 0.5 gives 64 of SDL_mixer's 128.
  if (!std::isfinite(volume)) return 0;
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

MixerAudio::MixerAudio(Engine::Logger& logger) {
  subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (subsystem && Mix_OpenAudio(Frequency, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
    open = true;
    // The device may settle on other values than those asked for; CreateClip converts to what it
    // really got.
    Mix_QuerySpec(&deviceFrequency, &deviceFormat, &deviceChannels);
    Mix_AllocateChannels(Channels);
    voices.assign(Channels, NoVoice);
    return;
  }
  logger.Log("No audio device: running silent.");
}

MixerAudio::~MixerAudio() {
  if (open) {
    // Playback stops first, so no channel is still reading a chunk when it is freed.
    Mix_HaltChannel(-1);
    for (Clip& clip : clips) {
      if (clip.Chunk != nullptr) Mix_FreeChunk(clip.Chunk);
    }
    Mix_CloseAudio();
  }
  // SDL counts subsystem starts, so a successful one is matched here even if the mixer did not
  // open.
  if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

ClipHandle MixerAudio::LoadClip(const std::filesystem::path& file) {
  if (!open) return NoClip;
  Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
  if (chunk == nullptr) return NoClip;
  clips.push_back(Clip{chunk, {}});
  return static_cast<ClipHandle>(clips.size() - 1);
}

ClipHandle MixerAudio::CreateClip(std::span<const float> samples, int sampleRate) {
  if (!open || samples.empty() || sampleRate <= 0) return NoClip;
  SDL_AudioCVT convert;
  if (SDL_BuildAudioCVT(&convert, AUDIO_F32SYS, 1, sampleRate, deviceFormat, static_cast<Uint8>(deviceChannels),
                        deviceFrequency) < 0) {
    return NoClip;
  }
  const std::size_t inBytes = samples.size() * sizeof(float);
  Clip clip;
  // SDL converts in place, so the buffer needs room for the largest stage: 1000 floats are 4000
  // bytes, and a len_mult of 4 makes that 16000.
  clip.Bytes.resize(inBytes * static_cast<std::size_t>(std::max(1, convert.len_mult)));
  // Out-of-range samples would wrap when converted to integers.
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float value = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
    std::memcpy(clip.Bytes.data() + i * sizeof(float), &value, sizeof(float));
  }
  convert.buf = clip.Bytes.data();
  convert.len = static_cast<int>(inBytes);
  std::size_t length = inBytes;
  if (convert.needed != 0) {
    if (SDL_ConvertAudio(&convert) != 0) return NoClip;
    length = static_cast<std::size_t>(convert.len_cvt);
  }
  // Bytes gets its final size before the chunk is made, since a later reallocation would leave the
  // chunk's pointer dangling.
  clip.Bytes.resize(length);
  clip.Chunk = Mix_QuickLoad_RAW(clip.Bytes.data(), static_cast<Uint32>(length));
  if (clip.Chunk == nullptr) return NoClip;
  // Moving the vector hands over its buffer, so the chunk's pointer stays good.
  clips.push_back(std::move(clip));
  return static_cast<ClipHandle>(clips.size() - 1);
}

void MixerAudio::UnloadClip(ClipHandle handle) {
  if (!open || handle < 0 || static_cast<std::size_t>(handle) >= clips.size()) return;
  Clip& clip = clips[static_cast<std::size_t>(handle)];
  if (clip.Chunk == nullptr) return;
  for (int channel = 0; channel < Channels; ++channel) {
    if (Mix_GetChunk(channel) == clip.Chunk) Mix_HaltChannel(channel);
  }
  Mix_FreeChunk(clip.Chunk);
  clip.Chunk = nullptr;
  clip.Bytes = {};
}

VoiceHandle MixerAudio::Play(ClipHandle handle, float volume, float pan, bool loop) {
  if (!open || handle < 0 || static_cast<std::size_t>(handle) >= clips.size()) return NoVoice;
  Mix_Chunk* chunk = clips[static_cast<std::size_t>(handle)].Chunk;
  if (chunk == nullptr) return NoVoice;
  // With every channel busy this gives -1 and the new sound is skipped; no playing voice is cut
  // off.
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= Channels) return NoVoice;
  Mix_Volume(channel, MixVolume(volume));
  const float side = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
  // Panning only lowers the far side: 0 leaves both at 255, and 0.5 gives left 128 and right 255.
  Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - side))),
                 static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + side))));
  const VoiceHandle voice = nextVoice++;
  voices[static_cast<std::size_t>(channel)] = voice;
  return voice;
}

int MixerAudio::ChannelOf(VoiceHandle voice) const {
  if (!open || voice == NoVoice) return -1;
  for (std::size_t channel = 0; channel < voices.size(); ++channel) {
    if (voices[channel] == voice) return static_cast<int>(channel);
  }
  return -1;
}

void MixerAudio::Stop(VoiceHandle voice) {
  const int channel = ChannelOf(voice);
  if (channel >= 0) Mix_HaltChannel(channel);
}

void MixerAudio::SetVolume(VoiceHandle voice, float volume) {
  const int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

bool MixerAudio::IsPlaying(VoiceHandle voice) const {
  const int channel = ChannelOf(voice);
  // A finished voice keeps its channel entry until the channel is reused, so the mixer has to be
  // asked as well.
  return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudio::StopAll() {
  if (open) Mix_HaltChannel(-1);
}

void MixerAudio::SetMasterVolume(float volume) {
  if (open) Mix_MasterVolume(MixVolume(volume));
}

}  // namespace Frontend
