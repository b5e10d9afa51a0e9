/*
 * Fills the location's building list and looks up its records by id.
 */
#include "Game/Tycoon/Data/BuildingsData.h"

#include <utility>

namespace Game::Tycoon::Data {

// Leaves a present but empty list, so HasValue() is true afterwards.
void BuildingsData::Reset() { Buildings.Replace({}); }

void BuildingsData::SetDefault(std::vector<std::shared_ptr<BuildingData>> records) {
  Buildings.Replace(std::move(records));
}

bool BuildingsData::TryGetBuildingData(const std::string& buildingId,
                                       std::shared_ptr<BuildingData>& buildingData) const {
  buildingData = nullptr;
  // While the list is absent Get() is null, and the loop would dereference it.
  if (!Buildings.HasValue()) return false;
  for (const auto& record : *Buildings.Get()) {
    if (record != nullptr && record->Id == buildingId) {
      // Shares the saved record, so changes made through it show in the list.
      buildingData = record;
      return true;
    }
  }
  return false;
}

}  // namespace Game::Tycoon::Data
