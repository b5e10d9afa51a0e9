#pragma once
// BattleAbilityType: the special ability an entity uses beside its attack. Tables name it by
// member name; the numbers are what is stored.

#include <array>

#include "Engine/Serialization/FieldJson.h"

namespace Game::Battle::Data {

enum class BattleAbilityType {
  None = 0,
  Explode = 1,
  Heal = 2,
  Backstab = 3,
};

constexpr auto EnumEntries(BattleAbilityType) {
  return std::array{
      Engine::EnumEntry{"None", BattleAbilityType::None}, Engine::EnumEntry{"Explode", BattleAbilityType::Explode},
      Engine::EnumEntry{"Heal", BattleAbilityType::Heal}, Engine::EnumEntry{"Backstab", BattleAbilityType::Backstab}};
}

}  // namespace Game::Battle::Data
