/*
 * Flies a projectile along an arc to its target and deals the attack's damage on arrival. Attack
 * resets the object and notes both ends of the flight, FixedUpdate moves it one step at a time,
 * Land deals the damage and shows the effect, and Finish puts the object to rest or destroys it.
 * Until Attack is called, the fixed steps do nothing.
 */
#include "Game/Battle/ViewController/ProjectileAttackAnim.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "Core/Audio/Controller/AudioController.h"
#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Time/Time.h"
#include "Game/Battle/Controller/DamageController.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EntityAttack.h"

namespace Game::Battle::ViewController {

void ProjectileAttackAnim::Inject(Engine::DI::Resolver& resolver) {
  damageController = resolver.TryResolve<Controller::DamageController>();
  audioController = resolver.TryResolve<::Core::Audio::Controller::AudioController>();
}

// Notes the authored state that a flight changes, so Attack can restore it when the same object is
// thrown again. A projectile that is this object's own transform has no separate resting place to
// note.
void ProjectileAttackAnim::Awake() {
  if (const Engine::Transform* moving = projectile.Get(); moving != nullptr && moving != &GetTransform()) {
    restingProjectilePosition = moving->LocalPosition();
  }
  if (const Engine::GameObject* effect = afterHitEffect.Get()) effectActiveAtRest = effect->ActiveSelf();
}

void ProjectileAttackAnim::Attack(BattleEntity& attacker, BattleEntity& target) {
  if (Engine::Transform* moving = projectile.Get(); moving != nullptr && moving != &GetTransform()) {
    moving->SetLocalPosition(restingProjectilePosition);
  }
  if (Engine::GameObject* effect = afterHitEffect.Get()) effect->SetActive(effectActiveAtRest);
  time = 0;
  flying = true;
  damageApplied = false;
  attackerBattleEntity = &attacker;
  targetBattleEntity = &target;
  targetTransform = &target.GetTransform();
  cachedAttackerPosition = attacker.GetTransform().Position();
  cachedTargetPosition = target.GetTransform().Position();
  // Copies the attack's values at the throw, because the attacker may be gone before the
  // projectile lands.
  if (const EntityAttack* attack = attacker.Attack()) {
    thrown.Type = attack->AttackDamageType();
    thrown.Damage = attack->AttackDamage();
    thrown.Radius = attack->SplashRadius();
    if (damageController == nullptr) damageController = attack->GetDamageController();
  }
}

// The lift is height * (1 - arc * arc): 0 at t = 0, three quarters of height at t = 0.25, all of
// it at t = 0.5 and 0 again at t = 1. A direction too short to normalise gives a straight line.
glm::vec3 ProjectileAttackAnim::Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t,
                                         const glm::vec3& direction) {
  const float length = glm::length(direction);
  const glm::vec3 up = length > MinimumDirectionLength ? direction / length : glm::vec3(0.0f);
  const float arc = 2 * t - 1;
  return glm::mix(start, end, t) + up * height * (1 - arc * arc);
}

void ProjectileAttackAnim::FixedUpdate() {
  if (!flying) return;
  // Time serves directly as the fraction of the path, so distance does not change the flight time.
  // With steps of 0.25 the projectile is placed at 0, 0.25, 0.5, 0.75 and 1, and the sixth step
  // lands it.
  if (time <= 1) {
    // Follows a moving target; once it is gone, the flight ends at its last known position.
    if (const Engine::Transform* target = targetTransform.Get()) cachedTargetPosition = target->Position();
    Engine::Transform* moving = projectile.Get();
    if (moving == nullptr) moving = &GetTransform();
    moving->SetPosition(Parabola(cachedAttackerPosition, cachedTargetPosition, FlightHeight, time, glm::vec3(0, 1, 0)));
    time += GetTime().FixedDeltaTime();
    return;
  }
  Land();
}

void ProjectileAttackAnim::Land() {
  // Cleared first, so later steps do not land again while the effect plays.
  flying = false;
  if (!damageApplied) {
    BattleEntity* target = targetBattleEntity.Get();
    // A target gone by now is reported by the damage rules, like any hit on nothing.
    if (damageController != nullptr) {
      const BattleEntity* attacker = attackerBattleEntity.Get();
      const EntityAttack* attack = attacker != nullptr ? attacker->Attack() : nullptr;
      if (attack != nullptr) {
        damageController->DealAttackDamage(*attack, target);
      } else {
        damageController->DealAttackDamage(thrown, target);
      }
    }
    damageApplied = true;
    if (projectileHitSound && audioController != nullptr) audioController->PlaySound(projectileHitSound);
  }
  Engine::GameObject* effect = afterHitEffect.Get();
  if (effect == nullptr) {
    Finish();
    return;
  }
  effect->SetActive(true);
  // A kept copy waits and then goes through Finish, which checks the keeper again because it may
  // have gone during the effect.
  if (keeper.IsAlive()) {
    GetApplication().Routines().Invoke(this, afterHitLifetime, [this] { Finish(); });
  } else {
    Engine::Object::Destroy(&GetGameObject(), afterHitLifetime);
  }
}

void ProjectileAttackAnim::Finish() {
  if (keeper.IsAlive()) {
    GetGameObject().SetActive(false);
  } else {
    Engine::Object::Destroy(&GetGameObject());
  }
}

}  // namespace Game::Battle::ViewController
