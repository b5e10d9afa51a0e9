#pragma once
// RankInfo: one construction stage of a building. RankOnLevel is the rank's cap level (the
// previous rank's value is where this rank's level span starts). Price buys the building for
// rank 0 and pays the rank-up to the next rank otherwise.

#include <vector>

#include "Game/Economy/Data/KeyValueItem.h"

namespace Game::Tycoon::Data {

struct RankInfo {
  int Rank = 0;
  int RankOnLevel = 0;
  std::vector<Economy::Data::KeyValueItem> Price;
};

}  // namespace Game::Tycoon::Data
