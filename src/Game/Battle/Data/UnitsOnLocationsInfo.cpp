/*
 * Groups table rows by location number, in the order in which each number first appears. Rows of
 * one location need not be adjacent.
 */
#include "Game/Battle/Data/UnitsOnLocationsInfo.h"

#include <algorithm>

namespace Game::Battle::Data {

void UnitsOnLocationsInfo::BeginParse() { unitsOnLocationList.clear(); }

void UnitsOnLocationsInfo::ParseLine(const Core::Utils::TableRow& columns) {
  if (columns.size() < 2) return;
  int location = 0;
  if (!TryGetColumnIntValue("Location", columns, location)) {
    if (unitsOnLocationList.empty()) return;
    // This is the entry created last, not the one last added to: after rows for 1, 2 and 1, a
    // blank continues 2.
    location = unitsOnLocationList.back().Location;
  }
  auto entry = std::find_if(unitsOnLocationList.begin(), unitsOnLocationList.end(),
                            [location](const UnitsOnLocation& info) { return info.Location == location; });
  if (entry == unitsOnLocationList.end()) {
    unitsOnLocationList.push_back(UnitsOnLocation{location, {}});
    // push_back may move the entries, which invalidates the old iterator.
    entry = std::prev(unitsOnLocationList.end());
  }
  std::string collection;
  if (TryGetColumnStringValue("Collection", columns, collection)) entry->Collections.push_back(std::move(collection));
}

}  // namespace Game::Battle::Data
