#pragma once
// SpellEffect: the short-lived visual of an ability (explosion, heal, backstab). Made from its
// template, MakeSpellEffect plays its sound, moves it to the target position and destroys it
// after effectLifetime seconds. A copy with a keeper (the caster's InstancePool) is deactivated
// then instead, while the keeper lives, and made again later.

#include <glm/vec3.hpp>
#include <tuple>

#include "Engine/Audio/AudioClip.h"
#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"

namespace Core::Audio::Controller {
class AudioController;
}

namespace Game::Battle::ViewController {

class SpellEffect : public Engine::Component {
 public:
  void Inject(Engine::DI::Resolver& resolver);

  void MakeSpellEffect(const glm::vec3& target);
  void SetKeeper(Engine::Object* owner) { keeper = owner; }

  float EffectLifetime() const { return effectLifetime; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("effectLifetime", &SpellEffect::effectLifetime),
                      Engine::Field("effectSound", &SpellEffect::effectSound)};
  }

 private:
  void Finish();

  float effectLifetime = 1;
  Engine::AudioClip effectSound;
  ::Core::Audio::Controller::AudioController* audioController = nullptr;
  Engine::Ref<Engine::Object> keeper;
};

}  // namespace Game::Battle::ViewController
