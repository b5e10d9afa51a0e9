#pragma once
// DamageType: how the target's resistances apply to a hit. Tables name it by member name; the
// numbers are what is stored.

#include <array>

#include "Engine/Serialization/FieldJson.h"

namespace Game::Battle::Data {

enum class DamageType {
  Unknown = 0,
  PhysicalNormal = 1,
  PhysicalLethal = 2,
  PhysicalPiercing = 3,
  MagicNormal = 4,
};

constexpr auto EnumEntries(DamageType) {
  return std::array{Engine::EnumEntry{"Unknown", DamageType::Unknown},
                    Engine::EnumEntry{"PhysicalNormal", DamageType::PhysicalNormal},
                    Engine::EnumEntry{"PhysicalLethal", DamageType::PhysicalLethal},
                    Engine::EnumEntry{"PhysicalPiercing", DamageType::PhysicalPiercing},
                    Engine::EnumEntry{"MagicNormal", DamageType::MagicNormal}};
}

}  // namespace Game::Battle::Data
