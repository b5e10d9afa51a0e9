#pragma once
// EntityType: the unit and enemy kinds. The player's kinds are positive, the enemies'
// negative. Tables name a kind by its member name ("Spider"), which EnumEntries supplies; the
// numbers are what is stored.

#include <array>

#include "Engine/Serialization/FieldJson.h"

namespace Game::Battle::ViewController {

enum class EntityType {
  Unknown = 0,
  Slime = 1,
  Spider = 2,
  Imp = 3,
  Druid = 4,
  Assassin = 5,
  Skeleton = -1,
  Gargoyle = -2,
  Golem = -3,
  Zerg = -4,
  Healer = -5,
  Ninja = -6,
};

constexpr auto EnumEntries(EntityType) {
  return std::array{
      Engine::EnumEntry{"Unknown", EntityType::Unknown},   Engine::EnumEntry{"Slime", EntityType::Slime},
      Engine::EnumEntry{"Spider", EntityType::Spider},     Engine::EnumEntry{"Imp", EntityType::Imp},
      Engine::EnumEntry{"Druid", EntityType::Druid},       Engine::EnumEntry{"Assassin", EntityType::Assassin},
      Engine::EnumEntry{"Skeleton", EntityType::Skeleton}, Engine::EnumEntry{"Gargoyle", EntityType::Gargoyle},
      Engine::EnumEntry{"Golem", EntityType::Golem},       Engine::EnumEntry{"Zerg", EntityType::Zerg},
      Engine::EnumEntry{"Healer", EntityType::Healer},     Engine::EnumEntry{"Ninja", EntityType::Ninja},
  };
}

}  // namespace Game::Battle::ViewController
