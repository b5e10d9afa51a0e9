#pragma once
// BattleAttackType: how an entity delivers its attack: a hit in reach, or a thrown projectile.
// Tables name it by member name; the numbers are what is stored.

#include <array>

#include "Engine/Serialization/FieldJson.h"

namespace Game::Battle::Data {

enum class BattleAttackType {
  Melee = 0,
  Range = 1,
};

constexpr auto EnumEntries(BattleAttackType) {
  return std::array{Engine::EnumEntry{"Melee", BattleAttackType::Melee},
                    Engine::EnumEntry{"Range", BattleAttackType::Range}};
}

}  // namespace Game::Battle::Data
