/*
 * Every attack and ability blast ends in DealDamage, called once per entity hit: CollectTargets
 * picks the entities, GetDamage shrinks the raw number by each one's own defence, and the result
 * goes to the event and then to EntityHitPoints. Heal takes the same last two steps with no
 * defence involved. The event is raised before the hit points change, so a listener that reads
 * them during the call still finds the old value. The only state carried from one splash to the
 * next is the list kept in splashScratch.
 */
#include "Game/Battle/Controller/DamageController.h"

#include <algorithm>
#include <utility>

#include "Core/Logger/Log.h"
#include "Engine/Object/Transform.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EntityBuff.h"
#include "Game/Battle/ViewController/EntityDefence.h"
#include "Game/Battle/ViewController/EntityHitPoints.h"
#include "Game/Battle/ViewController/EntityStatsModifier.h"

namespace Game::Battle::Controller {

using ::Core::Logger::Log;
using ::Core::Logger::LogTag;
using ViewController::BattleEntity;
using ViewController::EntityDefence;
using ViewController::EntityHitPoints;

namespace DamageRules {

// Keeps 1 - resist between 0 and 1, so a resistance can neither turn damage into healing nor add
// to it: 1.2 leaves a factor of 0, -0.5 a factor of 1.
float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// A destroyed entity still answers until the end of its frame; it takes no more hits.
EntityHitPoints* HitPointsOf(BattleEntity* target) {
  // Null stands for three cases at once: no target, a destroyed one, or one without hit points.
  // Callers treat them alike, with a warning and no change.
  if (target == nullptr || target->IsDestroyed()) return nullptr;
  return target->GetComponent<EntityHitPoints>();
}

}  // namespace DamageRules

DamageController::DamageController(Engine::DI::Resolver& resolver)
    : battleEntityController(resolver.TryResolve<IBattleEntityRegistry>()) {}

void DamageController::DealAttackDamage(const IAttackDamageSource& attacker, BattleEntity* target) {
  // A single-target hit (most of a battle's hits) needs no list.
  if (!(attacker.SplashRadius() > 0) || battleEntityController == nullptr || target == nullptr) {
    // Gives the same result as DealSplash would here, without touching the kept list. The negated
    // comparison also sends a NaN radius this way.
    DealDamage(target, attacker.AttackDamageType(), attacker.AttackDamage());
    return;
  }
  DealSplash(target, attacker.SplashRadius(), attacker.AttackDamageType(), attacker.AttackDamage());
}

// The damage type is fixed, so only MagicResist reduces an ability, and its power is used as
// given. A radius of 0 or less still works, since CollectTargets then yields the target alone.
void DamageController::DealAbilityDamage(const IAbilityDamageSource& attacker, BattleEntity* target) {
  DealSplash(target, attacker.AbilityRadius(), Data::DamageType::MagicNormal, attacker.AbilityPower());
}

void DamageController::DealSplash(BattleEntity* target, float aoeRadius, Data::DamageType damageType,
                                  float rawDamage) {
  // The move leaves the member empty, so a splash started by a listener inside the loop fills a
  // different vector and cannot disturb the one being iterated.
  std::vector<BattleEntity*> hits = std::move(splashScratch);
  CollectTargets(target, aoeRadius, hits);
  // The list is complete before the first hit. An entity destroyed by an earlier hit stays in it,
  // and DealDamage turns it away through HitPointsOf.
  for (BattleEntity* hit : hits) DealDamage(hit, damageType, rawDamage);
  hits.clear();
  // clear keeps the capacity, so handing the vector back saves the next splash an allocation.
  // Whatever a nested splash left in the member is replaced.
  splashScratch = std::move(hits);
}

void DamageController::Heal(BattleEntity* target, float healPower) {
  EntityHitPoints* hitPoints = DamageRules::HitPointsOf(target);
  if (hitPoints == nullptr) {
    Log::TraceWarning(LogTag::Battle, "Try heal but target is null.");
    return;
  }
  OnUnitHitPointsChangedEvent.Invoke(target, static_cast<int>(healPower));
  hitPoints->Heal(healPower);
}

void DamageController::DealDamage(BattleEntity* target, Data::DamageType damageType, float rawDamage) {
  EntityHitPoints* hitPoints = DamageRules::HitPointsOf(target);
  if (hitPoints == nullptr) {
    Log::TraceWarning(LogTag::Battle, "Try dealing damage but target is null.");
    return;
  }
  // Example: 15 raw MagicNormal against a MagicResist of 0.25 gives 11.25; the event carries -11
  // while the hit points lose the full 11.25. A target without EntityDefence passes null, which
  // counts as no resistance.
  const float damage = GetDamage(target->GetComponent<EntityDefence>(), damageType, rawDamage);
  OnUnitHitPointsChangedEvent.Invoke(target, static_cast<int>(-damage));
  hitPoints->Damage(damage);
}

// Returns a fresh list and leaves splashScratch alone, so it can be called while a splash is being
// dealt.
std::vector<BattleEntity*> DamageController::FindTargets(BattleEntity* target, float aoeRadius) {
  std::vector<BattleEntity*> found;
  CollectTargets(target, aoeRadius, found);
  return found;
}

void DamageController::CollectTargets(BattleEntity* target, float aoeRadius, std::vector<BattleEntity*>& into) {
  if (target != nullptr && aoeRadius > 0 && battleEntityController != nullptr) {
    // The registry clears the list itself, so old entries need no clearing on this branch. The
    // target is not added separately: it is hit only if the registry reports it.
    battleEntityController->CollectAoeTargets(*target, target->GetTransform().Position(), aoeRadius, into);
    return;
  }
  // No splash: the target alone (a missing one too, which DealDamage reports).
  into.clear();
  into.push_back(target);
}

float DamageController::GetPhysicalLethalDamage(const EntityDefence* defence, float rawDamage) {
  const float resist = defence != nullptr ? defence->PhysicalResist : 0.0f;
  // Resistance acts as a switch here, not as a scale: 20 raw becomes 30 at a resistance of 0, but
  // stays 20 at 0.1 and at 0.9 alike.
  return resist <= 0 ? rawDamage * PhysicalLethalDamageMultiplier : rawDamage;
}

float DamageController::GetPhysicalNormalDamage(const EntityDefence* defence, float rawDamage) {
  const float resist = defence != nullptr ? defence->PhysicalResist : 0.0f;
  return rawDamage * (1 - DamageRules::Clamp01(resist));
}

float DamageController::GetMagicNormalDamage(const EntityDefence* defence, float rawDamage) {
  const float resist = defence != nullptr ? defence->MagicResist : 0.0f;
  return rawDamage * (1 - DamageRules::Clamp01(resist));
}

float DamageController::GetDamage(const EntityDefence* defence, Data::DamageType damageType, float rawDamage) {
  switch (damageType) {
    case Data::DamageType::MagicNormal:
      return GetMagicNormalDamage(defence, rawDamage);
    case Data::DamageType::PhysicalPiercing:
      return rawDamage;
    case Data::DamageType::PhysicalLethal:
      return GetPhysicalLethalDamage(defence, rawDamage);
    // Also catches a damage type added to the enum without a case of its own, which then counts as
    // ordinary physical damage.
    default:
      return GetPhysicalNormalDamage(defence, rawDamage);
  }
}

float DamageController::ScaledAttackDamage(const BattleEntity& attacker, float attackPower) {
  const ViewController::EntityStatsModifier* modifier = attacker.StatsModifier();
  // The component search is the fallback for an entity whose StatsModifier() gives null; with
  // neither, the factor is a neutral 1. Example: power 10 with modifier 1.2 and buff multiplier
  // 1.5 gives 18.
  if (modifier == nullptr) modifier = attacker.GetComponent<ViewController::EntityStatsModifier>();
  const float attackModifier = modifier != nullptr ? modifier->AttackModifier() : 1.0f;
  return attackPower * attackModifier *
         ViewController::EntityBuff::GetMultiplayer(Data::EntityBuffType::Attack,
                                                     attacker.GetComponent<ViewController::EntityBuff>());
}

}  // namespace Game::Battle::Controller
