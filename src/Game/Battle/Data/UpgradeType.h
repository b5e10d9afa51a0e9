#pragma once
// UpgradeType: the paid upgrade tracks. The numbers are the keys of BattleSlot::EntityUpgrades
// in save files, so they never change.

#include <array>

#include "Engine/Serialization/FieldJson.h"

namespace Game::Battle::Data {

enum class UpgradeType {
  Worker = 0,
  Attack = 1,
  AttackRate = 2,
  HitPoints = 3,
  MergeLimit = 4,
};

constexpr auto EnumEntries(UpgradeType) {
  return std::array{Engine::EnumEntry{"Worker", UpgradeType::Worker}, Engine::EnumEntry{"Attack", UpgradeType::Attack},
                    Engine::EnumEntry{"AttackRate", UpgradeType::AttackRate},
                    Engine::EnumEntry{"HitPoints", UpgradeType::HitPoints},
                    Engine::EnumEntry{"MergeLimit", UpgradeType::MergeLimit}};
}

}  // namespace Game::Battle::Data
