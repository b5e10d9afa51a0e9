#pragma once
// BattleWavesInfo: which enemies stand where in each wave of each location.
//
//   Location  Wave  Collection  Level  X  Y
//   1         0     Skeleton    1      0  0
//                   Skeleton    1      0  1      <- same location, same wave
//             1     Golem       2      1  0      <- same location, next wave
//
// A row needs at least 3 cells, a "Collection" cell and an integer "Level". A blank "Location"
// continues the last location entry (none yet: the row is skipped) and a blank "Wave" the last
// wave of that location (none yet: skipped). Entries are found by their number and new ones
// appended, but the battle reads them by position (location n at index n - 1, wave w at index
// w), so the sheet lists both in ascending order. X picks the formation column, Y the place in
// it (0 when blank).

#include <cstdint>
#include <vector>

#include "Game/Battle/Data/BattleEntityDescriptor.h"
#include "Game/Core/Utils/ColumnRemoteData.h"

namespace Game::Battle::Data {

struct BattleWaveEntityInfo final {
  BattleEntityDescriptor Id;
  int X = 0;
  int Y = 0;
};

struct BattleWaveInfo final {
  std::int64_t Index = 0;
  std::vector<BattleWaveEntityInfo> Entities;
};

struct BattleLocationWavesInfo final {
  int Location = 0;
  std::vector<BattleWaveInfo> Waves;
};

class BattleWavesInfo : public Core::Utils::ColumnRemoteData {
 public:
  const std::vector<BattleLocationWavesInfo>& LocationWaves() const { return locationWaves; }

 protected:
  void BeginParse() override;
  void ParseLine(const Core::Utils::TableRow& columns) override;

 private:
  std::vector<BattleLocationWavesInfo> locationWaves;
};

}  // namespace Game::Battle::Data
