#pragma once
// Plays a sound clip on every click of the button on its object.
//
// The clip plays as a one-shot through an audio source: the one authored as audioSource (a
// shared UI sound source elsewhere in the scene), else the one on this object. Without
// either, a click logs a warning and stays silent.

#include <tuple>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/UI/Button.h"

namespace Game::Common::UI {

class ButtonSound : public Engine::Component {
 public:
  void PlaySound();

  const Engine::AudioClip& Clip() const { return clip; }
  void SetClip(Engine::AudioClip value) { clip = std::move(value); }
  Engine::AudioSource* AudioSource() const { return audioSource.Get(); }
  void SetAudioSource(Engine::AudioSource* source) { audioSource = source; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("clip", &ButtonSound::clip), Engine::Field("audioSource", &ButtonSound::audioSource)};
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Engine::AudioSource* Output() const;

  Engine::AudioClip clip;
  Engine::Ref<Engine::AudioSource> audioSource;
  Engine::Ref<Engine::UI::Button> button;
  bool listening = false;
};

}  // namespace Game::Common::UI
