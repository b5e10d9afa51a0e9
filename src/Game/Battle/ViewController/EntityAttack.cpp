/*
 * Times an entity's attacks and carries out the hit. TryAttack enforces the interval, stores the
 * target and starts the animation; OnAttackOccurred, called by the animation handler or directly
 * by TryAttack, then reads the stored target and branches to melee or range. A melee hit goes
 * straight to DamageController, while a range hit launches a projectile that is given both
 * attacker and target.
 */
#include "Game/Battle/ViewController/EntityAttack.h"

#include "Core/Audio/Controller/AudioController.h"
#include "Core/Logger/Log.h"
#include "Engine/Application.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Time/Time.h"
#include "Game/Battle/Controller/DamageController.h"
#include "Game/Battle/ViewController/AttackAnimationHandler.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EntityAnimatorViewController.h"
#include "Game/Battle/ViewController/EntityStatsModifier.h"
#include "Game/Battle/ViewController/ProjectileAttackAnim.h"

namespace Game::Battle::ViewController {

using ::Core::Logger::Log;
using ::Core::Logger::LogTag;

void EntityAttack::Inject(Engine::DI::Resolver& resolver) {
  damageController = resolver.TryResolve<Controller::DamageController>();
  audioController = resolver.TryResolve<::Core::Audio::Controller::AudioController>();
}

void EntityAttack::Awake() {
  entity = GetComponent<BattleEntity>();
  entityStatsModifier = GetComponent<EntityStatsModifier>();
  entityAnimatorViewController = GetComponent<EntityAnimatorViewController>();
  // The model is a child; the handler may sit anywhere below the entity.
  attackAnimationHandler = GetComponentInChildren<AttackAnimationHandler>(true);
  if (AttackAnimationHandler* handler = attackAnimationHandler.Get()) {
    handler->OnAttackOccurred.Add(this, &EntityAttack::OnAttackOccurred);
    subscribedHandler = handler;
  }
}

// The handler keeps a listener that points at this component, so it must be removed before the
// component is gone.
void EntityAttack::OnDestroy() {
  projectiles.Clear();
  if (subscribedHandler != nullptr) {
    subscribedHandler->OnAttackOccurred.Remove(this, &EntityAttack::OnAttackOccurred);
    subscribedHandler = nullptr;
  }
}

// Sound, projectile template and pivot are not part of the row and keep their authored values.
void EntityAttack::Init(const Data::BattleEntityInfo& info) {
  attackType = info.AttackType;
  damageType = info.DamageType;
  attackDistance = info.AttackRange;
  attackRate = info.AttackRate;
  attackPower = info.Attack;
  splashRadius = info.SplashRadius;
}

// The result is the number of seconds between attacks, so a larger modifier shortens it:
// attackRate 1.5 with modifier 2 gives 0.75, with modifier 0.5 it gives 3.
float EntityAttack::AttackRate() const {
  const EntityStatsModifier* modifier = entityStatsModifier.Get();
  const float rateModifier = modifier != nullptr ? modifier->AttackRateModifier() : 1.0f;
  // A zero modifier would mean never attacking again; it is read as no modifier.
  return rateModifier != 0 ? attackRate / rateModifier : attackRate;
}

// Without an entity there are no modifiers to apply, and the plain attackPower is used.
float EntityAttack::AttackDamage() const {
  const BattleEntity* self = entity.Get();
  return self != nullptr ? Controller::DamageController::ScaledAttackDamage(*self, attackPower) : attackPower;
}

void EntityAttack::TryAttack(BattleEntity* target) {
  const double now = GetTime().TimeSinceStart();
  if (now < nextAttackTime) return;
  // Must be stored before the hit, because OnAttackOccurred takes no argument and reads the target
  // from here. With a handler that happens later, when the animation event arrives.
  attackTarget = target;
  if (EntityAnimatorViewController* animator = entityAnimatorViewController.Get()) animator->Attack();
  if (attackAnimationHandler.Get() == nullptr) OnAttackOccurred();
  // The interval starts at the attempt, not at the hit, and counts even if the hit is lost.
  // AttackRate is read now, so a modifier that changes later affects only the following interval.
  nextAttackTime = now + AttackRate();
}

void EntityAttack::OnAttackOccurred() {
  BattleEntity* target = attackTarget.Get();
  // The target's object may have been destroyed between the start of the animation and its event.
  if (target == nullptr) return;
  if (attackSound && audioController != nullptr) audioController->PlaySound(attackSound);
  if (attackType == Data::BattleAttackType::Range) {
    RangeAttack(target);
  } else {
    MeleeAttack(target);
  }
}

void EntityAttack::MeleeAttack(BattleEntity* target) {
  if (damageController == nullptr) {
    Log::TraceWarning(LogTag::Battle, this, "EntityAttack has no DamageController; the hit is lost.");
    return;
  }
  // As the damage source, this component supplies damage, damage type and splash radius through
  // IAttackDamageSource.
  damageController->DealAttackDamage(*this, target);
}

void EntityAttack::RangeAttack(BattleEntity* target) {
  BattleEntity* self = entity.Get();
  if (target == nullptr || self == nullptr) return;
  if (projectileAttackAnimTemplate.empty()) {
    Log::TraceWarning(LogTag::Battle, this, "EntityAttack has no projectileAttackAnimTemplate; the throw is lost.");
    return;
  }
  const Engine::Transform* pivot = rangeAttackPivot.Get();
  const glm::vec3 launch = pivot != nullptr ? pivot->Position() : GetTransform().Position();
  // The quaternion takes w first, so this is the identity rotation.
  const glm::quat noRotation(1, 0, 0, 0);
  Engine::GameObject* made = projectiles.Take(GetApplication().Scenes(), projectileAttackAnimTemplate, launch, &noRotation);
  if (made == nullptr) return;
  ProjectileAttackAnim* projectile = made->GetComponent<ProjectileAttackAnim>();
  // Without the component nothing would move the instance towards the target, so it is destroyed
  // instead of being left at the launch point.
  if (projectile == nullptr) {
    Log::TraceWarning(LogTag::Battle, this,
                      "Projectile template '" + projectileAttackAnimTemplate + "' has no ProjectileAttackAnim.");
    Engine::Object::Destroy(made);
    return;
  }
  projectile->SetKeeper(this);
  projectile->Attack(*self, *target);
}

}  // namespace Game::Battle::ViewController
