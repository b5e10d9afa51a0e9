#pragma once
// WorkerInfo: the price of the Index-th worker bought in a location (1 for the first). The
// workers table only keeps rows whose price has at least one item.

#include <vector>

#include "Game/Economy/Data/KeyValueItem.h"

namespace Game::Tycoon::Data {

struct WorkerInfo {
  int Index = 0;
  std::vector<Economy::Data::KeyValueItem> Price;
};

}  // namespace Game::Tycoon::Data
