/*
 * Feeds tab-separated sheets to the battle tables and checks which records they keep. Each sheet
 * starts with a header row, and the rows after it become records, continue the location or wave
 * above them, or are dropped when a needed cell is missing or unreadable. The tests then query the
 * lookups, including the ones that must find nothing. The sheets mix good and bad rows on purpose,
 * so the expected counts are smaller than the number of rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Game/Battle/Data/BattleEntitiesInfo.h"
#include "Game/Battle/Data/BattleUnitsSpawnCountInfo.h"
#include "Game/Battle/Data/BattleWavesInfo.h"
#include "Game/Battle/Data/UnitBuffsInfo.h"
#include "Game/Battle/Data/UnitStatUpgradesInfo.h"
#include "Game/Battle/Data/UnitsOnLocationsInfo.h"

namespace BattleTablesTests {

using namespace Game::Battle::Data;
using Game::Economy::Data::KeyValueItem;

// Table assets need a running application; the sheets are given as the tab-separated text a
// fetch would bring.
class BattleTables : public testing::Test {
 protected:
  Engine::Application app{Engine::ApplicationSettings{}};
};

// Flattens a price or reward into one comparable string, in list order and with a semicolon after
// each item, such as "coin=8;gem=1;". An empty list gives an empty string.
std::string Items(const std::vector<KeyValueItem>& items) {
  std::string text;
  for (const auto& item : items) text += item.ToString() + ";";
  return text;
}

TEST_F(BattleTables, EntityRowsReadEveryColumnAndFallBackToDefaults) {
  BattleEntitiesInfo table;
  // Six data rows leave three records. The Imp row fills only 11 of the 18 columns and is still
  // accepted, with the missing ones at their defaults, while the row with just a kind and a level
  // is dropped.
  table.OnData(
      "Collection\tLevel\tReward\tSpeed\tHP\tAttack\tAttack Rate\tAttack Type\tAbility Type\tAttack Range\t"
      "Splash Radius\tDamage Type\tPhysical resist\tMagic resist\tAbility Power\tAbility Cooldown\tAbility Radius\t"
      "Ability Cast Range\n"
      "Zerg\t2\tcoin=8,gem=1\t5\t22\t4.5\t0.8\tmelee\tExplode\t1\t0\tPhysicalNormal\t0.25\t-0.5\t15\t10\t2\t1.5\n"
      "Imp\t1\t\t3.5\t18\t5\t1.5\tRange\t\t6\t1.5\n"
      // Skipped: too few cells, no Collection cell, a Level that is no integer.
      "Imp\t2\n"
      "\t\n"
      "Imp\t2.5\t\t1\n"
      // An unknown enumeration name falls back; a duplicate row is kept.
      "Zerg\t2\t\t1\t1\t1\t1\tThrow\tFly\t1\t1\tSharp\n");
  const auto& rows = table.Infos();
  ASSERT_EQ(rows.size(), 3u);

  const BattleEntityInfo& zerg = rows[0];
  EXPECT_EQ(zerg.Id, BattleEntityDescriptor("Zerg", 2));
  EXPECT_EQ(Items(zerg.Reward), "coin=8;gem=1;");
  EXPECT_FLOAT_EQ(zerg.Speed, 5);
  EXPECT_FLOAT_EQ(zerg.HP, 22);
  EXPECT_FLOAT_EQ(zerg.Attack, 4.5f);
  EXPECT_FLOAT_EQ(zerg.AttackRate, 0.8f);
  EXPECT_EQ(zerg.AttackType, BattleAttackType::Melee);
  EXPECT_EQ(zerg.AbilityType, BattleAbilityType::Explode);
  EXPECT_FLOAT_EQ(zerg.AttackRange, 1);
  EXPECT_FLOAT_EQ(zerg.SplashRadius, 0);
  EXPECT_EQ(zerg.DamageType, DamageType::PhysicalNormal);
  EXPECT_FLOAT_EQ(zerg.PhysicalResist, 0.25f);
  EXPECT_FLOAT_EQ(zerg.MagicResist, -0.5f);
  EXPECT_FLOAT_EQ(zerg.AbilityPower, 15);
  EXPECT_FLOAT_EQ(zerg.AbilityCooldown, 10);
  EXPECT_FLOAT_EQ(zerg.AbilityRadius, 2);
  EXPECT_FLOAT_EQ(zerg.AbilityCastRange, 1.5f);

  // A ranged row without "Damage Type" is ranged with the Unknown damage type.
  const BattleEntityInfo& imp = rows[1];
  EXPECT_EQ(imp.Id, BattleEntityDescriptor("Imp", 1));
  EXPECT_TRUE(imp.Reward.empty());
  EXPECT_EQ(imp.AttackType, BattleAttackType::Range);
  EXPECT_EQ(imp.AbilityType, BattleAbilityType::None);
  EXPECT_EQ(imp.DamageType, DamageType::Unknown);
  EXPECT_FLOAT_EQ(imp.SplashRadius, 1.5f);
  EXPECT_FLOAT_EQ(imp.PhysicalResist, 0);
  EXPECT_FLOAT_EQ(imp.AbilityCastRange, 0);

  // The made-up names in the last row fall back one by one: "Throw" to Melee, "Fly" to None and
  // "Sharp" to Unknown. The row itself is not lost.
  EXPECT_EQ(rows[2].AttackType, BattleAttackType::Melee);
  EXPECT_EQ(rows[2].AbilityType, BattleAbilityType::None);
  EXPECT_EQ(rows[2].DamageType, DamageType::Unknown);

  // Lookups take the first of the duplicates and match the kind's name in any letter case.
  EXPECT_EQ(table.FindInfo("Zerg", 2), &rows[0]);
  EXPECT_EQ(table.FindInfo("IMP", 1), &rows[1]);
  // Both rows meant for Imp at other levels were skipped, so this lookup finds nothing; it does
  // not fall back to level 1.
  EXPECT_EQ(table.FindInfo("Imp", 2), nullptr);
}

TEST_F(BattleTables, WaveRowsContinueTheLastLocationAndWave) {
  BattleWavesInfo table;
  // A blank location or wave cell repeats the last one, so the second row is another Skeleton in
  // wave 0 of location 1. Naming location 2 also ends the current wave, which is why the Golem
  // there has nowhere to go until a wave is given. The Golem of wave 1 has no position cells and
  // lands at 0, 0.
  table.OnData(
      "Location\tWave\tCollection\tLevel\tX\tY\n"
      "1\t0\tSkeleton\t1\t0\t0\n"
      "\t\tSkeleton\t1\t0\t1\n"
      "1\t1\tGolem\t2\n"
      "2\t\tGolem\t1\t1\t1\n"  // a new location without a wave: the entry stays, the enemy does not
      "\t0\tZerg\t3\t2\t0\n"
      "\t0\tZerg\tx\t2\t1\n");  // no integer level: skipped
  const auto& locations = table.LocationWaves();
  ASSERT_EQ(locations.size(), 2u);
  EXPECT_EQ(locations[0].Location, 1);
  ASSERT_EQ(locations[0].Waves.size(), 2u);
  const BattleWaveInfo& first = locations[0].Waves[0];
  EXPECT_EQ(first.Index, 0);
  ASSERT_EQ(first.Entities.size(), 2u);
  EXPECT_EQ(first.Entities[0].Id, BattleEntityDescriptor("Skeleton", 1));
  EXPECT_EQ(first.Entities[1].Id, BattleEntityDescriptor("Skeleton", 1));
  EXPECT_EQ(first.Entities[1].Y, 1);
  const BattleWaveInfo& second = locations[0].Waves[1];
  EXPECT_EQ(second.Index, 1);
  ASSERT_EQ(second.Entities.size(), 1u);
  EXPECT_EQ(second.Entities[0].Id, BattleEntityDescriptor("Golem", 2));
  EXPECT_EQ(second.Entities[0].X, 0);
  EXPECT_EQ(second.Entities[0].Y, 0);

  EXPECT_EQ(locations[1].Location, 2);
  // The Golem without a wave created none, and the second Zerg was skipped for its level, so one
  // wave with one enemy remains.
  ASSERT_EQ(locations[1].Waves.size(), 1u);
  ASSERT_EQ(locations[1].Waves[0].Entities.size(), 1u);
  EXPECT_EQ(locations[1].Waves[0].Entities[0].Id, BattleEntityDescriptor("Zerg", 3));
  EXPECT_EQ(locations[1].Waves[0].Entities[0].X, 2);
}

TEST_F(BattleTables, WaveRowsBeforeAnyLocationAreSkipped) {
  BattleWavesInfo table;
  // The first row has no location to belong to and disappears. The second names location 3 but no
  // wave, so the location is kept without any waves.
  table.OnData("Location\tWave\tCollection\tLevel\n\t0\tSkeleton\t1\n3\t\tSkeleton\t1\n");
  ASSERT_EQ(table.LocationWaves().size(), 1u);
  EXPECT_EQ(table.LocationWaves()[0].Location, 3);
  EXPECT_TRUE(table.LocationWaves()[0].Waves.empty());
}

// The spawn-count example, with its prices written in the price grammar ("coin=10"): "10 coin"
// would be an item named "10 coin" worth nothing, as the last case shows.
TEST_F(BattleTables, SpawnCountStepsAndTheirLookups) {
  BattleUnitsSpawnCountInfo table;
  // Blank cells again repeat the value above: the row with only a count and a price is the second
  // step of Spider in location 1.
  table.OnData(
      "Location\tCollection\tCount\tPrice\n"
      "1\tSpider\t1\tcoin=10\n"
      "\t\t2\tcoin=50\n"
      "\tSlime\t1\tcoin=20\n"
      "\tSlime\t2\t\n"  // no price: the kind stays, the step does not
      "2\tImp\t1\t10 coin\n");
  ASSERT_EQ(table.LocationUnitsSpawnInfos().size(), 2u);
  const LocationUnitsSpawnInfo& first = table.LocationUnitsSpawnInfos()[0];
  ASSERT_EQ(first.CollectionSpawnInfos.size(), 2u);
  EXPECT_EQ(first.CollectionSpawnInfos[0].Collection, "Spider");
  EXPECT_EQ(first.CollectionSpawnInfos[0].SpawnInfos.size(), 2u);
  EXPECT_EQ(first.CollectionSpawnInfos[1].Collection, "Slime");
  EXPECT_EQ(first.CollectionSpawnInfos[1].SpawnInfos.size(), 1u);

  struct MaxCase {
    int Location;
    const char* Collection;
    bool Found;
    int Max;
  };
  // Spider has two priced steps and Slime one, since its second has no price. The kind is matched
  // exactly, so "spider" is not found here.
  for (const MaxCase& c : {MaxCase{1, "Spider", true, 2}, MaxCase{1, "Slime", true, 1}, MaxCase{1, "spider", false, 0},
                           MaxCase{1, "Imp", false, 0}, MaxCase{3, "Spider", false, 0}}) {
    // Starts at -1 to show that a failed lookup sets the maximum to 0.
    int max = -1;
    EXPECT_EQ(table.TryGetUnitMaxCount(c.Location, c.Collection, max), c.Found) << c.Collection << c.Location;
    EXPECT_EQ(max, c.Max) << c.Collection << c.Location;
  }

  struct PriceCase {
    int Location;
    const char* Collection;
    int Count;
    const char* Price;  // null: none
  };
  // Asking for one step more than the sheet has finds no price, and neither does the Slime step
  // without one. The "10 coin" case is found, but its item is worth 0.
  for (const PriceCase& c : {PriceCase{1, "Spider", 2, "coin=50;"}, PriceCase{1, "Spider", 1, "coin=10;"},
                             PriceCase{1, "Spider", 3, nullptr}, PriceCase{1, "Slime", 2, nullptr},
                             PriceCase{2, "Imp", 1, "10 coin=0;"}, PriceCase{4, "Imp", 1, nullptr}}) {
    const std::vector<KeyValueItem>* price = nullptr;
    EXPECT_EQ(table.TryGetPrice(c.Location, c.Collection, c.Count, price), c.Price != nullptr)
        << c.Collection << c.Count;
    if (c.Price != nullptr) {
      ASSERT_NE(price, nullptr);
      EXPECT_EQ(Items(*price), c.Price);
    } else {
      EXPECT_EQ(price, nullptr);
    }
  }
}

TEST_F(BattleTables, SpawnCountRowsWithoutAKindAddNoLocation) {
  BattleUnitsSpawnCountInfo table;
  // A location is created only together with a kind, so the second row leaves no empty location 1
  // behind. The last row has three of the four cells and adds no step to Imp, whose maximum stays
  // 1.
  table.OnData(
      "Location\tCollection\tCount\tPrice\n"
      "\tSpider\t1\tcoin=1\n"  // no location yet
      "1\t\t1\tcoin=1\n"       // no kind yet: location 1 is not created either
      "2\tImp\t1\tcoin=1\n"
      "\t\t2\n");  // too few cells
  ASSERT_EQ(table.LocationUnitsSpawnInfos().size(), 1u);
  EXPECT_EQ(table.LocationUnitsSpawnInfos()[0].Location, 2);
  int max = 0;
  EXPECT_TRUE(table.TryGetUnitMaxCount(2, "Imp", max));
  EXPECT_EQ(max, 1);
}

TEST_F(BattleTables, BuffRowsNeedAnExactTypeAndBothNumbers) {
  UnitBuffsInfo table;
  // Five rows give two buffs: "attack" is refused for its letter case, "much" because it is not a
  // number, and the last row for its missing multiplier.
  table.OnData(
      "Type\tChance\tMultiplier\n"
      "Attack\t0.1\t1.5\n"
      "attack\t0.1\t1.5\n"
      "HitPoints\tmuch\t2\n"
      "HitPoints\t0.1\t2\n"
      "HitPoints\t0.1\n");
  ASSERT_EQ(table.Buffs().size(), 2u);
  EXPECT_EQ(table.Buffs()[0].Type(), EntityBuffType::Attack);
  EXPECT_FLOAT_EQ(table.Buffs()[0].Chance(), 0.1f);
  EXPECT_FLOAT_EQ(table.Buffs()[0].Multiplier(), 1.5f);
  EXPECT_EQ(table.Buffs()[1].Type(), EntityBuffType::HitPoints);
  EXPECT_FLOAT_EQ(table.Buffs()[1].Multiplier(), 2);
}

TEST_F(BattleTables, UnitsOnLocationsCollectEveryNamedCell) {
  UnitsOnLocationsInfo table;
  // Location 1 returns after location 2, and its Imp joins the entry already there instead of
  // opening a second one. The order of kinds follows the rows.
  table.OnData(
      "Location\tCollection\n"
      "\tImp\n"  // no location yet
      "1\tSpider\n"
      "\tSlime\n"
      "2\t\n"  // an empty kind is kept as the table has it
      "1\tImp\n"
      "3\n");  // too few cells
  const auto& list = table.UnitsOnLocationList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Location, 1);
  EXPECT_EQ(list[0].Collections, (std::vector<std::string>{"Spider", "Slime", "Imp"}));
  EXPECT_EQ(list[1].Location, 2);
  EXPECT_EQ(list[1].Collections, (std::vector<std::string>{""}));
}

TEST_F(BattleTables, UpgradeRowsAddALevelToEachFilledKind) {
  UnitStatUpgradesInfo table;
  // A level is a position in its own kind's list and not a row of the sheet: level 1 of hit points
  // comes from the second row, level 1 of attack from the third. A kind gains a level only when
  // both its price and its multiplier are filled, so the lone 120 adds nothing to attack rate.
  table.OnData(
      "Attack price\tAttack multiplier\tAttack Rate price\tAttack Rate multiplier\tHP price\tHP multiplier\t"
      "Merge limit price\tMerge limit value\n"
      "0\t1\t0\t1\t0\t1\t0\t3\n"
      "\t\t\t\t90\t1.25\t\t\n"        // only the hit points
      "100\t1.2\t120\t\t\t\t50\t4\n"  // attack rate lacks its multiplier
      "250\t1.5\n");                  // too few cells
  struct LevelsCase {
    UpgradeType Type;
    std::vector<std::pair<float, float>> Levels;
  };
  for (const LevelsCase& c :
       {LevelsCase{UpgradeType::Attack, {{0, 1}, {100, 1.2f}}}, LevelsCase{UpgradeType::AttackRate, {{0, 1}}},
        LevelsCase{UpgradeType::HitPoints, {{0, 1}, {90, 1.25f}}},
        LevelsCase{UpgradeType::MergeLimit, {{0, 3}, {50, 4}}}}) {
    // Starts as null and is pointed at the table's list by the lookup, so the assertion has to
    // come before it is dereferenced.
    const std::vector<StatUpgrade>* upgrades = nullptr;
    ASSERT_TRUE(table.TryGetStateUpgradesInfo(c.Type, upgrades));
    ASSERT_EQ(upgrades->size(), c.Levels.size()) << static_cast<int>(c.Type);
    for (std::size_t i = 0; i < c.Levels.size(); ++i) {
      EXPECT_FLOAT_EQ((*upgrades)[i].Price(), c.Levels[i].first);
      EXPECT_FLOAT_EQ((*upgrades)[i].Multiplier(), c.Levels[i].second);
    }
  }
  // A kind the table never lists answers an empty list, and keeps it.
  EXPECT_TRUE(table.GetUpgradesCollection(UpgradeType::Worker).empty());
  // The sheet lists four kinds; the fifth entry is the empty Worker list that the lookup above
  // added. Asking for a collection can therefore change the table.
  EXPECT_EQ(table.UpgradeInfos().size(), 5u);

  // A new sheet replaces every level.
  table.OnData(
      "Attack price\tAttack multiplier\tAttack Rate price\tAttack Rate multiplier\tHP price\tHP multiplier\n"
      "5\t2\t\t\t\t\n");
  // The old two attack levels are gone and only the new one is left. The hit points have no filled
  // cells in the new sheet and end up empty instead of keeping their old levels.
  EXPECT_EQ(table.GetUpgradesCollection(UpgradeType::Attack).size(), 1u);
  EXPECT_TRUE(table.GetUpgradesCollection(UpgradeType::HitPoints).empty());
}

TEST_F(BattleTables, AHeaderAloneKeepsTheRecords) {
  BattleEntitiesInfo table;
  table.OnData("Collection\tLevel\tHP\nSlime\t1\t40\n");
  // A header alone is one row (a final line feed would add a second, blank one).
  table.OnData("Collection\tLevel\tHP");
  // The Slime is still there: a sheet without any data row is ignored and does not wipe the table.
  EXPECT_EQ(table.Infos().size(), 1u);
  // A sheet with rows replaces the records as a whole, so the two Spiders stand alone and Slime is
  // gone.
  table.OnData("Collection\tLevel\tHP\nSpider\t1\t20\nSpider\t2\t30\n");
  ASSERT_EQ(table.Infos().size(), 2u);
  EXPECT_EQ(table.Infos()[0].Id.Collection, "Spider");
}

}  // namespace BattleTablesTests
