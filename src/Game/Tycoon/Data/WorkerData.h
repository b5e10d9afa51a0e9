#pragma once
// WorkerData: one bought worker. Index is its purchase ordinal (the first worker has 1);
// BuildingId names the building it works at, empty while it is free. Both are plain: the
// workers controller marks the tycoon slot dirty after changing them.

#include <string>
#include <tuple>
#include <utility>

#include "Engine/Reflection/Fields.h"
#include "Quillfern/Helpers/Reactive/ReactiveBase.h"

namespace Game::Tycoon::Data {

class WorkerData final : public Quillfern::Helpers::Reactive::ReactiveBase<WorkerData> {
 public:
  WorkerData() { WireMembers(); }
  explicit WorkerData(int index, std::string buildingId = {}) : Index(index), BuildingId(std::move(buildingId)) { WireMembers(); }

  int Index = 0;
  std::string BuildingId;

  bool IsFree() const { return BuildingId.empty(); }
  // Only the building changes; the index argument is the caller's and is not stored.
  void SetOnBuilding(int index, std::string buildingId);

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Index", &WorkerData::Index), Engine::Field("BuildingId", &WorkerData::BuildingId)};
  }
};

}  // namespace Game::Tycoon::Data
