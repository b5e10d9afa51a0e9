#include "Game/Common/UI/ButtonSound.h"

#include "Core/Logger/Log.h"

namespace Game::Common::UI {

using ::Core::Logger::Log;
using ::Core::Logger::LogTag;

void ButtonSound::Awake() { button = GetComponent<Engine::UI::Button>(); }

void ButtonSound::Start() {
  if (Engine::UI::Button* control = button.Get()) {
    control->onClick.Add(this, &ButtonSound::PlaySound);
    listening = true;
  }
}

void ButtonSound::OnDestroy() {
  if (Engine::UI::Button* control = button.Get(); control != nullptr && listening) {
    control->onClick.Remove(this, &ButtonSound::PlaySound);
  }
  listening = false;
}

Engine::AudioSource* ButtonSound::Output() const {
  if (Engine::AudioSource* shared = audioSource.Get()) return shared;
  return GetComponent<Engine::AudioSource>();
}

void ButtonSound::PlaySound() {
  if (!clip) return;
  Engine::AudioSource* output = Output();
  if (output == nullptr) {
    Log::TraceWarning(LogTag::UI, this, "ButtonSound: no audio source to play \"" + clip.Name + "\"");
    return;
  }
  output->PlayOneShot(clip);
}

}  // namespace Game::Common::UI
