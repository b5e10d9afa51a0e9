#pragma once
// LevelInfo: one upgrade step of a building, a row of its block in the buildings table. Price
// is what raising the building from this level to the next costs; Amount and Time are what one
// work cycle at this level delivers and how long it takes.

#include <vector>

#include "Game/Economy/Data/KeyValueItem.h"

namespace Game::Tycoon::Data {

struct LevelInfo {
  int Level = 0;
  std::vector<Economy::Data::KeyValueItem> Price;
  int Amount = 0;
  // Seconds of one work cycle.
  int Time = 0;
};

}  // namespace Game::Tycoon::Data
