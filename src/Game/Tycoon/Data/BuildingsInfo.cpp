/*
 * Parses the positional buildings sheet into location records and looks buildings up in them.
 * OnData checks the block layout, drops trailing blank rows, then walks from marker to marker; for
 * each location it takes one block column at a time, reading the building's own cells from the
 * first data row and level and rank records from every data row. Cell sizes are checked before a
 * block is indexed, and a fault leaves by exception.
 */
#include "Game/Tycoon/Data/BuildingsInfo.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string>
#include <utility>

#include "Quillfern/Helpers/Extensions/ExtensionsString.h"

namespace Game::Tycoon::Data {

using Economy::Data::KeyValueItem;
using Quillfern::Helpers::Extensions::ExtensionsString;
using Quillfern::Helpers::Utils::TableRow;
using Quillfern::Helpers::Utils::TableRows;

namespace BuildingsTable {

constexpr std::string_view Marker = "Location";

// An optional sign and digits, white space around; the table's integers are whole counts, so
// no group separators or decimal points.
bool TryReadInt(std::string_view cell, int& value) {
  std::string_view text = ExtensionsString::Trim(cell);
  // from_chars accepts a minus but not a plus, so the plus is removed here; requiring a digit
  // after it keeps "+-5" from reading as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  }
  int read = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
  // The whole cell must be used: "12a" stops early and fails, as does a number too large for int.
  // The caller's value is then left untouched.
  if (error != std::errc{} || end != text.data() + text.size()) return false;
  value = read;
  return true;
}

int ReadInt(std::string_view cell) {
  int value = 0;
  return TryReadInt(cell, value) ? value : 0;
}

bool IsMarker(const TableRow& row) { return !row.empty() && row.front() == Marker; }

// A row without cells counts as blank too, since all_of is true for an empty range.
bool IsBlank(const TableRow& row) {
  return std::all_of(row.begin(), row.end(), [](const std::string& cell) { return ExtensionsString::IsBlank(cell); });
}

}  // namespace BuildingsTable

void BuildingsInfo::OnData(const TableRows& sheet) {
  using namespace BuildingsTable;
  // Old records go before any check, so an empty sheet or a bad layout leaves no locations.
  locationBuildings.clear();
  if (sheet.empty()) return;
  // A block length of 0 would keep the block loop below from advancing, and negative lengths would
  // turn huge as size_t.
  if (elementColumnLength < 1 || levelColumnsLength < 0) {
    throw TableFault("elementColumnLength " + std::to_string(elementColumnLength) + " and levelColumnsLength " +
                     std::to_string(levelColumnsLength) + " make no building block");
  }
  const std::size_t columns = sheet.front().size();
  const std::size_t block = static_cast<std::size_t>(elementColumnLength);
  const std::size_t rankCell = 4 + static_cast<std::size_t>(levelColumnsLength);
  // Cells one block reads, from its start.
  const std::size_t blockNeeds = std::max<std::size_t>(8, rankCell + 2);
  std::size_t end = sheet.size();
  while (end > 0 && IsBlank(sheet[end - 1])) --end;

  // Must run before a row is indexed at a block start; the marker is passed only to name the
  // location in the message.
  const auto requireCells = [&](std::size_t marker, std::size_t row, std::size_t start) {
    if (row >= end) {
      throw TableFault("The location at " + GetTableAddress(static_cast<int>(marker), 0) + " has no data row");
    }
    if (sheet[row].size() < start + blockNeeds) {
      throw TableFault("Row " + GetTableAddress(static_cast<int>(row), static_cast<int>(start)) + " has " +
                       std::to_string(sheet[row].size()) + " cells; its building block needs " +
                       std::to_string(start + blockNeeds));
    }
  };

  for (std::size_t r = 0; r < end; ++r) {
    if (!IsMarker(sheet[r])) continue;
    if (sheet[r].size() < 2) {
      throw TableFault("The location row " + GetTableAddress(static_cast<int>(r), 0) + " has no location number");
    }
    LocationBuildingsInfo location;
    location.Location = ReadInt(sheet[r][1]);
    // Skips the marker and title rows; last ends one past the location's final data row.
    std::size_t last = r + 2;
    while (last < end && !IsMarker(sheet[last])) ++last;
    // Starts depend on the sheet's first row alone: 12 cells there give starts 0 and 10 with the
    // default layout, and the second block then needs rows of 20 cells.
    for (std::size_t b = 0; b < columns; b += block) {
      const std::size_t first = r + 2;
      requireCells(r, first, b);
      auto building = std::make_shared<BuildingInfo>();
      const TableRow& head = sheet[first];
      building->Id = head[b];
      building->Time = ReadInt(head[b + 1]);
      building->Product = head[b + 2];
      building->UpgradeType = head[b + 3];
      for (std::size_t row = first; row < last; ++row) {
        requireCells(r, row, b);
        const TableRow& cells = sheet[row];
        LevelInfo level;
        level.Level = ReadInt(cells[b + 4]);
        KeyValueItem::TryParse(cells[b + 5], level.Price);
        level.Amount = ReadInt(cells[b + 6]);
        level.Time = ReadInt(cells[b + 7]);
        building->Levels.push_back(std::move(level));

        RankInfo rank;
        // TryReadInt rather than ReadInt, so that a blank rank cell is told apart from a real rank
        // 0. Rows failing either read add only a level, so Ranks can be shorter than Levels.
        if (TryReadInt(cells[b + rankCell], rank.Rank) && KeyValueItem::TryParse(cells[b + rankCell + 1], rank.Price)) {
          rank.RankOnLevel = ReadInt(cells[b + rankCell - static_cast<std::size_t>(levelColumnsLength)]);
          building->Ranks.push_back(std::move(rank));
        }
      }
      location.Buildings.push_back(std::move(building));
    }
    // Added only once all its blocks are read, so a fault never leaves a half-read location in the
    // list.
    locationBuildings.push_back(std::move(location));
  }
}

bool BuildingsInfo::TryGetBuildingInfo(int location, std::string_view buildingId,
                                       std::shared_ptr<const BuildingInfo>& buildingInfo) const {
  buildingInfo = nullptr;
  const auto found = std::find_if(locationBuildings.begin(), locationBuildings.end(),
                                  [location](const LocationBuildingsInfo& entry) { return entry.Location == location; });
  if (found == locationBuildings.end()) return false;
  for (const auto& building : found->Buildings) {
    if (building != nullptr && building->Id == buildingId) {
      buildingInfo = building;
      return true;
    }
  }
  return false;
}

}  // namespace Game::Tycoon::Data
