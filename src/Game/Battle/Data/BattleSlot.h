#pragma once
// BattleSlot: what a location's battle progress keeps between runs: the upgrade levels (key =
// an UpgradeType number, value = its level; MergeLimit is the party limit, Attack, AttackRate
// and HitPoints the statistics) and the unit kinds of the location with their spawn
// allowances. Entities is saved but no flow of the game fills it; it is only emptied.
//
// An upgrade level is created with level 0 by its owner the first time it is needed; since
// the dictionary watches its values, raising a level marks the slot dirty. CollectionDataList
// is a plain list: the operations below mark the slot dirty themselves.

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Reflection/Fields.h"
#include "Game/Battle/Data/BattleEntityState.h"
#include "Game/Battle/Data/CollectionData.h"
#include "Game/Battle/Data/UpgradeType.h"
#include "Quillfern/Helpers/Reactive/ReactiveDictionary.h"
#include "Quillfern/Helpers/Reactive/ReactiveList.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"
#include "Quillfern/Persistence/SlotBase.h"

namespace Game::Battle::Data {

class BattleSlot final : public Quillfern::Persistence::SlotBase<BattleSlot> {
 public:
  BattleSlot() { WireMembers(); }
  using UpgradeLevel = Quillfern::Helpers::Reactive::ReactiveValue<int>;

  Quillfern::Helpers::Reactive::ReactiveList<std::shared_ptr<BattleEntityState>> Entities;
  Quillfern::Helpers::Reactive::ReactiveDictionary<int, UpgradeLevel> EntityUpgrades;
  // One entry per kind of the current location, in the order they were added. Held by
  // pointer, so a listener of an entry's event keeps it while the list grows.
  std::vector<std::shared_ptr<CollectionData>> CollectionDataList;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Entities", &BattleSlot::Entities),
                      Engine::Field("EntityUpgrades", &BattleSlot::EntityUpgrades),
                      Engine::Field("CollectionDataList", &BattleSlot::CollectionDataList)};
  }

  // Appends the kind with that allowance; a kind already held is refused with the error
  // "Collection <name> already used in Data" and nothing changes.
  void AddCollection(const std::string& collection, int level);
  // False with 0 when the kind is not held.
  bool TryGetCollectionLevel(const std::string& collection, int& level) const;
  // The kind's allowance + 1 (its record raises OnLevelChangedEvent); a kind not held is
  // reported as "Collection <name> not found in Data" and raises nothing.
  void LevelUpCollection(const std::string& collection);
  // The location reset: all three members emptied, the slot marked dirty.
  void ResetData();

 private:
  std::shared_ptr<CollectionData> FindCollection(const std::string& collection) const;
};

}  // namespace Game::Battle::Data
