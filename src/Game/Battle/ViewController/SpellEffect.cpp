/*
 * Shows a spell's visual for a limited time: the sound and position come at once, and the end is
 * scheduled for effectLifetime seconds later.
 */
#include "Game/Battle/ViewController/SpellEffect.h"

#include "Core/Audio/Controller/AudioController.h"
#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"

namespace Game::Battle::ViewController {

void SpellEffect::Inject(Engine::DI::Resolver& resolver) {
  audioController = resolver.TryResolve<::Core::Audio::Controller::AudioController>();
}

void SpellEffect::MakeSpellEffect(const glm::vec3& target) {
  if (effectSound && audioController != nullptr) audioController->PlaySound(effectSound);
  if (keeper.IsAlive()) {
    GetApplication().Routines().Invoke(this, effectLifetime, [this] { Finish(); });
  } else {
    Engine::Object::Destroy(&GetGameObject(), effectLifetime);
  }
  GetTransform().SetPosition(target);
}

void SpellEffect::Finish() {
  // Asked again here because the keeper may have gone during the wait; the copy is then destroyed
  // instead of being left inactive.
  if (keeper.IsAlive()) {
    GetGameObject().SetActive(false);
  } else {
    Engine::Object::Destroy(&GetGameObject());
  }
}

}  // namespace Game::Battle::ViewController
