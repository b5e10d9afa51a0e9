#pragma once
// WorkersInfo: the worker prices of every location, read by column name ("Location",
// "WorkerIndex", "Price", any letter case). A blank or unreadable Location continues the
// location of the last record, so a sheet names each location once; rows before the first
// location, with fewer than 2 cells, with no readable WorkerIndex ("WorkerIndex parse failed")
// or with a price of no items ("Price parse failed") are skipped, the last two logged as errors.
//
// TryGetPrice reports a missing location or worker on the console ("LocationWorkersInfo: You
// has no ... data") and answers false with an empty price.

#include <string>
#include <vector>

#include "Game/Core/Utils/ColumnRemoteData.h"
#include "Game/Economy/Data/KeyValueItem.h"
#include "Game/Tycoon/Data/LocationWorkersInfo.h"

namespace Game::Tycoon::Data {

class WorkersInfo : public Core::Utils::ColumnRemoteData {
 public:
  const std::vector<LocationWorkersInfo>& LocationWorkers() const { return locationWorkers; }

  // The price of the workerIndex-th worker of the location (a copy: a fetch may replace the
  // records while the buyer holds it).
  bool TryGetPrice(int location, int workerIndex, std::vector<Economy::Data::KeyValueItem>& price) const;

 protected:
  void BeginParse() override;
  void ParseLine(const Core::Utils::TableRow& columns) override;

 private:
  std::vector<LocationWorkersInfo> locationWorkers;
};

}  // namespace Game::Tycoon::Data
