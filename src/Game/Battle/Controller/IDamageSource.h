#pragma once
// What a hit takes from its attacker: the attack (melee or projectile) and the explode
// ability each answer their own numbers. The entity's attack and ability parts implement
// them; DamageController::ScaledAttackDamage gives the attack's scaled damage.

#include "Game/Battle/Data/DamageType.h"

namespace Game::Battle::Controller {

class IAttackDamageSource {
 public:
  virtual ~IAttackDamageSource() = default;
  virtual Data::DamageType AttackDamageType() const = 0;
  // attackPower x attack modifier x attack buff multiplier.
  virtual float AttackDamage() const = 0;
  // 0 or less: the target alone.
  virtual float SplashRadius() const = 0;
};

class IAbilityDamageSource {
 public:
  virtual ~IAbilityDamageSource() = default;
  virtual float AbilityPower() const = 0;
  virtual float AbilityRadius() const = 0;
};

}  // namespace Game::Battle::Controller
