#pragma once
// LocationWorkersInfo: the worker prices of one location, in table order.

#include <vector>

#include "Game/Tycoon/Data/WorkerInfo.h"

namespace Game::Tycoon::Data {

struct LocationWorkersInfo {
  int Location = 0;
  std::vector<WorkerInfo> Workers;
};

}  // namespace Game::Tycoon::Data
