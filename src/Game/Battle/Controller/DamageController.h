#pragma once
// DamageController: turns attacks, ability blasts and heals into hit-point changes, and
// announces every change (signed, truncated towards zero) for the battle HUD.
//
// Damage by type, where a resistance below 0 counts as 0 and one above 1 as immunity:
//   MagicNormal        raw x (1 - MagicResist)
//   PhysicalPiercing   raw, resistance ignored
//   PhysicalLethal     raw x 1.5 against no physical resistance (0 or below), otherwise raw
//   anything else      raw x (1 - PhysicalResist)
// The lethal rule reads a negative resistance as none, as everywhere else, so such a target
// takes the x1.5 too.
//
// Splashes reach the target's side through the location's IBattleEntityRegistry; without one a
// splash hits its target alone.

#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/DI/Resolver.h"
#include "Game/Battle/Controller/IBattleEntityRegistry.h"
#include "Game/Battle/Controller/IDamageSource.h"
#include "Game/Battle/Data/DamageType.h"

namespace Game::Battle::ViewController {
class BattleEntity;
class EntityDefence;
}  // namespace Game::Battle::ViewController

namespace Game::Battle::Controller {

class DamageController final {
 public:
  static constexpr float PhysicalLethalDamageMultiplier = 1.5f;

  explicit DamageController(Engine::DI::Resolver& resolver);
  explicit DamageController(IBattleEntityRegistry* registry) : battleEntityController(registry) {}

  // Every damage (negative) or heal (positive) applied, truncated towards zero.
  Engine::Event<ViewController::BattleEntity*, int> OnUnitHitPointsChangedEvent;

  void DealAttackDamage(const IAttackDamageSource& attacker, ViewController::BattleEntity* target);
  void DealAbilityDamage(const IAbilityDamageSource& attacker, ViewController::BattleEntity* target);
  void Heal(ViewController::BattleEntity* target, float healPower);
  void DealDamage(ViewController::BattleEntity* target, Data::DamageType damageType, float rawDamage);
  std::vector<ViewController::BattleEntity*> FindTargets(ViewController::BattleEntity* target, float aoeRadius);
  // The same into into (cleared first).
  void CollectTargets(ViewController::BattleEntity* target, float aoeRadius,
                      std::vector<ViewController::BattleEntity*>& into);

  // Hit-point loss of rawDamage of each kind against defence (none: no resistance).
  static float GetPhysicalLethalDamage(const ViewController::EntityDefence* defence, float rawDamage);
  static float GetPhysicalNormalDamage(const ViewController::EntityDefence* defence, float rawDamage);
  static float GetMagicNormalDamage(const ViewController::EntityDefence* defence, float rawDamage);
  static float GetDamage(const ViewController::EntityDefence* defence, Data::DamageType damageType, float rawDamage);
  // An attacker's damage before resistances: attackPower x attack modifier x attack buff.
  static float ScaledAttackDamage(const ViewController::BattleEntity& attacker, float attackPower);

 private:
  // Deals rawDamage of damageType to everything CollectTargets finds, through the kept list.
  void DealSplash(ViewController::BattleEntity* target, float aoeRadius, Data::DamageType damageType, float rawDamage);

  IBattleEntityRegistry* battleEntityController = nullptr;
  // The splash lists' room, kept between hits; a hit that lands while another is being dealt
  // (a listener's doing) takes a list of its own.
  std::vector<ViewController::BattleEntity*> splashScratch;
};

}  // namespace Game::Battle::Controller
