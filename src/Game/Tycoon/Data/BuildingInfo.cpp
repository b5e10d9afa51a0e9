/*
 * Finds level and rank records by number with linear scans, handing out pointers into this
 * object's own vectors.
 */
#include "Game/Tycoon/Data/BuildingInfo.h"

namespace Game::Tycoon::Data {

bool BuildingInfo::TryGetLevelInfo(int level, const LevelInfo*& levelInfo) const {
  // Cleared first, so a failed search never leaves the caller's old pointer in place.
  levelInfo = nullptr;
  for (const LevelInfo& record : Levels) {
    if (record.Level == level) {
      levelInfo = &record;
      return true;
    }
  }
  return false;
}

bool BuildingInfo::TryGetRankInfo(int rank, const RankInfo*& rankInfo) const {
  rankInfo = nullptr;
  for (const RankInfo& record : Ranks) {
    if (record.Rank == rank) {
      rankInfo = &record;
      return true;
    }
  }
  return false;
}

// Takes the last row's number, not the largest: levels 1, 3, 2 give 2.
int BuildingInfo::GetLevelMax() const { return Levels.empty() ? 0 : Levels.back().Level; }

}  // namespace Game::Tycoon::Data
