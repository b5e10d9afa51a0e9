/*
 * Builds a tree of locations, kinds and allowance steps from rows whose blank cells continue
 * earlier ones, then answers the highest allowance and the price of a step from it. Each row finds
 * or creates its location, then its kind, and then adds a step if both cells read. Steps keep the
 * order of the rows, and the maximum relies on that order.
 */
#include "Game/Battle/Data/BattleUnitsSpawnCountInfo.h"

#include <algorithm>
#include <optional>

namespace Game::Battle::Data {

using Economy::Data::KeyValueItem;

void BattleUnitsSpawnCountInfo::BeginParse() { locationUnitsSpawnInfos.clear(); }

void BattleUnitsSpawnCountInfo::ParseLine(const Core::Utils::TableRow& columns) {
  if (columns.size() < 4) return;
  int location = 0;
  // A cell that is not an integer counts as blank. The fallback is the location created last, not
  // the one the previous row used: after rows for 1, 2 and 1 again, a blank cell means 2.
  if (!TryGetColumnIntValue("Location", columns, location)) {
    if (locationUnitsSpawnInfos.empty()) return;
    location = locationUnitsSpawnInfos.back().Location;
  }
  auto found = std::find_if(locationUnitsSpawnInfos.begin(), locationUnitsSpawnInfos.end(),
                            [location](const LocationUnitsSpawnInfo& entry) { return entry.Location == location; });
  // A new location joins the list only once the row has named a kind for it.
  std::optional<LocationUnitsSpawnInfo> created;
  LocationUnitsSpawnInfo* entry = nullptr;
  if (found != locationUnitsSpawnInfos.end()) {
    entry = &*found;
  } else {
    created.emplace();
    created->Location = location;
    // From here both cases work through the same pointer, whether the entry is already in the list
    // or still local.
    entry = &*created;
  }

  std::string collection;
  TryGetColumnStringValue("Collection", columns, collection);
  if (collection.empty()) {
    if (entry->CollectionSpawnInfos.empty()) return;
    collection = entry->CollectionSpawnInfos.back().Collection;
  }
  auto kind = std::find_if(entry->CollectionSpawnInfos.begin(), entry->CollectionSpawnInfos.end(),
                           [&collection](const CollectionSpawnInfo& info) { return info.Collection == collection; });
  if (kind == entry->CollectionSpawnInfos.end()) {
    entry->CollectionSpawnInfos.push_back(CollectionSpawnInfo{collection, {}});
    // Appending may move the kinds in memory, so the iterator is taken again.
    kind = std::prev(entry->CollectionSpawnInfos.end());
  }

  SpawnInfo step;
  std::string price;
  // A step is added only if all the tests pass. Otherwise the kind stays listed, perhaps without
  // steps, and a kind without steps has no maximum.
  if (TryGetColumnIntValue("Count", columns, step.Count) && TryGetColumnStringValue("Price", columns, price) &&
      KeyValueItem::TryParse(price, step.Price) && !step.Price.empty()) {
    kind->SpawnInfos.push_back(std::move(step));
  }
  // Must come last: the pointer and iterator used above lead into the local entry, which is
  // emptied by the move.
  if (created) locationUnitsSpawnInfos.push_back(std::move(*created));
}

const CollectionSpawnInfo* BattleUnitsSpawnCountInfo::FindCollection(int location,
                                                                     const std::string& collection) const {
  const auto entry = std::find_if(locationUnitsSpawnInfos.begin(), locationUnitsSpawnInfos.end(),
                                  [location](const LocationUnitsSpawnInfo& info) { return info.Location == location; });
  if (entry == locationUnitsSpawnInfos.end()) return nullptr;
  const auto kind =
      std::find_if(entry->CollectionSpawnInfos.begin(), entry->CollectionSpawnInfos.end(),
                   [&collection](const CollectionSpawnInfo& info) { return info.Collection == collection; });
  return kind != entry->CollectionSpawnInfos.end() ? &*kind : nullptr;
}

bool BattleUnitsSpawnCountInfo::TryGetUnitMaxCount(int location, const std::string& collection, int& maxCount) const {
  maxCount = 0;
  const CollectionSpawnInfo* kind = FindCollection(location, collection);
  // The empty test also guards the read of the last step below.
  if (kind == nullptr || kind->SpawnInfos.empty()) return false;
  maxCount = kind->SpawnInfos.back().Count;
  return true;
}

bool BattleUnitsSpawnCountInfo::TryGetPrice(int location, const std::string& collection, int count,
                                            const std::vector<KeyValueItem>*& price) const {
  price = nullptr;
  const CollectionSpawnInfo* kind = FindCollection(location, collection);
  if (kind == nullptr) return false;
  // With two steps of the same Count the first decides. For steps 1 at coin=10 and 2 at coin=50,
  // count 2 gives coin=50 and count 3 gives false.
  const auto step = std::find_if(kind->SpawnInfos.begin(), kind->SpawnInfos.end(),
                                 [count](const SpawnInfo& info) { return info.Count == count; });
  if (step == kind->SpawnInfos.end() || step->Price.empty()) return false;
  price = &step->Price;
  return true;
}

}  // namespace Game::Battle::Data
