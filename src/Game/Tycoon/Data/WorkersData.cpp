/*
 * Keeps the bought workers and assigns them to buildings. An assignment is just the worker's
 * BuildingId, so taking, freeing and counting workers are all searches on that one field, and an
 * empty id means free.
 */
#include "Game/Tycoon/Data/WorkersData.h"

#include "Engine/Log/Logger.h"

namespace Game::Tycoon::Data {

void WorkersData::Reset() { Workers.Replace({}); }

void WorkersData::AddWorker(int index) { Workers.GetOrCreate().Add(std::make_shared<WorkerData>(index)); }

bool WorkersData::HasWorkers() const {
  if (Workers.Count() > 0) return true;
  Engine::Logger::ErrorToCurrent("HasWorkers(): You has no workers!");
  return false;
}

bool WorkersData::HasFreeWorker() const {
  // Tests the list directly instead of calling HasWorkers(), which would log an error when there
  // are no workers.
  if (!Workers.HasValue()) return false;
  for (const auto& worker : *Workers.Get()) {
    if (worker != nullptr && worker->IsFree()) return true;
  }
  return false;
}

bool WorkersData::TryGetWorker(const std::string& buildingId, std::shared_ptr<WorkerData>& worker) const {
  worker = nullptr;
  // Also guards the dereference below: a count above 0 means the list exists.
  if (!HasWorkers()) return false;
  for (const auto& candidate : *Workers.Get()) {
    if (candidate != nullptr && candidate->BuildingId == buildingId) {
      worker = candidate;
      return true;
    }
  }
  return false;
}

// Searches for the empty id that marks a free worker, so with no workers at all it logs the error
// too.
bool WorkersData::TryGetFreeWorker(std::shared_ptr<WorkerData>& worker) const { return TryGetWorker({}, worker); }

bool WorkersData::TrySetWorkerOnBuilding(const std::string& buildingId) {
  std::shared_ptr<WorkerData> worker;
  if (!TryGetFreeWorker(worker)) return false;
  // The worker is shared with the list, so this changes the saved record itself.
  worker->SetOnBuilding(worker->Index, buildingId);
  return true;
}

bool WorkersData::TryRemoveWorkerOnBuilding(const std::string& buildingId) {
  std::shared_ptr<WorkerData> worker;
  if (!TryGetWorker(buildingId, worker)) return false;
  worker->SetOnBuilding(worker->Index, {});
  return true;
}

int WorkersData::GetWorkersCount() const { return HasWorkers() ? Workers.Count() : 0; }

int WorkersData::GetWorkersCountOnBuilding(const std::string& buildingId) const {
  if (!HasWorkers()) return 0;
  int count = 0;
  // Null entries are skipped here, whereas GetWorkersCount() takes the list's plain size.
  for (const auto& worker : *Workers.Get()) {
    if (worker != nullptr && worker->BuildingId == buildingId) ++count;
  }
  return count;
}

}  // namespace Game::Tycoon::Data
