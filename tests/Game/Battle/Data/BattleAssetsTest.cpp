/*
 * Tests how battle templates and icons are looked up, and holds the shipped balance tables to the
 * rules the battle depends on. One fixture writes small JSON templates to a temporary directory
 * and asks the container for them by kind and level. The other loads the Balance asset from the
 * source tree's data directory and compares its tables with each other: entity rows, waves,
 * locations, spawn prices and upgrades. Editing the shipped data alone can therefore make these
 * tests fail. The tests of the shipped tables assert that the registry was loaded before they use
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Assets/AssetRegistry.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Battle/Data/BattleEntitiesInfo.h"
#include "Game/Battle/Data/BattleEntityObjectsContainer.h"
#include "Game/Battle/Data/BattleUnitsSpawnCountInfo.h"
#include "Game/Battle/Data/BattleWavesInfo.h"
#include "Game/Battle/Data/UnitBuffsInfo.h"
#include "Game/Battle/Data/UnitIconsInfo.h"
#include "Game/Battle/Data/UnitStatUpgradesInfo.h"
#include "Game/Battle/Data/UnitsOnLocationsInfo.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Core/Utils/EnumParser.h"
#include "Game/GameComponents.h"
#include "Support/SceneFixture.h"

namespace BattleAssetsTests {

namespace fs = std::filesystem;
using namespace Game::Battle::Data;
using Game::Battle::ViewController::BattleEntity;
using Game::Battle::ViewController::EntityType;
using Game::Core::Utils::EnumParser;

const fs::path ShippedContent = fs::path(MERGECAMP_SOURCE_DIR) / "data";

// Templates as the container meets them: a plain one, one placing another with its level
// overridden, one naming its kind by number, and two that match nothing.
class EntityTemplates : public testing::Test {
 protected:
  // The files are written after the application is built, which is early enough because the
  // container reads its entries at the first lookup.
  EntityTemplates() {
    content.Write(
        "templates/Battle/Spider_1.json",
        R"({"name": "Spider", "components": [{"type": "BattleEntity", "entityType": "Spider", "level": 1}]})");
    // Only the level is overridden, so the kind comes from Spider_1 and the result is a Spider of
    // level 2.
    content.Write("templates/Battle/Spider_2.json",
                  R"({"template": "Battle/Spider_1", "overrides": {":BattleEntity": {"level": 2}}})");
    // The number -3 is the Golem's enumeration value. Enemy kinds have negative values, a rule the
    // table tests below rely on.
    content.Write("templates/Battle/Golem_1.json",
                  R"({"components": [{"type": "BattleEntity", "entityType": -3, "level": 1}]})");
    content.Write("templates/Battle/Rock.json", R"({"name": "Rock"})");
    Game::RegisterGameTypes(app);
    // The order counts: Spider_2 stands before Spider_1, so a lookup that falls back to the first
    // entry of the kind finds level 2.
    container.SetBattleEntities(
        {"Battle/Rock", "Battle/Missing", "../Outside", "Battle/Spider_2", "Battle/Spider_1", "Battle/Golem_1"});
  }

  // Declared before the application, so the directory is there when its path is taken and is
  // removed only after the application is gone.
  TestSupport::TempDir content;
  Engine::Application app{TestSupport::SettingsFor(content.Path())};
  TestSupport::LogCapture log{app.GetLogger()};
  BattleEntityObjectsContainer container;
};

TEST_F(EntityTemplates, UnusableEntriesAreReportedAtTheFirstLookup) {
  // Three unusable entries stand before the Golem in the list, yet the lookup still reaches it. A
  // bad entry costs a warning and does not stop the reading.
  EXPECT_NE(container.GetEntity(EntityType::Golem, 1), nullptr);
  const auto warnings = log.Warnings();
  // An assertion rather than an expectation, because the lines below index the three warnings.
  // They come in the order of the list.
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_EQ(warnings[0], "Entity template 'Battle/Rock' has no BattleEntity on its root.");
  // rfind with position 0 tests for a prefix. The rest of the message gives the reason for the
  // failure, whose wording is left open here.
  EXPECT_EQ(warnings[1].rfind("Entity template 'Battle/Missing' cannot be read: ", 0), 0u) << warnings[1];
  EXPECT_EQ(warnings[2], "Entity template '../Outside' cannot be read: not a valid template name");
  // With the log emptied, a second lookup that stays silent shows that the entries are not read
  // and reported again.
  log.messages.clear();
  EXPECT_NE(container.GetEntity(EntityType::Golem, 1), nullptr);
  EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(EntityTemplates, TheKindAndLevelOfEachTemplatePickIt) {
  container.GetEntity(EntityType::Golem, 1);  // reads the entries
  struct Case {
    EntityType Type;
    int Level;
    const char* Template;  // null: none
    bool Warned;
  };
  // An exact match is silent. Spider 5 does not exist and gets the first Spider in the list with a
  // warning. Ninja has no template at all, so it gets null with the same warning.
  for (const Case& c :
       {Case{EntityType::Spider, 2, "Battle/Spider_2", false}, Case{EntityType::Spider, 1, "Battle/Spider_1", false},
        Case{EntityType::Golem, 1, "Battle/Golem_1", false}, Case{EntityType::Spider, 5, "Battle/Spider_2", true},
        Case{EntityType::Ninja, 1, nullptr, true}}) {
    log.messages.clear();
    const std::string* found = container.GetEntity(c.Type, c.Level);
    if (c.Template == nullptr) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr) << c.Template;
      EXPECT_EQ(*found, c.Template);
    }
    const std::string warning = "Not found entity '" + EnumParser::NameOf(c.Type) + "' with level '" +
                                std::to_string(c.Level) + "'. Try get first entity with same type.";
    EXPECT_EQ(log.Warnings(), c.Warned ? std::vector<std::string>{warning} : std::vector<std::string>{}) << c.Level;
  }
}

TEST_F(EntityTemplates, AnInstanceCarriesTheKindAndLevelTheLookupRead) {
  const std::string* found = container.GetEntity(EntityType::Spider, 2);
  ASSERT_NE(found, nullptr);
  // The string a lookup returns is a template name that can be instantiated as it is.
  Engine::GameObject* spider = app.Scenes().Instantiate(*found);
  ASSERT_NE(spider, nullptr);
  auto* entity = spider->GetComponent<BattleEntity>();
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(entity->Type(), EntityType::Spider);
  EXPECT_EQ(entity->Level(), 2);
  // Init replaces what the template said: the level goes from 2 to 3.
  entity->Init(EntityType::Spider, 3);
  EXPECT_EQ(entity->Level(), 3);
}

TEST(UnitIcons, TheFirstEntryOfAKindGivesItsIcon) {
  // Not used by name, but a table asset needs a running application.
  Engine::Application app{Engine::ApplicationSettings{}};
  UnitIconsInfo icons;
  // Spider is listed twice and the first icon wins. The kind is compared exactly, so "spider"
  // finds nothing, unlike the lookup of entity rows, which ignores letter case.
  icons.SetUnitIcons({{"Spider", "spider_a"}, {"Imp", "imp"}, {"Spider", "spider_b"}});
  ASSERT_NE(icons.GetUnitIcon("Spider"), nullptr);
  EXPECT_EQ(*icons.GetUnitIcon("Spider"), "spider_a");
  EXPECT_EQ(icons.GetUnitIcon("spider"), nullptr);
  EXPECT_EQ(icons.GetUnitIcon("Druid"), nullptr);
}

// The tables the game ships with, read as the game reads them: through the balance registry,
// each from its file.
class ShippedBattleTables : public testing::Test {
 protected:
  ShippedBattleTables() {
    Game::RegisterGameTypes(app);
    const auto loaded = app.Assets().Load("Balance", nullptr);
    // The cast gives null when the load brought nothing or an asset of another type. Each test
    // asserts on that first, so a failed load is a failed test and not a crash.
    balance = dynamic_cast<Game::Core::Controller::Balance*>(loaded.Value);
  }

  // Strength of a wave: the enemies' hit points times damage per second, summed.
  float Strength(const BattleWaveInfo& wave) const {
    float sum = 0;
    for (const auto& enemy : wave.Entities) {
      // The attack rate divides, so it counts as the time between two attacks: 22 hit points, 4.5
      // attack and a rate of 0.8 give 22 * 4.5 / 0.8 = 123.75. An enemy without a row, or with a
      // rate of 0 or less, adds nothing, which also avoids dividing by zero. Resistances and
      // abilities are left out of the sum.
      const BattleEntityInfo* row = Row(enemy.Id);
      if (row != nullptr && row->AttackRate > 0) sum += row->HP * row->Attack / row->AttackRate;
    }
    return sum;
  }

  // Returns a pointer into the table's own list, the first row with that id, or null when there is
  // none.
  const BattleEntityInfo* Row(const BattleEntityDescriptor& id) const {
    for (const auto& row : balance->Get<BattleEntitiesInfo>()->Infos()) {
      if (row.Id == id) return &row;
    }
    return nullptr;
  }

  TestSupport::TempDir data;
  Engine::Application app{TestSupport::SettingsFor(ShippedContent, data.Path())};
  TestSupport::LogCapture log{app.GetLogger()};
  Game::Core::Controller::Balance* balance = nullptr;
};

TEST_F(ShippedBattleTables, EveryTableIsListedAndReadsCleanly) {
  ASSERT_NE(balance, nullptr);
  EXPECT_NE(balance->Get<BattleEntitiesInfo>(), nullptr);
  EXPECT_NE(balance->Get<BattleWavesInfo>(), nullptr);
  EXPECT_NE(balance->Get<BattleUnitsSpawnCountInfo>(), nullptr);
  EXPECT_NE(balance->Get<UnitBuffsInfo>(), nullptr);
  EXPECT_NE(balance->Get<UnitsOnLocationsInfo>(), nullptr);
  EXPECT_NE(balance->Get<UnitStatUpgradesInfo>(), nullptr);
  EXPECT_NE(balance->Get<UnitIconsInfo>(), nullptr);
  EXPECT_NE(balance->Get<BattleEntityObjectsContainer>(), nullptr);
  // The log capture is built before the fixture loads the registry, so warnings from loading count
  // too. The streamed front() is evaluated only when the expectation fails, and then the list is
  // not empty.
  EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(ShippedBattleTables, EveryKindHasItsLevelsAndEveryRowIsComplete) {
  ASSERT_NE(balance, nullptr);
  const std::vector<std::string> units{"Slime", "Spider", "Imp", "Druid", "Assassin"};
  const std::vector<std::string> enemies{"Skeleton", "Gargoyle", "Golem", "Zerg", "Healer", "Ninja"};
  std::set<std::pair<std::string, int>> seen;
  for (const auto& row : balance->Get<BattleEntitiesInfo>()->Infos()) {
    EntityType type{};
    EXPECT_TRUE(EnumParser::TryParse(row.Id.Collection, type)) << row.Id.Collection;
    // insert reports false for a pair already present, so a kind and level listed twice fails
    // here. The set then serves the completeness check at the end.
    EXPECT_TRUE(seen.insert({row.Id.Collection, row.Id.Level}).second) << row.Id.Collection << row.Id.Level;
    EXPECT_GT(row.HP, 0) << row.Id.Collection << row.Id.Level;
    EXPECT_GT(row.Attack, 0) << row.Id.Collection << row.Id.Level;
    EXPECT_GT(row.AttackRate, 0) << row.Id.Collection << row.Id.Level;
    EXPECT_GT(row.Speed, 0) << row.Id.Collection << row.Id.Level;
    EXPECT_NE(row.DamageType, DamageType::Unknown) << row.Id.Collection << row.Id.Level;
    // Cooldown and cast range are required only of rows that have an ability.
    if (row.AbilityType != BattleAbilityType::None) {
      EXPECT_GT(row.AbilityCooldown, 0) << row.Id.Collection;
      EXPECT_GT(row.AbilityCastRange, 0) << row.Id.Collection;
    }
    // Only enemies pay when they die.
    const bool isEnemy = static_cast<int>(type) < 0;
    // Checks both directions at once: an enemy without a reward fails, and so does a unit with
    // one.
    EXPECT_EQ(row.Reward.empty(), !isEnemy) << row.Id.Collection << row.Id.Level;
  }
  for (const auto& kinds : {units, enemies}) {
    for (const std::string& kind : kinds) {
      // Five unit kinds and six enemy kinds with five levels each make 55 required rows. Further
      // levels are allowed.
      for (int level = 1; level <= 5; ++level) EXPECT_TRUE(seen.contains({kind, level})) << kind << level;
    }
  }
}

TEST_F(ShippedBattleTables, FiveLocationsOfWavesThatGetHarder) {
  ASSERT_NE(balance, nullptr);
  const auto& locations = balance->Get<BattleWavesInfo>()->LocationWaves();
  ASSERT_EQ(locations.size(), 5u);
  for (std::size_t i = 0; i < locations.size(); ++i) {
    const BattleLocationWavesInfo& location = locations[i];
    // The battle reads location n at index n - 1 and wave w at index w.
    EXPECT_EQ(location.Location, static_cast<int>(i) + 1);
    EXPECT_GE(location.Waves.size(), 5u);
    EXPECT_LE(location.Waves.size(), 10u);
    // Starts again at 0 for each location, so waves are compared only within their own location.
    // The first wave must still have a strength above 0.
    float previous = 0;
    for (std::size_t w = 0; w < location.Waves.size(); ++w) {
      const BattleWaveInfo& wave = location.Waves[w];
      EXPECT_EQ(wave.Index, static_cast<std::int64_t>(w));
      ASSERT_FALSE(wave.Entities.empty());
      // Two enemies may not share a position, and the ranges checked below allow X from 0 to 2 and
      // Y from 0 to 3. A wave therefore holds at most 12 enemies.
      std::set<std::pair<int, int>> slots;
      for (const auto& enemy : wave.Entities) {
        const BattleEntityInfo* row = Row(enemy.Id);
        ASSERT_NE(row, nullptr) << enemy.Id.Collection << enemy.Id.Level;
        EntityType type{};
        EXPECT_TRUE(EnumParser::TryParse(enemy.Id.Collection, type));
        EXPECT_LT(static_cast<int>(type), 0) << enemy.Id.Collection << " is no enemy";
        EXPECT_TRUE(slots.insert({enemy.X, enemy.Y}).second) << "two enemies on one slot in wave " << w;
        EXPECT_GE(enemy.X, 0);
        EXPECT_LT(enemy.X, 3);
        EXPECT_GE(enemy.Y, 0);
        EXPECT_LT(enemy.Y, 4);
      }
      const float strength = Strength(wave);
      // Strictly greater: a wave exactly as strong as the one before it fails.
      EXPECT_GT(strength, previous) << "location " << location.Location << " wave " << w;
      previous = strength;
    }
  }
}

TEST_F(ShippedBattleTables, KindsPerLocationAndTheirAllowances) {
  ASSERT_NE(balance, nullptr);
  const auto& list = balance->Get<UnitsOnLocationsInfo>()->UnitsOnLocationList();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].Collections, (std::vector<std::string>{"Spider", "Slime"}));
  const auto* spawn = balance->Get<BattleUnitsSpawnCountInfo>();
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].Location, static_cast<int>(i) + 1);
    if (i > 0) {
      // Every later location keeps the kinds before it and adds one while kinds are left.
      const auto& before = list[i - 1].Collections;
      EXPECT_EQ(std::vector<std::string>(list[i].Collections.begin(), list[i].Collections.begin() + before.size()),
                before);
      // The first location has two kinds, so the sizes run 2, 3, 4, 5, 5, with the last one capped
      // by the five kinds there are.
      EXPECT_EQ(list[i].Collections.size(), std::min<std::size_t>(before.size() + 1, 5));
    }
    for (const std::string& kind : list[i].Collections) {
      int max = 0;
      ASSERT_TRUE(spawn->TryGetUnitMaxCount(list[i].Location, kind, max)) << kind;
      EXPECT_GE(max, 3) << kind;
      // Every count from 1 up to the maximum needs a price, so a gap in the steps fails.
      for (int count = 1; count <= max; ++count) {
        const std::vector<Game::Economy::Data::KeyValueItem>* price = nullptr;
        ASSERT_TRUE(spawn->TryGetPrice(list[i].Location, kind, count, price)) << kind << count;
        // A price typed in the wrong form, such as "10 coin", still parses but is worth 0. This
        // line catches it.
        for (const auto& item : *price) EXPECT_GT(item.Value, 0) << kind << count << item.Id;
      }
    }
  }
}

// A preparation spawns at most the party limit, and a kind at most its allowance; a level-n
// unit takes 2^(n-1) level-1 spawns of its kind. Level 4 must be within reach by the last
// locations, or its rows would never be played.
TEST_F(ShippedBattleTables, TheAllowancesAndThePartyLimitReachTheUpperLevels) {
  ASSERT_NE(balance, nullptr);
  const auto& partyLimits = balance->Get<UnitStatUpgradesInfo>()->GetUpgradesCollection(UpgradeType::MergeLimit);
  ASSERT_FALSE(partyLimits.empty());
  // For the merge limit the multiplier column holds the limit itself, and the last level is the
  // highest one that can be bought.
  const int partyLimit = static_cast<int>(partyLimits.back().Multiplier());
  const auto* spawn = balance->Get<BattleUnitsSpawnCountInfo>();
  const std::vector<int> expectedTopLevel{3, 3, 3, 4, 4};
  for (const auto& location : balance->Get<UnitsOnLocationsInfo>()->UnitsOnLocationList()) {
    int topLevel = 0;
    for (const std::string& kind : location.Collections) {
      int allowance = 0;
      ASSERT_TRUE(spawn->TryGetUnitMaxCount(location.Location, kind, allowance)) << kind;
      const int spawns = std::min(allowance, partyLimit);
      // Going from this level to the next takes 2^level spawns in all. With 7 spawns the loop
      // passes 2 and 4 and stops at 8, which gives level 3; with 8 spawns it gives level 4.
      int level = 1;
      while ((1 << level) <= spawns) ++level;
      topLevel = std::max(topLevel, level);
      EXPECT_NE(Row({kind, level}), nullptr) << kind << " level " << level;
    }
    // Guards the index below: a sixth location needs its own expected level in the list above.
    ASSERT_LE(static_cast<std::size_t>(location.Location), expectedTopLevel.size());
    EXPECT_EQ(topLevel, expectedTopLevel[location.Location - 1]) << "location " << location.Location;
  }
}

TEST_F(ShippedBattleTables, BuffsAndUpgradeSteps) {
  ASSERT_NE(balance, nullptr);
  const auto& buffs = balance->Get<UnitBuffsInfo>()->Buffs();
  ASSERT_EQ(buffs.size(), 2u);
  float chances = 0;
  for (const auto& buff : buffs) chances += buff.Chance();
  // The chances of all buffs together may not exceed 1.
  EXPECT_LE(chances, 1.0f);

  auto* upgrades = balance->Get<UnitStatUpgradesInfo>();
  for (UpgradeType type :
       {UpgradeType::Attack, UpgradeType::AttackRate, UpgradeType::HitPoints, UpgradeType::MergeLimit}) {
    // Asking for a kind the table lacks yields an empty list and not an error, so the size check
    // below is what notices a missing kind.
    const auto& levels = upgrades->GetUpgradesCollection(type);
    ASSERT_GE(levels.size(), 5u) << static_cast<int>(type);
    EXPECT_EQ(levels[0].Price(), 0) << static_cast<int>(type);
    // Starts at 1 because each level is compared with the one before it. Level 0 is free, and
    // after it both price and multiplier must rise at each step.
    for (std::size_t i = 1; i < levels.size(); ++i) {
      EXPECT_GT(levels[i].Price(), levels[i - 1].Price()) << static_cast<int>(type) << " level " << i;
      EXPECT_GT(levels[i].Multiplier(), levels[i - 1].Multiplier()) << static_cast<int>(type) << " level " << i;
    }
  }
  const auto* icons = balance->Get<UnitIconsInfo>();
  for (const char* kind : {"Slime", "Spider", "Imp", "Druid", "Assassin"})
    EXPECT_NE(icons->GetUnitIcon(kind), nullptr) << kind;
}

}  // namespace BattleAssetsTests
