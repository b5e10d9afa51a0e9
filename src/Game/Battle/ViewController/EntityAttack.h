#pragma once
// EntityAttack: an entity's attack, a melee hit or a thrown projectile. The table row of the
// entity overwrites the authored numbers at spawn.
//
// 1. Inject: DamageController and AudioController.
// 2. Awake: finds the entity, its statistic modifier and animator adapter, and an
//    AttackAnimationHandler among the children; with a handler the hit lands on the attack
//    animation's event, without one in the same frame as TryAttack.
// 3. TryAttack(target), not before the clock reaches nextAttackTime: remembers the target,
//    sets the animator's "Attack" trigger, hits now when there is no handler, and sets
//    nextAttackTime = now + AttackRate.
// 4. The hit: nothing when the target is gone; the attack sound plays; melee deals the damage
//    through DamageController, range throws a copy of projectileAttackAnimTemplate from
//    rangeAttackPivot (or the own position).
//
// AttackRate = attackRate / attack-rate modifier (a modifier of 2 attacks twice as often).
// AttackDamage = attackPower x attack modifier x attack buff multiplier, read live.

#include <string>
#include <tuple>

#include "Engine/Audio/AudioClip.h"
#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Object/Transform.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Battle/Controller/IDamageSource.h"
#include "Game/Battle/Data/BattleAttackType.h"
#include "Game/Battle/Data/BattleEntityInfo.h"
#include "Game/Battle/Data/DamageType.h"
#include "Game/Battle/ViewController/InstancePool.h"

namespace Core::Audio::Controller {
class AudioController;
}

namespace Game::Battle::Controller {
class DamageController;
}

namespace Game::Battle::ViewController {

class AttackAnimationHandler;
class BattleEntity;
class EntityAnimatorViewController;
class EntityStatsModifier;

class EntityAttack : public Engine::Component, public Controller::IAttackDamageSource {
 public:
  static constexpr float ChaseDistanceFactor = 0.8f;

  void Inject(Engine::DI::Resolver& resolver);
  // Without a scope (tests, tools).
  void SetDamageController(Controller::DamageController* controller) { damageController = controller; }
  Controller::DamageController* GetDamageController() const { return damageController; }

  void Init(const Data::BattleEntityInfo& info);
  void TryAttack(BattleEntity* target);
  void OnAttackOccurred();
  void MeleeAttack(BattleEntity* target);
  void RangeAttack(BattleEntity* target);

  Data::BattleAttackType AttackType() const { return attackType; }
  Data::DamageType DamageType() const { return damageType; }
  float AttackDistance() const { return attackDistance; }
  float ChaseDistance() const { return attackDistance * ChaseDistanceFactor; }
  float SplashRadius() const override { return splashRadius; }
  float AttackRate() const;
  float AttackDamage() const override;
  Data::DamageType AttackDamageType() const override { return damageType; }
  double NextAttackTime() const { return nextAttackTime; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("attackType", &EntityAttack::attackType),
                      Engine::Field("attackDistance", &EntityAttack::attackDistance),
                      Engine::Field("attackRate", &EntityAttack::attackRate),
                      Engine::Field("attackPower", &EntityAttack::attackPower),
                      Engine::Field("splashRadius", &EntityAttack::splashRadius),
                      Engine::Field("damageType", &EntityAttack::damageType),
                      Engine::Field("attackSound", &EntityAttack::attackSound),
                      Engine::Field("projectileAttackAnimTemplate", &EntityAttack::projectileAttackAnimTemplate),
                      Engine::Field("rangeAttackPivot", &EntityAttack::rangeAttackPivot)};
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Data::BattleAttackType attackType = Data::BattleAttackType::Melee;
  float attackDistance = 1;
  float attackRate = 0.15f;
  float attackPower = 1;
  float splashRadius = 1;
  Data::DamageType damageType = Data::DamageType::Unknown;
  Engine::AudioClip attackSound;
  std::string projectileAttackAnimTemplate;
  Engine::Ref<Engine::Transform> rangeAttackPivot;

  Controller::DamageController* damageController = nullptr;
  ::Core::Audio::Controller::AudioController* audioController = nullptr;
  Engine::Ref<BattleEntity> entity;
  Engine::Ref<EntityStatsModifier> entityStatsModifier;
  Engine::Ref<EntityAnimatorViewController> entityAnimatorViewController;
  Engine::Ref<AttackAnimationHandler> attackAnimationHandler;
  // Held as subscribed, so the listener can go while the scene unloads.
  AttackAnimationHandler* subscribedHandler = nullptr;
  Engine::Ref<BattleEntity> attackTarget;
  double nextAttackTime = 0;
  InstancePool projectiles;
};

}  // namespace Game::Battle::ViewController
