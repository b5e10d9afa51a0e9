#pragma once
// WorkersData: the workers bought in the location, in purchase order. The list is absent until
// the first purchase; adding a worker, or replacing the list, marks the tycoon slot dirty.
// Assigning a worker changes a plain field, so the caller marks the slot dirty after it.
//
// The lookups that need workers report "HasWorkers(): You has no workers!" when there are
// none; HasFreeWorker answers false quietly.

#include <memory>
#include <string>
#include <tuple>

#include "Engine/Reflection/Fields.h"
#include "Game/Tycoon/Data/OptionalRecordList.h"
#include "Game/Tycoon/Data/WorkerData.h"
#include "Quillfern/Helpers/Reactive/ReactiveBase.h"

namespace Game::Tycoon::Data {

class WorkersData final : public Quillfern::Helpers::Reactive::ReactiveBase<WorkersData> {
 public:
  WorkersData() { WireMembers(); }
  OptionalRecordList<WorkerData> Workers;

  // A new empty list.
  void Reset();
  // Appends a free worker with that purchase ordinal, making the list when absent.
  void AddWorker(int index);
  // Whether there is at least one worker; none is reported as an error.
  bool HasWorkers() const;
  bool HasFreeWorker() const;
  // The first worker at that building (ordinal); "" finds a free one. False and null when none.
  bool TryGetWorker(const std::string& buildingId, std::shared_ptr<WorkerData>& worker) const;
  bool TryGetFreeWorker(std::shared_ptr<WorkerData>& worker) const;
  // The first free worker goes to the building; false when none is free.
  bool TrySetWorkerOnBuilding(const std::string& buildingId);
  // The first worker at the building becomes free; false when none works there.
  bool TryRemoveWorkerOnBuilding(const std::string& buildingId);
  int GetWorkersCount() const;
  int GetWorkersCountOnBuilding(const std::string& buildingId) const;

  static constexpr auto Fields() { return std::tuple{Engine::Field("Workers", &WorkersData::Workers)}; }
};

}  // namespace Game::Tycoon::Data

template <>
struct Engine::JsonCodec<Game::Tycoon::Data::WorkersData>
    : Game::Tycoon::Data::SparseFieldsCodec<Game::Tycoon::Data::WorkersData> {};
