#pragma once
// UpgradeData: a building's upgrade track (the table's UpgradeType id) and its level, from 0.
// Level is plain: the building controller marks the tycoon slot dirty after raising it.

#include <string>
#include <tuple>
#include <utility>

#include "Engine/Reflection/Fields.h"
#include "Quillfern/Helpers/Reactive/ReactiveBase.h"

namespace Game::Tycoon::Data {

class UpgradeData final : public Quillfern::Helpers::Reactive::ReactiveBase<UpgradeData> {
 public:
  UpgradeData() { WireMembers(); }
  explicit UpgradeData(std::string id, int level = 0) : Id(std::move(id)), Level(level) { WireMembers(); }

  std::string Id;
  int Level = 0;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Id", &UpgradeData::Id), Engine::Field("Level", &UpgradeData::Level)};
  }
};

}  // namespace Game::Tycoon::Data
