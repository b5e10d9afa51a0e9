/*
 * Checks how units are given a random buff and how that buff reaches their multipliers. The choice
 * of a row is tested first with fixed values, then through the controller by counting many seeded
 * draws, and last the entity itself is asked, which must notice a buff added after an earlier
 * search found none. The fixture's table, progress and random source are shared by the controllers
 * a test makes, so each test sets the location it needs before drawing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Math/Random.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Battle/Controller/UnitBuffController.h"
#include "Game/Battle/Data/UnitBuffsInfo.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EntityBuff.h"
#include "Game/Battle/ViewController/EntityHitPoints.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Data/ProgressSlot.h"
#include "Quillfern/Persistence/SlotBase.h"

namespace UnitBuffTests {

using Game::Battle::Controller::UnitBuffController;
using Game::Battle::Data::BuffInfo;
using Game::Battle::Data::EntityBuffType;
using Game::Battle::Data::UnitBuffsInfo;
using Game::Battle::ViewController::BattleEntity;
using Game::Battle::ViewController::EntityBuff;

// The running sums of the two rows are 0.1 and 0.2. A value of 0.05 falls in the first row and
// 0.15 in the second; 0.5 lies beyond both and, with chance, picks nothing.
TEST(BuffDraw, AValueWalksTheRowsByTheirRunningChance) {
  const std::vector<BuffInfo> rows{{EntityBuffType::Attack, 0.1f, 1.5f}, {EntityBuffType::HitPoints, 0.1f, 2}};
  struct Case {
    float Value;
    bool WithChance;
    EntityBuffType Expected;  // None: no row
  };
  for (const Case& c : {Case{0, true, EntityBuffType::Attack}, Case{0.05f, true, EntityBuffType::Attack},
                        Case{0.15f, true, EntityBuffType::HitPoints}, Case{0.5f, true, EntityBuffType::None},
                        Case{1, true, EntityBuffType::None}, Case{0.05f, false, EntityBuffType::Attack},
                        Case{0.15f, false, EntityBuffType::HitPoints},
                        // The top of a draw without chance equals the running sum: the last row.
                        Case{0.2f, false, EntityBuffType::HitPoints}}) {
    const BuffInfo* picked = UnitBuffController::PickBuff(rows, c.Value, c.WithChance);
    // A null result is mapped to None, so a draw that picks no row can be compared like any other
    // case.
    EXPECT_EQ(picked != nullptr ? picked->Type() : EntityBuffType::None, c.Expected)
        << c.Value << (c.WithChance ? " with chance" : " without chance");
  }
  // Even without chance, where some row is otherwise picked, an empty table has nothing to give
  // and the result is null.
  EXPECT_EQ(UnitBuffController::PickBuff({}, 0, false), nullptr);
}

class UnitBuffs : public testing::Test {
 protected:
  UnitBuffs() {
    // The chances add up to 0.2, well below 1, which is what makes draws with and without chance
    // behave differently.
    buffs.OnData(std::string("Type\tChance\tMultiplier\nAttack\t0.1\t1.5\nHitPoints\t0.1\t2\n"));
    balance.SetTables({&buffs});
    // Location 1 gives no buffs, so the fixture starts in the second one.
    progress->CurrentLocation = 2;
  }

  BattleEntity& MakeUnit() {
    Engine::GameObject& object = app.Scenes().CreateGameObject("Unit");
    auto& unit = object.AddComponent<BattleEntity>();
    unit.Init(Game::Battle::ViewController::EntityType::Spider, 1);
    return unit;
  }

  // Buff kinds of count units drawn as a spawn draws them (None: no buff).
  std::vector<EntityBuffType> Draw(UnitBuffController& controller, int count, bool withChance) {
    std::vector<EntityBuffType> kinds;
    for (int i = 0; i < count; ++i) {
      // A fresh unit for each draw; on a reused one, a buff from an earlier draw could be counted
      // again.
      BattleEntity& unit = MakeUnit();
      controller.TryAddRandomBuff(unit, withChance);
      const EntityBuff* buff = unit.GetComponent<EntityBuff>();
      kinds.push_back(buff != nullptr ? buff->BuffType() : EntityBuffType::None);
    }
    return kinds;
  }

  Engine::Application app{Engine::ApplicationSettings{}};
  UnitBuffsInfo buffs;
  Game::Core::Controller::Balance balance;
  std::unique_ptr<Game::Data::ProgressSlot> progress = Quillfern::Persistence::MakeSlot<Game::Data::ProgressSlot>();
  // A fixed seed makes the counts below the same on each run.
  Engine::Random random{7};
};

// With chance the rows' 0.2 is the whole chance of a buff; without it every unit gets one, in
// proportion to the rows' chances.
TEST_F(UnitBuffs, DrawsWithAndWithoutChance) {
  UnitBuffController controller(&balance, progress.get(), &random);
  int attack = 0;
  int hitPoints = 0;
  int none = 0;
  // Of 1000 draws about 100 should fall to each row and 800 to none. The margins are at least four
  // standard deviations (about 13 for none and 9.5 for a row), wide enough for chance but not for
  // a wrong rule.
  for (EntityBuffType kind : Draw(controller, 1000, true)) {
    attack += kind == EntityBuffType::Attack;
    hitPoints += kind == EntityBuffType::HitPoints;
    none += kind == EntityBuffType::None;
  }
  EXPECT_NEAR(none, 800, 60);
  EXPECT_NEAR(attack, 100, 40);
  EXPECT_NEAR(hitPoints, 100, 40);

  attack = 0;
  hitPoints = 0;
  // Equal chances split the 400 draws about evenly, 200 each, with a standard deviation of 10.
  // None needs no counter here, as the assertion stops at the first one.
  for (EntityBuffType kind : Draw(controller, 400, false)) {
    ASSERT_NE(kind, EntityBuffType::None);
    attack += kind == EntityBuffType::Attack;
    hitPoints += kind == EntityBuffType::HitPoints;
  }
  EXPECT_NEAR(attack, 200, 50);
  EXPECT_NEAR(hitPoints, 200, 50);

  BattleEntity& unit = MakeUnit();
  // The unit has a buff before the random one is drawn, and drawing without chance is sure to give
  // another, so the replacement really takes place.
  controller.TryAddBuff(unit, EntityBuffType::Attack, 1.5f);
  controller.TryAddRandomBuff(unit, false);
  // At most one buff: a new one replaces the old.
  EXPECT_EQ(unit.GetComponents<EntityBuff>().size(), 1u);
}

TEST_F(UnitBuffs, NoBuffInTheFirstLocationOrWithoutTheTable) {
  progress->CurrentLocation = 1;
  UnitBuffController firstLocation(&balance, progress.get(), &random);
  // Drawing without chance would otherwise buff all 50 units, so a None here can only come from
  // the refusal.
  for (EntityBuffType kind : Draw(firstLocation, 50, false)) EXPECT_EQ(kind, EntityBuffType::None);
  BattleEntity& unit = MakeUnit();
  // A buff named outright is refused in the first location too, not just a random one.
  firstLocation.TryAddBuff(unit, EntityBuffType::Attack, 1.5f);
  EXPECT_EQ(unit.GetComponent<EntityBuff>(), nullptr);

  // A location that allows buffs, so that the missing table, and then the missing progress, is the
  // only cause left.
  progress->CurrentLocation = 3;
  Game::Core::Controller::Balance empty;
  UnitBuffController withoutTable(&empty, progress.get(), &random);
  for (EntityBuffType kind : Draw(withoutTable, 50, false)) EXPECT_EQ(kind, EntityBuffType::None);
  // Null progress is accepted and means no buffs, even though the table is there.
  UnitBuffController withoutProgress(&balance, nullptr, &random);
  for (EntityBuffType kind : Draw(withoutProgress, 50, false)) EXPECT_EQ(kind, EntityBuffType::None);
}

TEST(EntityBuffs, OnlyTheMatchingBuffMultiplies) {
  Engine::Application app{Engine::ApplicationSettings{}};
  auto& buff = app.Scenes().CreateGameObject("Unit").AddComponent<EntityBuff>();
  // A buff that has not been initialized multiplies by 1, so adding the component changes nothing
  // until Init is called.
  EXPECT_FLOAT_EQ(EntityBuff::GetMultiplayer(EntityBuffType::Attack, &buff), 1);
  buff.Init(EntityBuffType::Attack, 1.5f);
  EXPECT_FLOAT_EQ(EntityBuff::GetMultiplayer(EntityBuffType::Attack, &buff), 1.5f);
  EXPECT_FLOAT_EQ(EntityBuff::GetMultiplayer(EntityBuffType::HitPoints, &buff), 1);
  // No buff at all also counts as 1, so callers can pass the result of a failed lookup directly.
  EXPECT_FLOAT_EQ(EntityBuff::GetMultiplayer(EntityBuffType::Attack, nullptr), 1);
}

// The entity stops searching for a buff once it found none, until some buff is made: one given
// later, on this fighter or after another's, must still count at once for the mark and the
// hit points.
TEST(EntityBuffs, ABuffGivenAfterTheSpawnIsFoundAtOnce) {
  Engine::Application app{Engine::ApplicationSettings{}};
  Engine::GameObject& unit = app.Scenes().CreateGameObject("Unit");
  auto& entity = unit.AddComponent<BattleEntity>();
  auto& hitPoints = unit.AddComponent<Game::Battle::ViewController::EntityHitPoints>();
  Game::Battle::Data::BattleEntityInfo row;
  row.HP = 10;
  hitPoints.Init(row);
  entity.Init(Game::Battle::ViewController::EntityType::Spider, 1);
  // This first search finds nothing, which is the state the rest of the test depends on: from here
  // the entity may skip searching.
  EXPECT_EQ(entity.Buff(), nullptr);
  EXPECT_FLOAT_EQ(hitPoints.MaxHitPoints(), 10);
  EXPECT_EQ(entity.Buff(), nullptr) << "asked again with no buff made";

  // Making any buff must reopen the search, but the new search still looks at this entity's own
  // object alone.
  app.Scenes().CreateGameObject("Other").AddComponent<EntityBuff>();
  EXPECT_EQ(entity.Buff(), nullptr) << "another fighter's buff is not this one's";

  auto& buff = unit.AddComponent<EntityBuff>();
  buff.Init(EntityBuffType::HitPoints, 1.5f);
  // The maximum follows without a step in between: 10 times 1.5 is 15.
  EXPECT_EQ(entity.Buff(), &buff);
  EXPECT_FLOAT_EQ(hitPoints.MaxHitPoints(), 15);
}

}  // namespace UnitBuffTests
