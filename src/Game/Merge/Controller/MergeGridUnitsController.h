#pragma once
// MergeGridUnitsController: puts the player's units into the cells of the merge grid, merges
// them, counts them and owns the party limit. A service of the location scope; the grid only
// holds references, the units are made and destroyed through BattleEntityController.
//
//  1. Start (once, when the location's services start): the party-limit level is the value
//     saved in BattleSlot::EntityUpgrades under MergeLimit (created with 0 when missing), then
//     the limit is read, the grid built and the next price read.
//  2. TrySpawnUnit(type, level): refused while UnitsCount >= MaxUnitCount; the unit is made at
//     the origin (it may draw a random buff) and put into the first free cell (see
//     IMergeCellsController::FreeCells); with no free cell it is despawned again.
//  3. Counters: a unit put into a cell as new raises UnitsCount and SpawnedUnitsCount by 1; a
//     merge puts the merged unit in as new and then takes 2 and 1 off, so it lowers UnitsCount
//     by 1 and leaves SpawnedUnitsCount as it is. Moving a unit between cells counts nothing.
//  4. Merge rule (TryMergeUnitWithCellUnit, the dragged unit onto the unit of a cell): both
//     must be units (UnitStateMachine), the target not in battle, of one kind and level, and
//     the entity table must list the next level (so units of the highest level listed do not
//     merge). The merged unit takes the target's cell. Buffs: when both old units carry an
//     EntityBuff, equal types give the merged unit that type with the dragged unit's
//     multiplier; two different buffs draw a random one (always a buff); a unit without buff
//     (None) leaves the merged unit without. Both old units are despawned, the merge sound
//     plays. A refused merge changes nothing.
//  5. GetUnits (the battle, before ResetUnitsCount): every unit leaves its cell, in cell order.
//  6. Party limit: level i of the MergeLimit upgrades gives the limit, its value rounded half
//     to even (7.5 -> 8, 8.5 -> 8); the last level past the end; 5 without the table, the
//     list or with a negative level. Level 0 is where a location starts; its price is never
//     charged. TryUpgradeMergeLimit pays the next level's price in "coin".
//
// Missing tables during a merge are logged with the Merge tag ("BattleEntitiesInfo not found.",
// "BattleEntityObjectsContainer not found.") and refuse the merge.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Event.h"
#include "Engine/DI/EntryPoints.h"
#include "Engine/DI/Resolver.h"
#include "Game/Battle/Data/StatUpgrade.h"
#include "Game/Battle/ViewController/EntityType.h"
#include "Game/Merge/Controller/IMergeUnitsController.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"
#include "Quillfern/Helpers/Reactive/ReadOnlyReactive.h"

namespace Core::Audio::Controller {
class AudioController;
}
namespace Quillfern::Persistence {
class Storage;
}
namespace Game::Core::Controller {
class Balance;
}
namespace Game::Battle::Controller {
class BattleEntityController;
class IUpgradeWallet;
class UnitBuffController;
}  // namespace Game::Battle::Controller
namespace Game::Battle::Data {
class BattleSlot;
}
namespace Game::Battle::ViewController {
class BattleEntity;
}
namespace Game::Merge::ViewController {
class MergeCell;
class MergeGridViewController;
}  // namespace Game::Merge::ViewController

namespace Game::Merge::Controller {

class MergeGridUnitsController final : public IMergeUnitsController, public Engine::DI::IStartable {
 public:
  static constexpr int SpawnLevel = 1;
  static constexpr int DefaultMaxUnitCount = 5;

  using BattleEntity = Battle::ViewController::BattleEntity;
  using EntityType = Battle::ViewController::EntityType;
  using MergeCell = ViewController::MergeCell;
  using LevelValue = Quillfern::Helpers::Reactive::ReactiveValue<int>;

  // What the controller works with; any may be null (see the failure notes of each operation).
  struct Services {
    ::Core::Audio::Controller::AudioController* AudioController = nullptr;
    Battle::Controller::BattleEntityController* BattleEntityController = nullptr;
    Battle::Controller::IUpgradeWallet* ResourcesController = nullptr;
    Battle::Controller::UnitBuffController* UnitBuffController = nullptr;
    const Game::Core::Controller::Balance* Balance = nullptr;
    Battle::Data::BattleSlot* BattleSlot = nullptr;
    ViewController::MergeGridViewController* MergeGrid = nullptr;
    Engine::AudioClip MergeSound;
  };

  // From the location scope, with the named value "mergeSound" (an AudioClip) when given.
  explicit MergeGridUnitsController(Engine::DI::Resolver& resolver);
  explicit MergeGridUnitsController(Services services);
  MergeGridUnitsController(const MergeGridUnitsController&) = delete;
  MergeGridUnitsController& operator=(const MergeGridUnitsController&) = delete;

  Quillfern::Helpers::Reactive::ReadOnlyReactive<int>& UnitsCount() override { return unitsCountView; }
  Quillfern::Helpers::Reactive::ReadOnlyReactive<int>& MaxUnitCount() override { return maxUnitCountView; }
  Quillfern::Helpers::Reactive::ReadOnlyReactive<int>& SpawnedUnitsCount() override { return spawnedUnitsCountView; }
  Engine::Event<>& OnResetUnitsCountEvent() override { return onResetUnitsCount; }
  int UpgradeLevel() const { return upgradeLevelRaw->Value(); }
  float CoinsNextPrice() const { return coinsNextPrice; }
  // Null without one; the drag controller reads the grid through it.
  ViewController::MergeGridViewController* MergeGrid() const { return mergeGrid; }

  void Start() override;

  // The spawn buttons' call (level SpawnLevel).
  void TrySpawnUnit(EntityType unitType, int level);
  // Made through BattleEntityController at position; a spawn that is not a merge may draw a
  // random buff. Null when nothing was made.
  BattleEntity* TrySpawnUnit(EntityType unitType, int level, const glm::vec3& position, bool isMerge);
  bool TrySetUnitToGrid(BattleEntity& unit);
  bool TryPutNewUnitIntoCell(MergeCell& cell, BattleEntity& unit);
  // Moves the unit onto the cell (transform and its state machine's start position) and puts
  // it in; counts nothing, so it is also the plain move of a dragged unit.
  static bool TryPutUnitIntoCell(MergeCell& mergeCell, BattleEntity& unit);
  // Null, with the cell unchanged, when the cell's unit is not a unit or is in battle.
  static BattleEntity* TryTakeUnitFromCell(MergeCell& mergeCell);
  BattleEntity* TryRemoveUnitFromCell(MergeCell& cell);
  bool TryMergeUnitWithCellUnit(BattleEntity& unit, MergeCell& mergeCell);
  // Lifts every unit off the grid for a battle; the caller then calls ResetUnitsCount.
  std::vector<BattleEntity*> GetUnits();
  void ResetUnitsCount();
  MergeCell* TryGetCellAtPosition(const glm::vec3& position) const;

  bool IsUpgradeMax() const;
  // Only meaningful below the maximum.
  bool HasEnoughResourcesForUpgrade() const;
  bool TryUpgradeMergeLimit();
  void UpdateMaxUnitCount();
  void UpdateNextPrice();
  // False without the upgrade table; the MergeLimit list (perhaps empty) otherwise.
  bool TryGetUpgradesInfo(const std::vector<Battle::Data::StatUpgrade>*& upgrades) const;
  static int GetMaxUnitCount(const std::vector<Battle::Data::StatUpgrade>* upgrades, int level);
  static float GetPrice(const std::vector<Battle::Data::StatUpgrade>* upgrades, int level);

 private:
  ::Core::Audio::Controller::AudioController* audioController = nullptr;
  Battle::Controller::BattleEntityController* battleEntityController = nullptr;
  Battle::Controller::IUpgradeWallet* resourcesController = nullptr;
  Battle::Controller::UnitBuffController* unitBuffController = nullptr;
  const Game::Core::Controller::Balance* balance = nullptr;
  Quillfern::Persistence::Storage* storage = nullptr;
  Battle::Data::BattleSlot* battleSlot = nullptr;
  ViewController::MergeGridViewController* mergeGrid = nullptr;
  Engine::AudioClip mergeSound;

  LevelValue unitsCount{0};
  LevelValue maxUnitCount{DefaultMaxUnitCount};
  LevelValue spawnedUnitsCount{0};
  Quillfern::Helpers::Reactive::ReadOnlyReactive<int> unitsCountView{unitsCount};
  Quillfern::Helpers::Reactive::ReadOnlyReactive<int> maxUnitCountView{maxUnitCount};
  Quillfern::Helpers::Reactive::ReadOnlyReactive<int> spawnedUnitsCountView{spawnedUnitsCount};
  Engine::Event<> onResetUnitsCount;
  // The very value saved in the battle slot once Start found it; a level of its own before.
  std::shared_ptr<LevelValue> upgradeLevelRaw = std::make_shared<LevelValue>(0);
  float coinsNextPrice = 0;
};

}  // namespace Game::Merge::Controller
