#include "Game/Battle/ViewController/SpellEffect.h"

#include "Core/Audio/Controller/AudioController.h"

namespace Game::Battle::ViewController {

void SpellEffect::Inject(Engine::DI::Resolver& resolver) {
  audioController = resolver.TryResolve<::Core::Audio::Controller::AudioController>();
}

void SpellEffect::MakeSpellEffect(const glm::vec3& target) {
  if (effectSound && audioController != nullptr) audioController->PlaySound(effectSound);
  Engine::Object::Destroy(&GetGameObject(), effectLifetime);
  GetTransform().SetPosition(target);
}

}  // namespace Game::Battle::ViewController
