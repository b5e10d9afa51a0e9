/*
 * Builds a two-level table, workers grouped under their location, and answers price lookups from
 * it. BeginParse empties the table, so it has to run before the rows of a fresh load. Each
 * ParseLine call then adds one worker, either to an existing location record or to a new one.
 * TryGetPrice walks the same two levels, location first and worker second.
 */
#include "Game/Tycoon/Data/WorkersInfo.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "Engine/Application.h"
#include "Engine/Log/Logger.h"

namespace Game::Tycoon::Data {

using Economy::Data::KeyValueItem;

void WorkersInfo::BeginParse() { locationWorkers.clear(); }

void WorkersInfo::ParseLine(const Core::Utils::TableRow& columns) {
  if (columns.size() < 2) return;
  std::int32_t location = 0;
  if (!TryGetColumnIntValue("Location", columns, location)) {
    if (locationWorkers.empty()) return;
    // The last record is the one created last, not the one filled last: after rows for locations
    // 1, 2 and 1 again, a blank Location goes to 2.
    location = locationWorkers.back().Location;
  }
  const auto record = std::find_if(locationWorkers.begin(), locationWorkers.end(),
                                   [location](const LocationWorkersInfo& entry) { return entry.Location == location; });
  WorkerInfo worker;
  if (!TryGetColumnIntValue("WorkerIndex", columns, worker.Index)) {
    GetApplication().GetLogger().LogError("WorkerIndex parse failed", this);
    return;
  }
  std::string price;
  if (!TryGetColumnStringValue("Price", columns, price) || !KeyValueItem::TryParse(price, worker.Price) ||
      worker.Price.empty()) {
    GetApplication().GetLogger().LogError("Price parse failed", this);
    return;
  }
  // The search result is still valid here because nothing was inserted since. A new record is made
  // only after its worker has parsed, so no location is stored without workers.
  if (record != locationWorkers.end()) {
    record->Workers.push_back(std::move(worker));
    return;
  }
  LocationWorkersInfo added;
  added.Location = location;
  added.Workers.push_back(std::move(worker));
  locationWorkers.push_back(std::move(added));
}

bool WorkersInfo::TryGetPrice(int location, int workerIndex, std::vector<KeyValueItem>& price) const {
  price.clear();
  Engine::Logger& logger = GetApplication().GetLogger();
  if (locationWorkers.empty()) {
    logger.LogError("LocationWorkersInfo: You has no location data", this);
    return false;
  }
  const auto record = std::find_if(locationWorkers.begin(), locationWorkers.end(),
                                   [location](const LocationWorkersInfo& entry) { return entry.Location == location; });
  if (record == locationWorkers.end() || record->Workers.empty()) {
    logger.LogError("LocationWorkersInfo: You has no LocationWorkersInfo data", this);
    return false;
  }
  // Index is matched by value, not by position in the list; if two rows share an index, the
  // earlier row wins.
  const auto worker = std::find_if(record->Workers.begin(), record->Workers.end(),
                                   [workerIndex](const WorkerInfo& entry) { return entry.Index == workerIndex; });
  if (worker == record->Workers.end()) {
    logger.LogError("LocationWorkersInfo: You has no WorkerInfo data", this);
    return false;
  }
  price = worker->Price;
  return true;
}

}  // namespace Game::Tycoon::Data
