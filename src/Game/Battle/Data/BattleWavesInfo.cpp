/*
 * Groups enemy rows into waves and waves into locations, creating each group when its number first
 * appears. The enemy is read first, then its location and wave are settled, and it is appended to
 * that wave last. Rows therefore depend on the ones before them and must be parsed in table order.
 */
#include "Game/Battle/Data/BattleWavesInfo.h"

#include <algorithm>
#include <string>

namespace Game::Battle::Data {

void BattleWavesInfo::BeginParse() { locationWaves.clear(); }

void BattleWavesInfo::ParseLine(const Core::Utils::TableRow& columns) {
  if (columns.size() < 3) return;
  BattleWaveEntityInfo entity;
  // Checked before any group is touched, so a row without a kind or level cannot create an empty
  // location or wave.
  if (!TryGetColumnStringValue("Collection", columns, entity.Id.Collection)) return;
  if (!TryGetColumnIntValue("Level", columns, entity.Id.Level)) return;

  int location = 0;
  if (!TryGetColumnIntValue("Location", columns, location)) {
    if (locationWaves.empty()) return;
    location = locationWaves.back().Location;
  }
  auto locationEntry =
      std::find_if(locationWaves.begin(), locationWaves.end(),
                   [location](const BattleLocationWavesInfo& entry) { return entry.Location == location; });
  if (locationEntry == locationWaves.end()) {
    locationWaves.push_back(BattleLocationWavesInfo{location, {}});
    locationEntry = std::prev(locationWaves.end());
  }

  std::int64_t index = 0;
  if (!TryGetColumnLongValue("Wave", columns, index)) {
    // The location entry stays even when the row ends here.
    if (locationEntry->Waves.empty()) return;
    index = locationEntry->Waves.back().Index;
  }
  auto wave = std::find_if(locationEntry->Waves.begin(), locationEntry->Waves.end(),
                           [index](const BattleWaveInfo& entry) { return entry.Index == index; });
  if (wave == locationEntry->Waves.end()) {
    locationEntry->Waves.push_back(BattleWaveInfo{index, {}});
    // Appending may move the waves, so the iterator is taken again; the location's iterator stays
    // good because its own list no longer changes.
    wave = std::prev(locationEntry->Waves.end());
  }

  TryGetColumnIntValue("X", columns, entity.X);
  TryGetColumnIntValue("Y", columns, entity.Y);
  wave->Entities.push_back(std::move(entity));
}

}  // namespace Game::Battle::Data
