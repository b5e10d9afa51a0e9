#pragma once
// SpellEffect: the short-lived visual of an ability (explosion, heal, backstab). Made from its
// template, MakeSpellEffect plays its sound, moves it to the target position and destroys it
// after effectLifetime seconds.

#include <glm/vec3.hpp>
#include <tuple>

#include "Engine/Audio/AudioClip.h"
#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Reflection/Fields.h"

namespace Core::Audio::Controller {
class AudioController;
}

namespace Game::Battle::ViewController {

class SpellEffect : public Engine::Component {
 public:
  void Inject(Engine::DI::Resolver& resolver);

  void MakeSpellEffect(const glm::vec3& target);

  float EffectLifetime() const { return effectLifetime; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("effectLifetime", &SpellEffect::effectLifetime),
                      Engine::Field("effectSound", &SpellEffect::effectSound)};
  }

 private:
  float effectLifetime = 1;
  Engine::AudioClip effectSound;
  ::Core::Audio::Controller::AudioController* audioController = nullptr;
};

}  // namespace Game::Battle::ViewController
