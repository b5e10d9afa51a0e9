#pragma once
// BuildingsInfo: the buildings table, read by position rather than by column name. The sheet is
// a run of location blocks:
//
//   Location  <n>                  marker row: first cell exactly "Location"
//   <titles>                       not read
//   <data rows>                    up to the next marker row or the end
//
// Each data row is cut into building blocks of elementColumnLength cells starting at 0, one
// block for every start below the cell count of the table's first row (so every location has
// as many blocks as the widest sheet row; a blank block gives a building with an empty id,
// which no scene asks for). Offsets within a block:
//
//   0 Id  1 Time  2 Product  3 UpgradeType     first data row only
//   4 Level  5 Price  6 Amount  7 Time         every data row: one level record per row
//   8 Rank  9 Price                            a rank record where both read; its
//                                              RankOnLevel is the level cell of that row
//
// (the rank cells sit at 4 + levelColumnsLength). Integers read as an optional sign and
// digits with white space around; anything else is 0, a price that does not read is empty.
//
// Faults: a marker row without a location number, or a data row shorter than the blocks need
// (a blank line between blocks included), throws TableFault: the parse stops there, the
// locations finished before it stay, and a fetch that faults does not make the asset ready.
// Blank rows at the very end of the sheet are not data: exported sheets end in a line feed,
// and that last empty row must not cost the last location.

#include <memory>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/Reflection/Fields.h"
#include "Game/Tycoon/Data/LocationBuildingsInfo.h"
#include "Quillfern/Helpers/Utils/RemoteData.h"

namespace Game::Tycoon::Data {

class BuildingsInfo : public Quillfern::Helpers::Utils::RemoteData {
 public:
  // A sheet the positional layout cannot read.
  class TableFault : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  using RemoteData::OnData;
  void OnData(const Quillfern::Helpers::Utils::TableRows& sheet) override;

  const std::vector<LocationBuildingsInfo>& LocationBuildings() const { return locationBuildings; }
  // The first location record with that number, then its first building with that id
  // (ordinal); false and null when either is missing.
  bool TryGetBuildingInfo(int location, std::string_view buildingId, std::shared_ptr<const BuildingInfo>& buildingInfo) const;

  int ElementColumnLength() const { return elementColumnLength; }
  int LevelColumnsLength() const { return levelColumnsLength; }
  void SetBlockLayout(int elementColumns, int levelColumns) {
    elementColumnLength = elementColumns;
    levelColumnsLength = levelColumns;
  }

  static constexpr auto Fields() {
    return std::tuple_cat(RemoteData::Fields(),
                          std::tuple{Engine::Field("elementColumnLength", &BuildingsInfo::elementColumnLength),
                                     Engine::Field("levelColumnsLength", &BuildingsInfo::levelColumnsLength)});
  }

 private:
  int elementColumnLength = 10;
  int levelColumnsLength = 4;
  std::vector<LocationBuildingsInfo> locationBuildings;
};

}  // namespace Game::Tycoon::Data
