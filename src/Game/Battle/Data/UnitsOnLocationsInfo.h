#pragma once
// UnitsOnLocationsInfo: the unit kinds the player can field in each location.
//
//   Location  Collection
//   1         Spider
//             Slime        <- location 1 again
//   2         Spider
//
// A row needs at least 2 cells; a blank "Location" continues the last entry (none yet: the
// row is skipped). Every row that has the "Collection" column adds its text, an empty one
// included. The battle reads the entries by position (location n at index n - 1).

#include <string>
#include <vector>

#include "Game/Core/Utils/ColumnRemoteData.h"

namespace Game::Battle::Data {

struct UnitsOnLocation final {
  int Location = 0;
  std::vector<std::string> Collections;
};

class UnitsOnLocationsInfo : public Core::Utils::ColumnRemoteData {
 public:
  const std::vector<UnitsOnLocation>& UnitsOnLocationList() const { return unitsOnLocationList; }

 protected:
  void BeginParse() override;
  void ParseLine(const Core::Utils::TableRow& columns) override;

 private:
  std::vector<UnitsOnLocation> unitsOnLocationList;
};

}  // namespace Game::Battle::Data
