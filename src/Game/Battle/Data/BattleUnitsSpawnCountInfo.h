#pragma once
// BattleUnitsSpawnCountInfo: how many units of a kind the player may spawn in a location, and
// what each raise of that allowance costs.
//
//   Location  Collection  Count  Price
//   1         Spider      1      coin=10
//                         2      coin=50     <- Spider again
//             Slime       1      coin=20
//
// A row needs at least 4 cells. A blank "Location" continues the last location entry (none
// yet: skipped); a blank "Collection" the last kind of that location (none yet: the row is
// dropped, and a location it would have created with it). A row adds an allowance step only
// when "Count" is an integer and "Price" holds at least one item. A kind's allowance grows
// from 0 to the Count of its last step; reaching allowance c costs the Price of the step whose
// Count is c.

#include <string>
#include <vector>

#include "Game/Core/Utils/ColumnRemoteData.h"
#include "Game/Economy/Data/KeyValueItem.h"

namespace Game::Battle::Data {

struct SpawnInfo final {
  int Count = 0;
  std::vector<Economy::Data::KeyValueItem> Price;
};

struct CollectionSpawnInfo final {
  std::string Collection;
  std::vector<SpawnInfo> SpawnInfos;
};

struct LocationUnitsSpawnInfo final {
  int Location = 0;
  std::vector<CollectionSpawnInfo> CollectionSpawnInfos;
};

class BattleUnitsSpawnCountInfo : public Core::Utils::ColumnRemoteData {
 public:
  const std::vector<LocationUnitsSpawnInfo>& LocationUnitsSpawnInfos() const { return locationUnitsSpawnInfos; }

  // The Count of the kind's last step; false with 0 when the location or kind is not listed or
  // the kind has no step. Kinds are compared exactly.
  bool TryGetUnitMaxCount(int location, const std::string& collection, int& maxCount) const;
  // The Price of the step whose Count is count; false (price null) when there is none or its
  // price is empty. The pointer lives until the next parse.
  bool TryGetPrice(int location, const std::string& collection, int count,
                   const std::vector<Economy::Data::KeyValueItem>*& price) const;

 protected:
  void BeginParse() override;
  void ParseLine(const Core::Utils::TableRow& columns) override;

 private:
  const CollectionSpawnInfo* FindCollection(int location, const std::string& collection) const;

  std::vector<LocationUnitsSpawnInfo> locationUnitsSpawnInfos;
};

}  // namespace Game::Battle::Data
