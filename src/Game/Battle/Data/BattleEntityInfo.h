#pragma once
// BattleEntityInfo: one row of the entity table, what one unit or enemy kind is at one level.
// Every number falls back to 0 and every enumeration to its zero member when its cell is
// missing or does not read; the spawn writes these into the entity's parts.

#include <vector>

#include "Game/Battle/Data/BattleAbilityType.h"
#include "Game/Battle/Data/BattleAttackType.h"
#include "Game/Battle/Data/BattleEntityDescriptor.h"
#include "Game/Battle/Data/DamageType.h"
#include "Game/Economy/Data/KeyValueItem.h"

namespace Game::Battle::Data {

struct BattleEntityInfo final {
  BattleEntityDescriptor Id;
  // Paid when an enemy of this row dies.
  std::vector<Economy::Data::KeyValueItem> Reward;
  float Speed = 0;
  float HP = 0;
  float Attack = 0;
  // Seconds between two attacks before the statistic modifiers.
  float AttackRate = 0;
  BattleAttackType AttackType = BattleAttackType::Melee;
  BattleAbilityType AbilityType = BattleAbilityType::None;
  float AttackRange = 0;
  // 0 hits the target alone.
  float SplashRadius = 0;
  // Qualified: the member takes the type's name.
  Data::DamageType DamageType = Data::DamageType::Unknown;
  // Fractions of the damage absorbed.
  float PhysicalResist = 0;
  float MagicResist = 0;
  float AbilityPower = 0;
  float AbilityCooldown = 0;
  float AbilityRadius = 0;
  float AbilityCastRange = 0;
};

}  // namespace Game::Battle::Data
