#pragma once
// BattleEntityState: a merge-grid unit record with the battle's own saved numbers, its hit
// points and its buff charge.

#include <string>
#include <tuple>
#include <utility>

#include "Engine/Reflection/Fields.h"
#include "Game/Merge/Data/MergeEntityState.h"

namespace Game::Battle::Data {

class BattleEntityState final : public Merge::Data::MergeEntityState {
 public:
  BattleEntityState() = default;
  BattleEntityState(std::string entityId, int level) : MergeEntityState(std::move(entityId), level) {}

  float Health = 0;
  float BuffCharge = 0;

  static constexpr auto Fields() {
    return std::tuple_cat(MergeEntityState::Fields(),
                          std::tuple{Engine::Field("Health", &BattleEntityState::Health),
                                     Engine::Field("BuffCharge", &BattleEntityState::BuffCharge)});
  }
};

}  // namespace Game::Battle::Data
