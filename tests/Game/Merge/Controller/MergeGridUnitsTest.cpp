#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Core/Audio/Controller/AudioController.h"
#include "Engine/Audio/SilentAudioBackend.h"
#include "Game/Battle/Controller/IUpgradeWallet.h"
#include "Game/Battle/Controller/UnitBuffController.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Battle/Data/UnitBuffsInfo.h"
#include "Game/Battle/Data/UnitStatUpgradesInfo.h"
#include "Game/Battle/ViewController/EntityBuff.h"
#include "Game/Battle/ViewController/UnitStateMachine.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Merge/Controller/MergeGridUnitsController.h"
#include "Game/Merge/ViewController/MergeCell.h"
#include "Game/Merge/ViewController/MergeGridViewController.h"
#include "Quillfern/Persistence/SlotBase.h"
#include "Support/BattleHarness.h"

namespace MergeGridUnitsTests {

using Game::Battle::Data::EntityBuffType;
using Game::Battle::ViewController::BattleEntity;
using Game::Battle::ViewController::EntityBuff;
using Game::Battle::ViewController::EntityType;
using Game::Battle::ViewController::UnitStateMachine;
using Game::Merge::Controller::MergeGridUnitsController;
using Game::Merge::ViewController::MergeCell;
using Game::Merge::ViewController::MergeGridViewController;

// Copies the whole stream buffer, so line breaks arrive unchanged. A file that cannot be opened
// gives an empty string, not a failure here.
std::string ShippedText(const std::string& relative) {
  std::ifstream in(std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data" / relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A stock of coins the party-limit upgrade pays from.
class Wallet final : public Game::Battle::Controller::IUpgradeWallet {
 public:
  // Public so that a test can set the stock outright before it buys.
  double Coins = 0;
  // An id other than coin reads as 0, so a positive amount of it is never covered.
  double GetResource(const std::string& id) const override { return id == "coin" ? Coins : 0; }
  bool HasEnoughResource(const std::string& id, double amount) const override { return GetResource(id) >= amount; }
  // A payment is a negative amount. It is refused when the stock would fall below zero, and Coins
  // then stays as it was: 20 coins with -300 gives false and still 20.
  bool TryAddResource(const std::string& id, double amount) override {
    if (id != "coin" || Coins + amount < 0) return false;
    Coins += amount;
    return true;
  }
};

// The party-limit column pair of the upgrade table, one level per value.
std::string UpgradeTable(const std::vector<std::pair<float, float>>& priceAndLimit) {
  // Eight tab-separated columns; the rows below must keep to this order.
  std::string text = "Attack price\tAttack multiplier\tAttack Rate price\tAttack Rate multiplier\tHP price\t"
                     "HP multiplier\tMerge limit price\tMerge limit value\n";
  for (const auto& [price, limit] : priceAndLimit) {
    std::ostringstream row;
    // Six leading tabs leave the attack, rate and HP columns empty, so the price lands in the
    // seventh column and the limit in the eighth.
    row << "\t\t\t\t\t\t" << price << "\t" << limit << "\n";
    text += row.str();
  }
  return text;
}

// Spiders of levels 1 to 3 and a level-1 slime on a 5 x 3 grid of 2-unit cells, through the
// battle harness's entity registry; in location 2, so buffs are given, from a buff table whose
// chances are 0: a spawn draws none, a draw without chance always gives the last row.
class MergeUnits : public testing::Test {
 protected:
  MergeUnits() {
    // Placed in the harness's content before the grid component is created and sized further down.
    battle.content.Write("templates/Merge/MergeCellHighlight.json", ShippedText("templates/Merge/MergeCellHighlight.json"));
    for (int level = 1; level <= 3; ++level) battle.Define(Spec(EntityType::Spider, level));
    battle.Define(Spec(EntityType::Slime, 1));
    buffs.OnData(std::string("Type\tChance\tMultiplier\nAttack\t0\t1.5\nHitPoints\t0\t2\n"));
    // The row index is the upgrade level: level 0 is free with limit 5, level 1 costs 50 for limit
    // 6. The two halves are there for the rounding test, since 7.5 and 8.5 both become 8 when
    // halves go to the even number.
    upgrades.OnData(UpgradeTable({{0, 5}, {50, 6}, {150, 7.5f}, {300, 8.5f}}));
    // The list replaces the whole set of tables. Tests further down call this again with a shorter
    // list to take a table away.
    battle.balance.SetTables({&battle.entitiesInfo, &battle.objects, &upgrades, &buffs});
    progress->CurrentLocation = 2;
    // Works on pointers to the balance and the progress slot; both are declared before this member
    // and so are destroyed after it.
    buffController = std::make_unique<Game::Battle::Controller::UnitBuffController>(&battle.balance, progress.get());
    Engine::GameObject& object = battle.app.Scenes().CreateGameObject("Grid");
    grid = &object.AddComponent<MergeGridViewController>();
    grid->SetSize(5, 3, {2, 2});
  }

  static TestSupport::BattleHarness::EntityKind Spec(EntityType type, int level) {
    return TestSupport::BattleHarness::EntityKind(type, level);
  }

  // Called by each test and not by the constructor, so a test can first resize the grid or write a
  // saved level into the slot. Start has run by the time the reference is returned, so limit and
  // price can be read at once. A second call would destroy the first controller and leave its
  // reference dangling.
  MergeGridUnitsController& Make() {
    MergeGridUnitsController::Services services;
    services.BattleEntityController = battle.controller;
    services.ResourcesController = &wallet;
    services.UnitBuffController = buffController.get();
    services.Balance = &battle.balance;
    // The fixture keeps ownership of the slot, which lets tests look at what was saved without
    // asking the controller.
    services.BattleSlot = slot.get();
    services.MergeGrid = grid;
    services.AudioController = &battle.app.Scenes().CreateGameObject("Audio").AddComponent<Core::Audio::Controller::AudioController>();
    services.MergeSound = {"merge", 0.4f};
    controller = std::make_unique<MergeGridUnitsController>(std::move(services));
    controller->Start();
    return *controller;
  }

  // Null for a free cell. The cell itself is dereferenced unchecked, so x and z must lie within
  // the grid.
  BattleEntity* At(int x, int z) const { return grid->GetCell(x, z)->CellObject(); }
  // A unit of the kind and level straight into the cell, as spawning would put it.
  BattleEntity& Put(int x, int z, EntityType type = EntityType::Spider, int level = 1) {
    // The unit is dereferenced even after a failed expectation, so kind and level must be among
    // those the constructor defines. Make must have run too, as the controller is null until then.
    BattleEntity* unit = battle.Spawn(type, level, {});
    EXPECT_NE(unit, nullptr);
    EXPECT_TRUE(controller->TryPutNewUnitIntoCell(*grid->GetCell(x, z), *unit));
    return *unit;
  }
  // Lifts the unit of the cell as the drag controller does.
  BattleEntity& Take(int x, int z) {
    // A unit in battle is not handed out and would give null here, so such a cell has to be tested
    // by calling TryTakeUnitFromCell directly.
    BattleEntity* unit = MergeGridUnitsController::TryTakeUnitFromCell(*grid->GetCell(x, z));
    EXPECT_NE(unit, nullptr);
    return *unit;
  }
  // The first number is the units on the grid, the second the size of the spawned party. They part
  // ways on a merge: two spawned units give 2 and 2, and after merging 1 and 2.
  std::pair<int, int> Counters() const {
    return {controller->UnitsCount().Value(), controller->SpawnedUnitsCount().Value()};
  }
  // Counts units whether they stand in a cell or have been lifted, which the grid cannot show.
  std::size_t Registered() const { return battle.controller->Entities().Count(); }

  // Declared first and therefore destroyed last, after the controller at the bottom that was given
  // pointers into it.
  TestSupport::BattleHarness battle;
  Game::Battle::Data::UnitBuffsInfo buffs;
  Game::Battle::Data::UnitStatUpgradesInfo upgrades;
  std::unique_ptr<Game::Data::ProgressSlot> progress = Quillfern::Persistence::MakeSlot<Game::Data::ProgressSlot>();
  std::unique_ptr<Game::Battle::Data::BattleSlot> slot = Quillfern::Persistence::MakeSlot<Game::Battle::Data::BattleSlot>();
  std::unique_ptr<Game::Battle::Controller::UnitBuffController> buffController;
  Wallet wallet;
  // Borrowed: the component belongs to the Grid object in the harness's scene.
  MergeGridViewController* grid = nullptr;
  std::unique_ptr<MergeGridUnitsController> controller;
};

TEST_F(MergeUnits, SpawnsTakeTheFreeCellsInOrderUntilThePartyLimit) {
  MergeGridUnitsController& units = Make();
  ASSERT_EQ(units.MaxUnitCount().Value(), 5);
  // Seven tries against a limit of 5, so the last two must be turned away.
  for (int i = 0; i < 7; ++i) units.TrySpawnUnit(EntityType::Spider, MergeGridUnitsController::SpawnLevel);
  // Refused from the sixth on: nothing was made for them.
  EXPECT_EQ(Registered(), 5u);
  EXPECT_EQ(Counters(), std::make_pair(5, 5));
  // The spawn order: the z = 2 row from its middle column outwards, left before right, giving x =
  // 2, 1, 3, 0, 4.
  for (const auto& [x, z] : std::vector<std::pair<int, int>>{{2, 2}, {1, 2}, {3, 2}, {0, 2}, {4, 2}}) {
    BattleEntity* unit = At(x, z);
    ASSERT_NE(unit, nullptr) << x << "," << z;
    EXPECT_EQ(unit->Type(), EntityType::Spider);
    EXPECT_EQ(unit->Level(), 1);
    // Standing on the cell, which is where it walks back to.
    EXPECT_EQ(unit->GetTransform().Position(), grid->GetCell(x, z)->CellWorldPosition);
    EXPECT_EQ(unit->GetComponent<UnitStateMachine>()->StartPosition, grid->GetCell(x, z)->CellWorldPosition);
  }
  // Five units fill the z = 2 row exactly, so the row before it is still empty.
  EXPECT_EQ(At(2, 1), nullptr);
}

TEST_F(MergeUnits, ASpawnWithoutAFreeCellIsUndone) {
  // One cell with the limit still at 5 makes the grid run out before the party limit does. It has
  // to happen before Make.
  grid->SetSize(1, 1, {2, 2});
  MergeGridUnitsController& units = Make();
  units.TrySpawnUnit(EntityType::Spider, 1);
  BattleEntity* first = At(0, 0);
  ASSERT_NE(first, nullptr);
  // The unit count is below the limit, so a unit is made, finds no cell and is despawned.
  units.TrySpawnUnit(EntityType::Spider, 1);
  // A unit left behind by the failed spawn would make this 2.
  EXPECT_EQ(Registered(), 1u);
  EXPECT_EQ(At(0, 0), first);
  EXPECT_EQ(Counters(), std::make_pair(1, 1));
}

TEST_F(MergeUnits, TwoEqualUnitsMergeIntoTheNextLevelInTheTargetCell) {
  MergeGridUnitsController& units = Make();
  units.TrySpawnUnit(EntityType::Spider, 1);
  units.TrySpawnUnit(EntityType::Spider, 1);
  // A Ref turns false once its entity is gone, so the checks after the merge need not touch the
  // destroyed units. The plain reference to the dragged unit must not be used after a successful
  // merge.
  Engine::Ref<BattleEntity> target = At(2, 2);
  BattleEntity& dragged = Take(1, 2);
  Engine::Ref<BattleEntity> draggedRef = &dragged;
  // The dragged unit has already left its cell, while the target still stands in its own.
  ASSERT_TRUE(units.TryMergeUnitWithCellUnit(dragged, *grid->GetCell(2, 2)));
  BattleEntity* merged = At(2, 2);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->Type(), EntityType::Spider);
  EXPECT_EQ(merged->Level(), 2);
  EXPECT_EQ(merged->GetTransform().Position(), grid->GetCell(2, 2)->CellWorldPosition);
  EXPECT_FALSE(target);
  EXPECT_FALSE(draggedRef);
  EXPECT_TRUE(grid->GetCell(1, 2)->IsFree());
  // Two units despawned and one made: 2 - 2 + 1 = 1.
  EXPECT_EQ(Registered(), 1u);
  // A merge lowers the unit count by one and keeps the party size.
  EXPECT_EQ(Counters(), std::make_pair(1, 2));
  // Counted under the sound id given in Make. The cast to a reference throws if the harness runs
  // on another audio backend.
  EXPECT_EQ(dynamic_cast<Engine::SilentAudioBackend&>(battle.app.AudioBackend()).PlayingCount("merge"), 1);
}

TEST_F(MergeUnits, RefusedMergesLeaveBothUnitsAsTheyWere) {
  MergeGridUnitsController& units = Make();
  struct Case {
    const char* Name;
    EntityType TargetType;
    int TargetLevel;
    EntityType DraggedType;
    int DraggedLevel;
  };
  // Each case breaks one condition. The first pair is equal, but spiders are defined only up to
  // level 3, so there is no level 4 to become; the second differs in level alone and the third in
  // kind alone.
  for (const Case& c : {Case{"top level of the table", EntityType::Spider, 3, EntityType::Spider, 3},
                        Case{"other level", EntityType::Spider, 1, EntityType::Spider, 2},
                        Case{"other kind", EntityType::Spider, 1, EntityType::Slime, 1}}) {
    BattleEntity& target = Put(0, 0, c.TargetType, c.TargetLevel);
    BattleEntity& dragged = Put(1, 0, c.DraggedType, c.DraggedLevel);
    // The result is dropped because it is the unit that dragged already refers to.
    Take(1, 0);
    // Read after the lift, so the comparison below covers the merge attempt alone.
    const auto before = Counters();
    EXPECT_FALSE(units.TryMergeUnitWithCellUnit(dragged, *grid->GetCell(0, 0))) << c.Name;
    EXPECT_EQ(At(0, 0), &target) << c.Name;
    EXPECT_EQ(target.Level(), c.TargetLevel) << c.Name;
    EXPECT_TRUE(Engine::Ref<BattleEntity>(&dragged)) << c.Name;
    EXPECT_EQ(Counters(), before) << c.Name;
    EXPECT_EQ(Registered(), 2u) << c.Name;
    // The count runs on over all cases, which works because no merge in this test succeeds.
    EXPECT_EQ(dynamic_cast<Engine::SilentAudioBackend&>(battle.app.AudioBackend()).StartedCount(), 0) << c.Name;
    // Clear the grid for the next case.
    ASSERT_TRUE(MergeGridUnitsController::TryPutUnitIntoCell(*grid->GetCell(1, 0), dragged));
    // GetUnits empties the cells but leaves the units alive, so each one still has to be
    // despawned.
    for (BattleEntity* unit : units.GetUnits()) battle.controller->DespawnEntity(*unit);
    units.ResetUnitsCount();
  }
}

TEST_F(MergeUnits, AUnitInBattleIsNeitherTakenNorMergedInto) {
  MergeGridUnitsController& units = Make();
  BattleEntity& fighting = Put(0, 0);
  BattleEntity& other = Put(1, 0);
  // This flag is the only thing in the way: both units are level 1 spiders and would otherwise
  // merge.
  fighting.GetComponent<UnitStateMachine>()->EntityInBattle = true;
  EXPECT_EQ(MergeGridUnitsController::TryTakeUnitFromCell(*grid->GetCell(0, 0)), nullptr);
  EXPECT_EQ(At(0, 0), &fighting);
  BattleEntity& dragged = Take(1, 0);
  EXPECT_EQ(&dragged, &other);
  EXPECT_FALSE(units.TryMergeUnitWithCellUnit(dragged, *grid->GetCell(0, 0)));
  EXPECT_EQ(At(0, 0), &fighting);
  EXPECT_EQ(Registered(), 2u);
}

TEST_F(MergeUnits, MergedBuffsFollowTheOldUnitsBuffs) {
  MergeGridUnitsController& units = Make();
  // HasComponent tells a unit with no buff part at all from one that carries a part of type None.
  // Both mean that the merged unit gets no buff, and each has its own case.
  struct Side {
    bool HasComponent;
    EntityBuffType Type;
    float Multiplier;
  };
  struct Case {
    const char* Name;
    Side Dragged, Target;
    EntityBuffType Expected;  // None: no buff on the merged unit
    float ExpectedMultiplier;
  };
  for (const Case& c : {
           Case{"equal types keep the dragged unit's multiplier", {true, EntityBuffType::Attack, 1.7f},
                {true, EntityBuffType::Attack, 1.2f}, EntityBuffType::Attack, 1.7f},
           // The table's chances are 0, so the draw always falls to its last row.
           Case{"two different buffs draw one", {true, EntityBuffType::Attack, 1.5f},
                {true, EntityBuffType::HitPoints, 2}, EntityBuffType::HitPoints, 2},
           Case{"one without buff gives none", {true, EntityBuffType::Attack, 1.5f}, {true, EntityBuffType::None, 1},
                EntityBuffType::None, 1},
           Case{"one without the part gives none", {false, EntityBuffType::None, 1},
                {true, EntityBuffType::Attack, 1.5f}, EntityBuffType::None, 1},
       }) {
    BattleEntity& target = Put(0, 0);
    BattleEntity& dragged = Put(1, 0);
    // Spawns with chance never draw from this table.
    EXPECT_EQ(target.GetComponent<EntityBuff>(), nullptr);
    // The spawn added no buff part, so the case's part is attached by hand. The pair holds a
    // pointer, so the part goes onto the real unit.
    for (auto [unit, side] : {std::pair{&dragged, c.Dragged}, std::pair{&target, c.Target}}) {
      if (side.HasComponent) unit->GetGameObject().AddComponent<EntityBuff>().Init(side.Type, side.Multiplier);
    }
    Take(1, 0);
    ASSERT_TRUE(units.TryMergeUnitWithCellUnit(dragged, *grid->GetCell(0, 0))) << c.Name;
    const EntityBuff* buff = At(0, 0)->GetComponent<EntityBuff>();
    // A missing part and a part of type None count as the same result here.
    EXPECT_EQ(buff != nullptr ? buff->BuffType() : EntityBuffType::None, c.Expected) << c.Name;
    // When None is expected the pointer may be null, so the multiplier is read only for a real
    // buff.
    if (c.Expected != EntityBuffType::None) {
      EXPECT_FLOAT_EQ(buff->Multiplayer(), c.ExpectedMultiplier) << c.Name;
    }
    // No need to put the dragged unit back here: the merge succeeded, and the merged unit in the
    // target cell is the only one left.
    for (BattleEntity* unit : units.GetUnits()) battle.controller->DespawnEntity(*unit);
    units.ResetUnitsCount();
  }
}

TEST_F(MergeUnits, AMergeWithoutItsTablesIsRefusedAndLogged) {
  MergeGridUnitsController& units = Make();
  struct Case {
    std::vector<Engine::AssetRef<Engine::Asset>> Tables;
    const char* Message;
  };
  // Each case leaves out one of the two tables a merge needs, and the message names the one left
  // out.
  for (const Case& c : {Case{{&battle.objects, &upgrades}, "BattleEntitiesInfo not found."},
                        Case{{&battle.entitiesInfo, &upgrades}, "BattleEntityObjectsContainer not found."}}) {
    // Both units are made while the full set of tables is still in place; only the merge runs
    // without it.
    BattleEntity& target = Put(0, 0);
    BattleEntity& dragged = Put(1, 0);
    Take(1, 0);
    battle.balance.SetTables(c.Tables);
    // Drops what the setup logged, so that the check below can demand exactly one error.
    battle.log.messages.clear();
    EXPECT_FALSE(units.TryMergeUnitWithCellUnit(dragged, *grid->GetCell(0, 0)));
    EXPECT_EQ(At(0, 0), &target);
    // Stops the test on a mismatch, so back() on the next line is never called on an empty list.
    ASSERT_THAT(battle.log.Errors(), testing::ElementsAre(c.Message));
    EXPECT_EQ(battle.log.messages.back().Tag, "Merge");
    ASSERT_TRUE(MergeGridUnitsController::TryPutUnitIntoCell(*grid->GetCell(1, 0), dragged));
    for (BattleEntity* unit : units.GetUnits()) battle.controller->DespawnEntity(*unit);
    units.ResetUnitsCount();
    // The next case spawns its own pair and needs the full set again.
    battle.balance.SetTables({&battle.entitiesInfo, &battle.objects, &upgrades, &buffs});
  }
}

TEST_F(MergeUnits, GetUnitsLiftsEveryUnitAndTheResetRefillsTheCounters) {
  MergeGridUnitsController& units = Make();
  for (int i = 0; i < 3; ++i) units.TrySpawnUnit(EntityType::Spider, 1);
  int resets = 0;
  units.OnResetUnitsCountEvent().Add([&resets] { ++resets; });
  std::vector<int> seen;
  // Added after the three spawns, so the first value seen is the 2 left by the first lift.
  units.UnitsCount().OnChanged().Add([&seen](int value) { seen.push_back(value); });
  // Cell order: x-major, so (1,2), (2,2), (3,2).
  const std::vector<BattleEntity*> expected{At(1, 2), At(2, 2), At(3, 2)};
  // The expected list had to be read beforehand, because the cells are empty after this call. The
  // count drops once per lifted unit, not once for the whole batch.
  EXPECT_EQ(units.GetUnits(), expected);
  EXPECT_EQ(seen, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(Counters(), std::make_pair(0, 0));
  for (MergeCell* cell : grid->Cells()) EXPECT_TRUE(cell->IsFree());
  // Lifting brings the counters to zero without raising the event; only the explicit reset
  // announces it.
  EXPECT_EQ(resets, 0);
  units.ResetUnitsCount();
  EXPECT_EQ(resets, 1);
}

TEST_F(MergeUnits, ThePartyLimitRoundsHalvesToEvenAndStopsAtTheLastLevel) {
  // Filled through the reference parameter below; the list itself belongs to the upgrade table.
  const std::vector<Game::Battle::Data::StatUpgrade>* list = nullptr;
  MergeGridUnitsController& units = Make();
  ASSERT_TRUE(units.TryGetUpgradesInfo(list));
  struct Case {
    int Level;
    int Limit;
  };
  // Levels outside the table use its nearest row: -1 reads row 0 and 9 reads row 3. Limit 8.5 at
  // level 3 gives 8, where rounding halves up would give 9.
  for (const Case& c : {Case{-1, 5}, Case{0, 5}, Case{1, 6}, Case{2, 8}, Case{3, 8}, Case{9, 8}}) {
    EXPECT_EQ(MergeGridUnitsController::GetMaxUnitCount(list, c.Level), c.Limit) << c.Level;
  }
  EXPECT_EQ(MergeGridUnitsController::GetMaxUnitCount(nullptr, 1), MergeGridUnitsController::DefaultMaxUnitCount);

  // Buying level by level: each pays the next price in coins and saves the level in the slot.
  wallet.Coins = 520;
  EXPECT_FLOAT_EQ(units.CoinsNextPrice(), 50);
  std::vector<int> limits;
  // Every pass either raises the level or leaves the test through an ASSERT, so the loop cannot
  // spin. Levels 1, 2 and 3 cost 50 + 150 + 300 = 500 of the 520 coins.
  while (!units.IsUpgradeMax()) {
    ASSERT_TRUE(units.HasEnoughResourcesForUpgrade());
    ASSERT_TRUE(units.TryUpgradeMergeLimit());
    limits.push_back(units.MaxUnitCount().Value());
  }
  // The last level is paid for although it leaves the limit at 8.
  EXPECT_EQ(limits, (std::vector<int>{6, 8, 8}));
  EXPECT_EQ(units.UpgradeLevel(), 3);
  EXPECT_DOUBLE_EQ(wallet.Coins, 20);
  // Read from the slot and not from the controller, to show that the level is really stored.
  EXPECT_EQ(slot->EntityUpgrades.Get(static_cast<int>(Game::Battle::Data::UpgradeType::MergeLimit), false)->Value(), 3);
  EXPECT_FALSE(units.TryUpgradeMergeLimit());
  EXPECT_DOUBLE_EQ(wallet.Coins, 20);
}

TEST_F(MergeUnits, AnUpgradeNeedsItsCoinsAndTheTable) {
  MergeGridUnitsController& units = Make();
  // One coin short of the 50 that level 1 costs.
  wallet.Coins = 49;
  EXPECT_FALSE(units.HasEnoughResourcesForUpgrade());
  EXPECT_FALSE(units.TryUpgradeMergeLimit());
  EXPECT_EQ(units.UpgradeLevel(), 0);
  EXPECT_DOUBLE_EQ(wallet.Coins, 49);

  // Without the upgrade table: the default limit, no price, nothing to buy.
  battle.balance.SetTables({&battle.entitiesInfo, &battle.objects});
  // More than any price in the table, so a refusal can only come from the missing table.
  wallet.Coins = 1000;
  // The tables were swapped after Start, so limit and price are worked out again by explicit
  // calls.
  units.UpdateMaxUnitCount();
  units.UpdateNextPrice();
  EXPECT_EQ(units.MaxUnitCount().Value(), MergeGridUnitsController::DefaultMaxUnitCount);
  EXPECT_FLOAT_EQ(units.CoinsNextPrice(), 0);
  EXPECT_TRUE(units.IsUpgradeMax());
  EXPECT_FALSE(units.HasEnoughResourcesForUpgrade());
  EXPECT_FALSE(units.TryUpgradeMergeLimit());
  EXPECT_DOUBLE_EQ(wallet.Coins, 1000);
}

TEST_F(MergeUnits, StartKeepsTheSavedPartyLimitLevel) {
  // Written before Make, because Start has to find it. Level 2 means a limit of 7.5 rounded to 8
  // and a next price of 300 from row 3.
  slot->EntityUpgrades.Get(static_cast<int>(Game::Battle::Data::UpgradeType::MergeLimit), true)->SetValue(2);
  MergeGridUnitsController& units = Make();
  EXPECT_EQ(units.UpgradeLevel(), 2);
  EXPECT_EQ(units.MaxUnitCount().Value(), 8);
  EXPECT_FLOAT_EQ(units.CoinsNextPrice(), 300);
  EXPECT_EQ(grid->Cells().size(), 15u);
}

}  // namespace MergeGridUnitsTests
