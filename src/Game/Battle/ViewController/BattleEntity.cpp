/*
 * Collects the parts found on the entity's own object, so that other code reaches them through one
 * component. Init fills the references and connects the hit points to the state machine and the
 * animator through callbacks. Buff differs from the other accessors: it can search again after
 * Init, and remembers a failed search so that repeated calls stay cheap.
 */
#include "Game/Battle/ViewController/BattleEntity.h"

#include "Game/Battle/ViewController/EntityAbility.h"
#include "Game/Battle/ViewController/EntityAnimatorViewController.h"
#include "Game/Battle/ViewController/EntityAttack.h"
#include "Game/Battle/ViewController/EntityBaseStateMachine.h"
#include "Game/Battle/ViewController/EntityBuff.h"
#include "Game/Battle/ViewController/EntityDefence.h"
#include "Game/Battle/ViewController/EntityHitPoints.h"
#include "Game/Battle/ViewController/EntityMovement.h"
#include "Game/Battle/ViewController/EntityStatsModifier.h"

namespace Game::Battle::ViewController {

void BattleEntity::Init(EntityType entityType, int entityLevel) {
  type = entityType;
  level = entityLevel;
  attack = GetComponent<EntityAttack>();
  defence = GetComponent<EntityDefence>();
  hitPoints = GetComponent<EntityHitPoints>();
  buff = GetComponent<EntityBuff>();
  ability = GetComponent<EntityAbility>();
  movement = GetComponent<EntityMovement>();
  statsModifier = GetComponent<EntityStatsModifier>();
  stateMachine = GetComponent<EntityBaseStateMachine>();
  animatorViewController = GetComponent<EntityAnimatorViewController>();
  // The callbacks are installed during the first Init only; they read the Refs when called, so
  // parts found by a later Init are picked up without installing them again.
  if (EntityHitPoints* health = hitPoints.Get(); health != nullptr && !initialised) {
    // Only the parts this entity has answer for it; without them the hit points keep their
    // own defaults (never in battle, no death animation). Read through this entity's Refs, so
    // a part removed later reads as absent.
    if (stateMachine.Get() != nullptr) {
      health->SetInBattleQuery([this] {
        const EntityBaseStateMachine* machine = stateMachine.Get();
        return machine != nullptr && machine->EntityInBattle;
      });
    }
    if (animatorViewController.Get() != nullptr) {
      health->SetDeathAnimation([this](float duration) {
        EntityAnimatorViewController* animator = animatorViewController.Get();
        return animator != nullptr && animator->TryDead(duration);
      });
    }
  }
  initialised = true;
}

EntityBuff* BattleEntity::Buff() const {
  if (EntityBuff* found = buff.Get()) return found;
  if (!initialised) return nullptr;
  const std::uint64_t made = EntityBuff::MadeCount();
  // If a search failed at a count of 7, calls return null at once until the count changes, and
  // then one new search runs.
  if (buffMissedAt == made) return nullptr;
  buff = GetComponent<EntityBuff>();
  EntityBuff* found = buff.Get();
  // A success clears the mark, so if the buff is later removed the next call searches straight
  // away.
  buffMissedAt = found == nullptr ? made : NotMissed;
  return found;
}

}  // namespace Game::Battle::ViewController
