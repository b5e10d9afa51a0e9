#pragma once
// ProjectileAttackAnim: a thrown projectile. It flies for one second whatever the distance,
// on a parabola 2 units high at its middle, from where the attacker stood at the throw to
// where the target is now (its last position once it is gone), and hits once on landing with
// the attacker's attack values of that moment (those of the throw when the attacker is gone).
//
// 1. Inject: DamageController, AudioController.
// 2. Attack(attacker, target): time 0; both positions cached.
// 3. Each physics step while time <= 1: projectile placed on the arc, time += the step.
// 4. The first step past 1: the damage (once), the hit sound, the after-hit effect shown,
//    and the object destroyed after afterHitLifetime seconds (at once without an effect).
//
// projectile is the moving visual (the own transform when not set).
//
// A copy with a keeper (the thrower's InstancePool) is deactivated where it would be destroyed,
// while the keeper lives, and thrown again later: Attack puts the moving visual and the
// after-hit effect back as they were when the copy woke, so each throw starts like a new copy.

#include <glm/vec3.hpp>
#include <tuple>

#include "Engine/Audio/AudioClip.h"
#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Object/Transform.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Battle/Controller/IDamageSource.h"

namespace Core::Audio::Controller {
class AudioController;
}

namespace Game::Battle::Controller {
class DamageController;
}

namespace Game::Battle::ViewController {

class BattleEntity;

class ProjectileAttackAnim : public Engine::Component {
 public:
  static constexpr float FlightHeight = 2;
  static constexpr float MinimumDirectionLength = 1e-5f;

  void Inject(Engine::DI::Resolver& resolver);
  // Without a scope (tests, tools).
  void SetDamageController(Controller::DamageController* controller) { damageController = controller; }

  void Attack(BattleEntity& attacker, BattleEntity& target);
  void SetKeeper(Engine::Object* owner) { keeper = owner; }

  // lerp(start, end, t) + normalised direction x height x (1 - (2t - 1)^2): highest at t = 0.5.
  static glm::vec3 Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t,
                            const glm::vec3& direction);

  float Time() const { return time; }
  bool DamageApplied() const { return damageApplied; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("projectile", &ProjectileAttackAnim::projectile),
                      Engine::Field("afterHitEffect", &ProjectileAttackAnim::afterHitEffect),
                      Engine::Field("afterHitLifetime", &ProjectileAttackAnim::afterHitLifetime),
                      Engine::Field("projectileHitSound", &ProjectileAttackAnim::projectileHitSound)};
  }

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  // The attack values of the throw, for a landing after the attacker is gone.
  struct ThrowSnapshot final : Controller::IAttackDamageSource {
    Data::DamageType Type = Data::DamageType::Unknown;
    float Damage = 0;
    float Radius = 0;
    Data::DamageType AttackDamageType() const override { return Type; }
    float AttackDamage() const override { return Damage; }
    float SplashRadius() const override { return Radius; }
  };

  void Land();
  // Done: back at rest for the keeper, or destroyed.
  void Finish();

  Engine::Ref<Engine::Transform> projectile;
  Engine::Ref<Engine::GameObject> afterHitEffect;
  float afterHitLifetime = 0;
  Engine::AudioClip projectileHitSound;

  Controller::DamageController* damageController = nullptr;
  ::Core::Audio::Controller::AudioController* audioController = nullptr;
  float time = 0;
  bool flying = false;
  Engine::Ref<BattleEntity> attackerBattleEntity;
  Engine::Ref<BattleEntity> targetBattleEntity;
  Engine::Ref<Engine::Transform> targetTransform;
  glm::vec3 cachedAttackerPosition{0.0f};
  glm::vec3 cachedTargetPosition{0.0f};
  ThrowSnapshot thrown;
  bool damageApplied = false;
  Engine::Ref<Engine::Object> keeper;
  glm::vec3 restingProjectilePosition{0.0f};
  bool effectActiveAtRest = false;
};

}  // namespace Game::Battle::ViewController
