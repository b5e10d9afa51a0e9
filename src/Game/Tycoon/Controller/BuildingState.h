#pragma once
// BuildingState: where a building stands on its way from bought to fully upgraded. The
// numbers are fixed (the tutorial asks for states by them). BuildInProgress and
// RankUpInProgress appear only for a saved RankProgress above 0, which normal play never
// makes; None and NotActive are never given.

#include <array>

#include "Engine/Serialization/FieldJson.h"

namespace Game::Tycoon::Controller {

enum class BuildingState {
  None = 0,
  NotActive = 1,
  NotBuilt = 2,
  BuildInProgress = 3,
  ReadyForUpgrade = 4,
  ReadyForRankUp = 5,
  RankUpInProgress = 6,
  MaxLevel = 7
};

constexpr auto EnumEntries(BuildingState) {
  return std::array{Engine::EnumEntry{"None", BuildingState::None},
                    Engine::EnumEntry{"NotActive", BuildingState::NotActive},
                    Engine::EnumEntry{"NotBuilt", BuildingState::NotBuilt},
                    Engine::EnumEntry{"BuildInProgress", BuildingState::BuildInProgress},
                    Engine::EnumEntry{"ReadyForUpgrade", BuildingState::ReadyForUpgrade},
                    Engine::EnumEntry{"ReadyForRankUp", BuildingState::ReadyForRankUp},
                    Engine::EnumEntry{"RankUpInProgress", BuildingState::RankUpInProgress},
                    Engine::EnumEntry{"MaxLevel", BuildingState::MaxLevel}};
}

}  // namespace Game::Tycoon::Controller
