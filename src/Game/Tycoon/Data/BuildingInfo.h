#pragma once
// BuildingInfo: one building of a location as the buildings table describes it: what it
// produces, its upgrade track and its level and rank records in table order. Time is kept from
// the table but nothing in the game reads it; the cycle time is the level's.
//
// The lookups answer the first record with the number, or null; the pointers stay valid as
// long as this record does (a new parse makes new records, so holders keep the shared_ptr).

#include <string>
#include <vector>

#include "Game/Tycoon/Data/LevelInfo.h"
#include "Game/Tycoon/Data/RankInfo.h"

namespace Game::Tycoon::Data {

struct BuildingInfo {
  std::string Id;
  int Time = 0;
  std::string Product;
  std::string UpgradeType;
  std::vector<LevelInfo> Levels;
  std::vector<RankInfo> Ranks;

  bool TryGetLevelInfo(int level, const LevelInfo*& levelInfo) const;
  bool TryGetRankInfo(int rank, const RankInfo*& rankInfo) const;
  // The Level of the last level record; 0 when there is none (the parse always makes one per
  // data row, so only a hand-made record lacks them).
  int GetLevelMax() const;
};

}  // namespace Game::Tycoon::Data
