/*
 * Spends an entity's ability on a target found at the moment of use. Init copies the numbers,
 * Awake caches the entity, and the state machine then calls TryUseAbility, which checks the
 * cooldown and hands over to one handler per ability type. A handler finds its target through
 * BattleEntityController, plays its effect and answers whether the ability was spent; only a true
 * answer starts the cooldown.
 */
#include "Game/Battle/ViewController/EntityAbility.h"

#include <glm/geometric.hpp>

#include "Engine/Application.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Time/Time.h"
#include "Game/Battle/Controller/BattleEntityController.h"
#include "Game/Battle/Controller/DamageController.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EntityBaseStateMachine.h"
#include "Game/Battle/ViewController/SpellEffect.h"

namespace Game::Battle::ViewController {

// Either service may stay null. Without battleEntityController no handler finds a target; without
// damageController the explosion and the heal still show their effect and start the cooldown, but
// deal or heal nothing.
void EntityAbility::Inject(Engine::DI::Resolver& resolver) {
  damageController = resolver.TryResolve<Controller::DamageController>();
  battleEntityController = resolver.TryResolve<Controller::BattleEntityController>();
}

void EntityAbility::Awake() { entity = GetComponent<BattleEntity>(); }

void EntityAbility::OnDestroy() { effects.Clear(); }

// The effect names stay as authored. nextAbilityUsageTime is not touched either; it begins at 0,
// so the first use has no cooldown to wait for.
void EntityAbility::Init(const Data::BattleEntityInfo& info) {
  abilityType = info.AbilityType;
  abilityPower = info.AbilityPower;
  abilityCooldown = info.AbilityCooldown;
  abilityRadius = info.AbilityRadius;
  abilityCastRange = info.AbilityCastRange;
}

void EntityAbility::TryUseAbility() {
  if (abilityType == Data::BattleAbilityType::None) return;
  const double now = GetTime().TimeSinceStart();
  if (now < nextAbilityUsageTime) return;
  bool used = false;
  switch (abilityType) {
    case Data::BattleAbilityType::Explode:
      used = TryUseExplodeAbility();
      break;
    case Data::BattleAbilityType::Heal:
      used = TryUseHealAbility();
      break;
    case Data::BattleAbilityType::Backstab:
      used = TryUseBackstabAbility();
      break;
    default:
      break;
  }
  // With now at 10 and a cooldown of 3, the next use is possible from 13.
  if (used) nextAbilityUsageTime = now + abilityCooldown;
}

bool EntityAbility::TryUseExplodeAbility() {
  BattleEntity* self = entity.Get();
  const EntityBaseStateMachine* machine = self != nullptr ? self->StateMachine() : nullptr;
  if (machine == nullptr || battleEntityController == nullptr) return false;
  float distance = 0;
  BattleEntity* target = battleEntityController->FindTarget(*self, machine->EntityEnemiesTargetType(), false, distance);
  // A target exactly at the cast range still counts.
  if (target == nullptr || distance > abilityCastRange) return false;
  MakeEffect(explodeEffect, target->GetTransform().Position());
  // Passing *this lets the damage side read power and radius through IAbilityDamageSource.
  if (damageController != nullptr) damageController->DealAbilityDamage(*this, target);
  return true;
}

bool EntityAbility::TryUseHealAbility() {
  BattleEntity* self = entity.Get();
  const EntityBaseStateMachine* machine = self != nullptr ? self->StateMachine() : nullptr;
  if (machine == nullptr || battleEntityController == nullptr) return false;
  float distance = 0;
  BattleEntity* target = battleEntityController->FindTarget(*self, machine->EntityAlliesTargetType(), true, distance);
  if (target == nullptr || distance > abilityCastRange) return false;
  MakeEffect(healEffect, target->GetTransform().Position());
  if (damageController != nullptr) damageController->Heal(target, abilityPower);
  return true;
}

bool EntityAbility::TryUseBackstabAbility() {
  BattleEntity* self = entity.Get();
  EntityBaseStateMachine* machine = self != nullptr ? self->StateMachine() : nullptr;
  if (machine == nullptr || battleEntityController == nullptr) return false;
  float distance = 0;
  BattleEntity* target = battleEntityController->FindTarget(*self, machine->EntityEnemiesTargetType(), false, distance,
                                                            true, abilityCastRange);
  if (target == nullptr || distance > abilityCastRange) return false;
  // TryUseAbility runs ahead of Chase or Attack in the same Update, so they already work with the
  // new target and the distance after the jump.
  machine->ChangeTarget(target);
  Engine::Transform& own = GetTransform();
  const glm::vec3 from = own.Position();
  const glm::vec3 victim = target->GetTransform().Position();
  const glm::vec3 offset = victim - from;
  const float length = glm::length(offset);
  // Dividing by a length near zero would give a useless direction, so it becomes zero and the
  // landing takes the victim's own x and z. Otherwise, from (0, 0, 0) to a victim at (3, 0, 4),
  // length is 5, direction (0.6, 0, 0.8) and landing (3.6, 0, 4.8).
  const glm::vec3 direction = length < MinimumJumpDistance ? glm::vec3(0.0f) : offset / length;
  MakeEffect(backstabEffect, from);
  const glm::vec3 landing(victim.x + direction.x, from.y, victim.z + direction.z);
  own.SetPosition(landing);
  MakeEffect(backstabEffect, landing);
  // Facing -direction, back towards the victim; with no direction the facing stays.
  if (length >= MinimumJumpDistance) own.LookAt(landing - direction);
  return true;
}

// Failing to make an effect is not reported back, so the ability still counts as used.
void EntityAbility::MakeEffect(const std::string& templateName, const glm::vec3& position) {
  if (templateName.empty()) return;
  Engine::GameObject* made = effects.Take(GetApplication().Scenes(), templateName, position, nullptr);
  if (made == nullptr) return;
  if (SpellEffect* effect = made->GetComponent<SpellEffect>()) {
    effect->SetKeeper(this);
    effect->MakeSpellEffect(position);
  } else {
    made->GetTransform().SetPosition(position);
  }
}

}  // namespace Game::Battle::ViewController
