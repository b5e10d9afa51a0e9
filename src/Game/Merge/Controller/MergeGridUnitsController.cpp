/*
 * Moves units between the entity service and the cells of the merge grid while keeping two
 * reactive counters in step with them. A spawn goes through the limit check, TrySpawnUnit,
 * TrySetUnitToGrid and TryPutNewUnitIntoCell, and the last of these raises the counters. A merge
 * reuses the same path and then corrects the counters. The party limit and the next price are
 * derived from one saved level and the upgrade table, so both are read again whenever that level
 * changes. Start must run first, because it binds the saved level and builds the grid.
 */
#include "Game/Merge/Controller/MergeGridUnitsController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Core/Audio/Controller/AudioController.h"
#include "Core/Logger/Log.h"
#include "Game/Battle/Controller/BattleEntityController.h"
#include "Game/Battle/Controller/IUpgradeWallet.h"
#include "Game/Battle/Controller/UnitBuffController.h"
#include "Game/Battle/Data/BattleEntitiesInfo.h"
#include "Game/Battle/Data/BattleEntityObjectsContainer.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Battle/Data/UnitStatUpgradesInfo.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EntityBuff.h"
#include "Game/Battle/ViewController/UnitStateMachine.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Core/Utils/EnumParser.h"
#include "Game/Merge/ViewController/MergeCell.h"
#include "Game/Merge/ViewController/MergeGridViewController.h"
#include "Quillfern/Persistence/Storage.h"

namespace Game::Merge::Controller {

using ::Core::Logger::Log;
using ::Core::Logger::LogTag;
using Battle::Data::StatUpgrade;
using Battle::ViewController::UnitStateMachine;

namespace MergeUnitRules {

constexpr const char* Coin = "coin";

// The entry of level, the last one past the end; null for a missing or empty list or a
// negative level.
const StatUpgrade* Entry(const std::vector<StatUpgrade>* upgrades, int level) {
  // The negative test comes before the cast below, where -1 would become a huge unsigned index and
  // pick the last entry. The empty test keeps size() - 1 from wrapping.
  if (upgrades == nullptr || level < 0 || upgrades->empty()) return nullptr;
  // With three entries, level 1 reads index 1 and level 7 is clamped to index 2.
  return &(*upgrades)[std::min(static_cast<std::size_t>(level), upgrades->size() - 1)];
}

// To the nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundHalfToEven(float value) {
  const double floor = std::floor(static_cast<double>(value));
  const double fraction = static_cast<double>(value) - floor;
  double rounded = floor;
  // For 7.5 the floor 7 is odd, so the result is 8; for 8.5 the floor 8 is even, so it stays 8.
  // Testing fmod against 0 rather than 1 also covers negative odd floors, whose remainder is -1.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) rounded = floor + 1;
  return static_cast<int>(rounded);
}

// The unit's state machine when it is one of the player's units.
UnitStateMachine* UnitMachineOf(const Battle::ViewController::BattleEntity& entity) {
  return entity.GetComponent<UnitStateMachine>();
}

}  // namespace MergeUnitRules

// Leaves battleSlot null; Start fetches it from storage. The other constructor receives the slot
// directly and has no storage.
MergeGridUnitsController::MergeGridUnitsController(Engine::DI::Resolver& resolver)
    : audioController(resolver.TryResolve<::Core::Audio::Controller::AudioController>()),
      battleEntityController(resolver.TryResolve<Battle::Controller::BattleEntityController>()),
      resourcesController(resolver.TryResolve<Battle::Controller::IUpgradeWallet>()),
      unitBuffController(resolver.TryResolve<Battle::Controller::UnitBuffController>()),
      balance(resolver.TryResolve<Game::Core::Controller::Balance>()),
      storage(resolver.TryResolve<Quillfern::Persistence::Storage>()),
      mergeGrid(resolver.TryResolve<ViewController::MergeGridViewController>()) {
  if (const auto* clip = resolver.TryParameter<Engine::AudioClip>("mergeSound")) mergeSound = *clip;
}

MergeGridUnitsController::MergeGridUnitsController(Services services)
    : audioController(services.AudioController),
      battleEntityController(services.BattleEntityController),
      resourcesController(services.ResourcesController),
      unitBuffController(services.UnitBuffController),
      balance(services.Balance),
      battleSlot(services.BattleSlot),
      mergeGrid(services.MergeGrid),
      mergeSound(std::move(services.MergeSound)) {}

// The steps depend on each other: the level must be bound before the limit and the price are
// computed, as both read UpgradeLevel().
void MergeGridUnitsController::Start() {
  if (battleSlot == nullptr && storage != nullptr) battleSlot = storage->Get<Battle::Data::BattleSlot>();
  if (battleSlot != nullptr) {
    // Created with level 0 the first time, so a purchase is saved with the battle slot.
    upgradeLevelRaw = battleSlot->EntityUpgrades.Get(static_cast<int>(Battle::Data::UpgradeType::MergeLimit), true);
  } else {
    // The controller's own level 0 stays in use here, so the limit and price can still be
    // computed, but an upgrade then changes only the value in memory.
    Log::TraceError(LogTag::Merge, "BattleSlot not found.");
  }
  UpdateMaxUnitCount();
  if (mergeGrid != nullptr) mergeGrid->CreateGrid();
  UpdateNextPrice();
}

void MergeGridUnitsController::TrySpawnUnit(EntityType unitType, int level) {
  // Tested before anything is made, so a full party costs no spawn and no despawn.
  if (unitsCount.Value() >= maxUnitCount.Value()) return;
  BattleEntity* unit = TrySpawnUnit(unitType, level, glm::vec3(0.0f), false);
  // A unit that found no cell would stay in the world without being counted or reachable through
  // the grid, so it is removed again.
  if (unit != nullptr && !TrySetUnitToGrid(*unit) && battleEntityController != nullptr) {
    battleEntityController->DespawnEntity(*unit);
  }
}

MergeGridUnitsController::BattleEntity* MergeGridUnitsController::TrySpawnUnit(EntityType unitType, int level,
                                                                               const glm::vec3& position,
                                                                               bool isMerge) {
  if (battleEntityController == nullptr) return nullptr;
  BattleEntity* unit = battleEntityController->TrySpawnEntity(unitType, level, position);
  // A merged unit skips the random draw, because TryMergeUnitWithCellUnit decides its buff from
  // the two old units.
  if (unit != nullptr && !isMerge && unitBuffController != nullptr) unitBuffController->TryAddRandomBuff(*unit, true);
  return unit;
}

bool MergeGridUnitsController::TrySetUnitToGrid(BattleEntity& unit) {
  if (mergeGrid == nullptr) return false;
  // Stops at the first cell that accepts the unit, so the counters go up once at most.
  for (MergeCell* cell : mergeGrid->FreeCells()) {
    if (TryPutNewUnitIntoCell(*cell, unit)) return true;
  }
  return false;
}

bool MergeGridUnitsController::TryPutNewUnitIntoCell(MergeCell& cell, BattleEntity& unit) {
  // The counters change only after the cell has really taken the unit, so a refused put needs no
  // correction.
  if (!cell.IsFree() || !TryPutUnitIntoCell(cell, unit)) return false;
  unitsCount = unitsCount.Value() + 1;
  spawnedUnitsCount = spawnedUnitsCount.Value() + 1;
  return true;
}

bool MergeGridUnitsController::TryPutUnitIntoCell(MergeCell& mergeCell, BattleEntity& unit) {
  // An occupied cell refuses before the unit is moved, so a refused put leaves it where it is.
  if (!mergeCell.IsFree()) return false;
  unit.GetTransform().SetPosition(mergeCell.CellWorldPosition);
  // The state machine keeps a start position of its own, so it has to be moved along with the
  // transform.
  if (auto* machine = unit.GetComponent<Battle::ViewController::EntityBaseStateMachine>()) {
    machine->SetStartPosition(mergeCell.CellWorldPosition);
  }
  return mergeCell.TryPutObjectIntoCell(&unit);
}

// Every check comes before the take, and the counters are left alone: a unit lifted for a move
// still belongs to the party.
MergeGridUnitsController::BattleEntity* MergeGridUnitsController::TryTakeUnitFromCell(MergeCell& mergeCell) {
  BattleEntity* unit = mergeCell.CellObject();
  if (unit == nullptr) return nullptr;
  const UnitStateMachine* machine = MergeUnitRules::UnitMachineOf(*unit);
  if (machine == nullptr || machine->EntityInBattle) return nullptr;
  return mergeCell.TakeObjectFromCell();
}

// Counts down without looking at what the cell returned, so the caller must pass an occupied cell.
MergeGridUnitsController::BattleEntity* MergeGridUnitsController::TryRemoveUnitFromCell(MergeCell& cell) {
  BattleEntity* unit = cell.TakeObjectFromCell();
  unitsCount = unitsCount.Value() - 1;
  spawnedUnitsCount = spawnedUnitsCount.Value() - 1;
  return unit;
}

// Runs in three stages: checks that change nothing, the swap in the cell with an undo for each
// failing step, then buffs, despawns and counters. The cell the dragged unit came from is not
// touched here, so freeing it is up to the caller.
bool MergeGridUnitsController::TryMergeUnitWithCellUnit(BattleEntity& unit, MergeCell& mergeCell) {
  BattleEntity* target = mergeCell.CellObject();
  // Dropping a unit onto itself must be refused, as it would otherwise count as both halves of the
  // merge and be despawned twice.
  if (target == nullptr || target == &unit) return false;
  const UnitStateMachine* targetMachine = MergeUnitRules::UnitMachineOf(*target);
  if (targetMachine == nullptr || targetMachine->EntityInBattle) return false;
  if (MergeUnitRules::UnitMachineOf(unit) == nullptr) return false;
  if (unit.Type() != target->Type() || unit.Level() != target->Level()) return false;

  const auto* entities = balance != nullptr ? balance->Get<Battle::Data::BattleEntitiesInfo>() : nullptr;
  if (entities == nullptr) {
    Log::TraceError(LogTag::Merge, "BattleEntitiesInfo not found.");
    return false;
  }
  const EntityType type = unit.Type();
  const int level = unit.Level();
  // The level cap: the table must list the next level of the kind.
  if (entities->FindInfo(Game::Core::Utils::EnumParser::NameOf(type), level + 1) == nullptr) return false;
  if (balance->Get<Battle::Data::BattleEntityObjectsContainer>() == nullptr) {
    Log::TraceError(LogTag::Merge, "BattleEntityObjectsContainer not found.");
    return false;
  }

  // The new unit is made while the old one still stands in the cell, so a failed spawn needs no
  // undo.
  BattleEntity* merged = TrySpawnUnit(type, level + 1, mergeCell.CellWorldPosition, true);
  if (merged == nullptr) return false;
  BattleEntity* taken = TryTakeUnitFromCell(mergeCell);
  if (taken == nullptr) {
    battleEntityController->DespawnEntity(*merged);
    return false;
  }
  if (!TryPutNewUnitIntoCell(mergeCell, *merged)) {
    // Goes straight to the cell instead of through TryPutNewUnitIntoCell, because the old unit
    // never left the counters and would be counted twice.
    mergeCell.TryPutObjectIntoCell(taken);
    battleEntityController->DespawnEntity(*merged);
    return false;
  }

  // Both buffs have to be read before the old units are despawned below. The merged unit takes the
  // dragged unit's multiplier, not the target's, when the types match.
  const auto* draggedBuff = unit.GetComponent<Battle::ViewController::EntityBuff>();
  const auto* targetBuff = taken->GetComponent<Battle::ViewController::EntityBuff>();
  if (draggedBuff != nullptr && targetBuff != nullptr && unitBuffController != nullptr) {
    if (draggedBuff->BuffType() == targetBuff->BuffType()) {
      unitBuffController->TryAddBuff(*merged, draggedBuff->BuffType(), draggedBuff->Multiplayer());
    } else if (draggedBuff->BuffType() != Battle::Data::EntityBuffType::None &&
               targetBuff->BuffType() != Battle::Data::EntityBuffType::None) {
      unitBuffController->TryAddRandomBuff(*merged, false);
    }
  }

  battleEntityController->DespawnEntity(unit);
  battleEntityController->DespawnEntity(*taken);
  // With 3 units standing and 3 spawned, the put above made both counters 4; taking off 2 and 1
  // leaves 2 standing and 3 spawned. A full party of 5 passes through 6 the same way, since the
  // put does not test the limit.
  unitsCount = unitsCount.Value() - 2;
  spawnedUnitsCount = spawnedUnitsCount.Value() - 1;
  if (mergeSound.IsSet() && audioController != nullptr) audioController->PlaySound(mergeSound);
  return true;
}

std::vector<MergeGridUnitsController::BattleEntity*> MergeGridUnitsController::GetUnits() {
  std::vector<BattleEntity*> units;
  if (mergeGrid == nullptr) return units;
  for (MergeCell* cell : mergeGrid->Cells()) {
    // Free cells must be skipped, because TryRemoveUnitFromCell would lower the counters for them
    // too.
    if (cell->IsFree()) continue;
    if (BattleEntity* unit = TryRemoveUnitFromCell(*cell)) units.push_back(unit);
  }
  return units;
}

void MergeGridUnitsController::ResetUnitsCount() {
  unitsCount = 0;
  spawnedUnitsCount = 0;
  // Raised last, so a listener that reads the counters already finds 0 in both.
  onResetUnitsCount.Invoke();
}

MergeGridUnitsController::MergeCell* MergeGridUnitsController::TryGetCellAtPosition(const glm::vec3& position) const {
  return mergeGrid != nullptr ? mergeGrid->TryGetCellAtPosition(position) : nullptr;
}

bool MergeGridUnitsController::TryGetUpgradesInfo(const std::vector<StatUpgrade>*& upgrades) const {
  // Cleared first, so a caller never keeps an old list after a false result.
  upgrades = nullptr;
  auto* table = balance != nullptr ? balance->Get<Battle::Data::UnitStatUpgradesInfo>() : nullptr;
  return table != nullptr && table->TryGetStateUpgradesInfo(Battle::Data::UpgradeType::MergeLimit, upgrades);
}

int MergeGridUnitsController::GetMaxUnitCount(const std::vector<StatUpgrade>* upgrades, int level) {
  const StatUpgrade* entry = MergeUnitRules::Entry(upgrades, level);
  return entry != nullptr ? MergeUnitRules::RoundHalfToEven(entry->Multiplier()) : DefaultMaxUnitCount;
}

float MergeGridUnitsController::GetPrice(const std::vector<StatUpgrade>* upgrades, int level) {
  const StatUpgrade* entry = MergeUnitRules::Entry(upgrades, level);
  // Without an entry the price is 0, which does not mean a free upgrade: IsUpgradeMax refuses when
  // the table or list is missing.
  return entry != nullptr ? entry->Price() : 0.0f;
}

void MergeGridUnitsController::UpdateMaxUnitCount() {
  const std::vector<StatUpgrade>* upgrades = nullptr;
  maxUnitCount = TryGetUpgradesInfo(upgrades) ? GetMaxUnitCount(upgrades, UpgradeLevel()) : DefaultMaxUnitCount;
}

void MergeGridUnitsController::UpdateNextPrice() {
  const std::vector<StatUpgrade>* upgrades = nullptr;
  // At the last level the index is clamped, so the last price is repeated: with four entries,
  // level 3 asks for 4 and reads 3 again. Use IsUpgradeMax to tell whether a next level exists.
  coinsNextPrice = TryGetUpgradesInfo(upgrades) ? GetPrice(upgrades, UpgradeLevel() + 1) : 0.0f;
}

bool MergeGridUnitsController::IsUpgradeMax() const {
  const std::vector<StatUpgrade>* upgrades = nullptr;
  // Counting a missing table as the maximum blocks the purchase.
  if (!TryGetUpgradesInfo(upgrades)) return true;
  // The size is cast before the subtraction, so an empty list gives -1 and any level from 0 up is
  // the maximum. With three entries the maximum is level 2.
  return UpgradeLevel() >= static_cast<int>(upgrades->size()) - 1;
}

bool MergeGridUnitsController::HasEnoughResourcesForUpgrade() const {
  const std::vector<StatUpgrade>* upgrades = nullptr;
  if (!TryGetUpgradesInfo(upgrades) || resourcesController == nullptr) return false;
  return resourcesController->HasEnoughResource(MergeUnitRules::Coin, GetPrice(upgrades, UpgradeLevel() + 1));
}

bool MergeGridUnitsController::TryUpgradeMergeLimit() {
  const std::vector<StatUpgrade>* upgrades = nullptr;
  // The maximum has to be ruled out first, because the clamped price lookup would otherwise charge
  // the last level again.
  if (IsUpgradeMax() || !TryGetUpgradesInfo(upgrades) || resourcesController == nullptr) return false;
  const double coins = resourcesController->GetResource(MergeUnitRules::Coin);
  const double price = GetPrice(upgrades, UpgradeLevel() + 1);
  if (coins < price) return false;
  // A purchase is a negative addition to the same resource.
  resourcesController->TryAddResource(MergeUnitRules::Coin, -price);
  *upgradeLevelRaw = UpgradeLevel() + 1;
  // Both values come from the level, so they are refreshed only after it has been raised.
  UpdateMaxUnitCount();
  UpdateNextPrice();
  return true;
}

}  // namespace Game::Merge::Controller
