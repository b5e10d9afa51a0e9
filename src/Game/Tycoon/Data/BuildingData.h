#pragma once
// BuildingData: the saved state of one building of the location. Rank is its construction
// stage (0 = not built, each rank-up adds 1); RankProgress runs from 0 to 1 while a rank-up
// is under way and is 0 otherwise. The game uses the first upgrade track only.
//
// Rank and RankProgress are plain numbers: the building controller marks the tycoon slot
// dirty after changing them. OnRankChangedEvent (the new rank) is run-time only.

#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "Engine/Core/Event.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Tycoon/Data/UpgradeData.h"
#include "Quillfern/Helpers/Reactive/ReactiveBase.h"
#include "Quillfern/Helpers/Reactive/ReactiveList.h"

namespace Game::Tycoon::Data {

class BuildingData final : public Quillfern::Helpers::Reactive::ReactiveBase<BuildingData> {
 public:
  using RankChangedEvent = Engine::Event<int>;

  BuildingData() { WireMembers(); }
  explicit BuildingData(std::string id) : Id(std::move(id)) { WireMembers(); }

  std::string Id;
  int Rank = 0;
  float RankProgress = 0;
  Quillfern::Helpers::Reactive::ReactiveList<std::shared_ptr<UpgradeData>> Upgrades;

  RankChangedEvent& OnRankChangedEvent() { return onRankChanged; }

  bool IsConstructed() const { return Rank > 0; }
  bool IsConstructionInProgress() const { return Rank <= 0 && RankProgress > 0; }
  bool IsRankUpInProcessing() const { return RankProgress > 0; }

  // Rank + 1, progress back to 0, then OnRankChangedEvent with the new rank.
  void IncRank();
  // Below 0 (or NaN) stores 0; 1 or more completes the rank-up (IncRank); otherwise stores it.
  void SetRankUpProgress(float newProgress);
  // Whether there is an upgrade track; none is reported as an error.
  bool HasUpgrades() const;
  // The first track with that id gains a level; false when no track has it.
  bool TryUpgradeLevelUp(const std::string& upgradeId);

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Id", &BuildingData::Id), Engine::Field("Rank", &BuildingData::Rank),
                      Engine::Field("RankProgress", &BuildingData::RankProgress),
                      Engine::Field("Upgrades", &BuildingData::Upgrades)};
  }

 private:
  RankChangedEvent onRankChanged;
};

}  // namespace Game::Tycoon::Data
