/*
 * Turns rank-up progress into rank changes and raises the level of upgrade tracks found by id.
 */
#include "Game/Tycoon/Data/BuildingData.h"

#include <cmath>

#include "Engine/Log/Logger.h"

namespace Game::Tycoon::Data {

void BuildingData::IncRank() {
  ++Rank;
  RankProgress = 0;
  // Invoked last, so listeners already see the new Rank with progress back at 0.
  onRankChanged.Invoke(Rank);
}

void BuildingData::SetRankUpProgress(float newProgress) {
  // NaN fails both comparisons, so without this test it would be stored as progress.
  if (std::isnan(newProgress) || newProgress < 0) {
    RankProgress = 0;
  } else if (newProgress >= 1) {
    RankProgress = 1;
    // Any excess is dropped: 1.4 gives one rank and progress 0.
    IncRank();
  } else {
    RankProgress = newProgress;
  }
}

bool BuildingData::HasUpgrades() const {
  if (Upgrades.Count() > 0) return true;
  Engine::Logger::ErrorToCurrent("HasUpgrades(): You has no upgrades!");
  return false;
}

bool BuildingData::TryUpgradeLevelUp(const std::string& upgradeId) {
  if (!HasUpgrades()) return false;
  for (const auto& upgrade : Upgrades) {
    if (upgrade != nullptr && upgrade->Id == upgradeId) {
      ++upgrade->Level;
      return true;
    }
  }
  return false;
}

}  // namespace Game::Tycoon::Data
