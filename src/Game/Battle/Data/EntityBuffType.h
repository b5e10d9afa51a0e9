#pragma once
// EntityBuffType: what a unit's random buff raises. The buff table names it by member name, with
// the letter case significant; the numbers are what is stored.

#include <array>

#include "Engine/Serialization/FieldJson.h"

namespace Game::Battle::Data {

enum class EntityBuffType {
  None = 0,
  Attack = 1,
  HitPoints = 2,
};

constexpr auto EnumEntries(EntityBuffType) {
  return std::array{Engine::EnumEntry{"None", EntityBuffType::None},
                    Engine::EnumEntry{"Attack", EntityBuffType::Attack},
                    Engine::EnumEntry{"HitPoints", EntityBuffType::HitPoints}};
}

}  // namespace Game::Battle::Data
