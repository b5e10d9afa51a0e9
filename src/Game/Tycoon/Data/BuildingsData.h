#pragma once
// BuildingsData: the saved buildings of the location, one record per building of the scene.
// The list is absent until the building controller first fills it on the location's first
// start; adding to it, or replacing it, marks the tycoon slot dirty.

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Reflection/Fields.h"
#include "Game/Tycoon/Data/BuildingData.h"
#include "Game/Tycoon/Data/OptionalRecordList.h"
#include "Quillfern/Helpers/Reactive/ReactiveBase.h"

namespace Game::Tycoon::Data {

class BuildingsData final : public Quillfern::Helpers::Reactive::ReactiveBase<BuildingsData> {
 public:
  BuildingsData() { WireMembers(); }
  OptionalRecordList<BuildingData> Buildings;

  // A new empty list.
  void Reset();
  // A new list holding the records in order.
  void SetDefault(std::vector<std::shared_ptr<BuildingData>> records);
  // The first record with that id (ordinal); false and null when none.
  bool TryGetBuildingData(const std::string& buildingId, std::shared_ptr<BuildingData>& buildingData) const;

  static constexpr auto Fields() { return std::tuple{Engine::Field("Buildings", &BuildingsData::Buildings)}; }
};

}  // namespace Game::Tycoon::Data

template <>
struct Engine::JsonCodec<Game::Tycoon::Data::BuildingsData>
    : Game::Tycoon::Data::SparseFieldsCodec<Game::Tycoon::Data::BuildingsData> {};
