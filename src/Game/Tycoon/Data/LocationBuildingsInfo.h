#pragma once
// LocationBuildingsInfo: the buildings of one location block of the buildings table, in block
// order. Records are shared so a building controller keeps its record alive when a fetch
// replaces the table's records.

#include <memory>
#include <vector>

#include "Game/Tycoon/Data/BuildingInfo.h"

namespace Game::Tycoon::Data {

struct LocationBuildingsInfo {
  int Location = 0;
  std::vector<std::shared_ptr<const BuildingInfo>> Buildings;
};

}  // namespace Game::Tycoon::Data
