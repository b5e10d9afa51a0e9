/*
 * Drives the battle's entity registry through its whole cycle: spawning from a template and a
 * balance row, despawning, area checks and target searches. Most tests share a fixture whose
 * harness owns the application, the tables, the area, the log and the controller. A kind has to be
 * defined before it is spawned, and the order of spawns matters, because query results and
 * tie-breaking follow it. Two tests also count heap allocations around warmed-up searches and
 * battle frames. The last one builds its own application to check a location scene that has no
 * battle area.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "Game/Battle/Controller/BattleEntityController.h"
#include "Game/Battle/Controller/DamageController.h"
#include "Game/Battle/ViewController/BattleArea.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EnemyStateMachine.h"
#include "Game/Battle/ViewController/EntityAbility.h"
#include "Game/Battle/ViewController/EntityAttack.h"
#include "Game/Battle/ViewController/EntityDefence.h"
#include "Game/Battle/ViewController/EntityHitPoints.h"
#include "Game/Battle/ViewController/EntityMovement.h"
#include "Game/Battle/ViewController/UnitStateMachine.h"
#include "Game/GameComponents.h"
#include "Game/Scopes/LocationScopeContext.h"
#include "Support/AllocationCounter.h"
#include "Support/BattleHarness.h"

namespace BattleEntityControllerTests {

using Game::Battle::Controller::BattleEntityController;
using Game::Battle::Data::BattleAbilityType;
using Game::Battle::Data::BattleAttackType;
using Game::Battle::Data::BattleEntityInfo;
using Game::Battle::Data::DamageType;
using Game::Battle::ViewController::BattleArea;
using Game::Battle::ViewController::BattleEntity;
using Game::Battle::ViewController::EntityTargetType;
using Game::Battle::ViewController::EntityType;
using TestSupport::BattleHarness;

// Zero speed keeps the fighters where they were spawned, so the distances written in the tests
// still hold after a Step.
BattleEntityInfo Row(float hitPoints) {
  BattleEntityInfo row;
  row.HP = hitPoints;
  row.Speed = 0;
  return row;
}

// Spider stands for the units' side and Skeleton for the enemies'. Both have a template and a row
// for level 1 only, which the failure cases rely on when they ask for Spider at level 2.
class EntityRegistry : public testing::Test {
 protected:
  EntityRegistry() {
    battle.Define(BattleHarness::EntityKind(EntityType::Spider).WithRow(Row(100)));
    battle.Define(BattleHarness::EntityKind(EntityType::Skeleton).AsEnemy().WithRow(Row(100)));
  }

  // Returns null when the spawn fails, and the tests use the result unchecked, so the kind and
  // level here must match what the constructor defined.
  BattleEntity* Unit(const glm::vec3& at) { return battle.Spawn(EntityType::Spider, 1, at); }
  BattleEntity* Enemy(const glm::vec3& at) { return battle.Spawn(EntityType::Skeleton, 1, at); }

  // Googletest builds a new fixture for each test, so no registry entry, log message or definition
  // carries over from one test to the next.
  BattleHarness battle;
};

// The spawn makes the template's copy where asked, names it, writes the row into every part
// and registers it.
TEST_F(EntityRegistry, ASpawnWritesTheRowIntoThePartsAndRegistersTheEntity) {
  // The numeric fields all differ from each other, so a value copied into the wrong part fails a
  // check below instead of matching by chance.
  BattleEntityInfo row;
  row.HP = 42;
  row.Speed = 2.5f;
  row.Attack = 7;
  row.AttackRate = 0.8f;
  row.AttackType = BattleAttackType::Range;
  row.AttackRange = 4;
  row.SplashRadius = 1.5f;
  row.DamageType = DamageType::MagicNormal;
  row.PhysicalResist = 0.25f;
  row.MagicResist = 0.5f;
  row.AbilityType = BattleAbilityType::Explode;
  row.AbilityPower = 12;
  row.AbilityCooldown = 3;
  row.AbilityRadius = 2;
  row.AbilityCastRange = 6;
  battle.Define(BattleHarness::EntityKind(EntityType::Imp, 3).WithRow(row));
  // The listener is attached before the spawn, since it has to be in place when the item is added.
  std::vector<BattleEntity*> added;
  battle.controller->Entities().OnItemAdded().Add(
      [&added](const auto& value) { added.push_back(value->Value().Get()); });

  BattleEntity* imp = battle.Spawn(EntityType::Imp, 3, {1, 0, 2});
  ASSERT_NE(imp, nullptr);
  battle.Step();
  // The copy's name is the type and the level joined by an underscore, not the name of the
  // template object.
  EXPECT_EQ(imp->GetGameObject().GetName(), "Imp_3");
  EXPECT_EQ(imp->GetTransform().Position(), glm::vec3(1, 0, 2));
  EXPECT_EQ(imp->Type(), EntityType::Imp);
  EXPECT_EQ(imp->Level(), 3);
  EXPECT_FLOAT_EQ(imp->HitPoints()->MaxHitPoints(), 42);
  EXPECT_FLOAT_EQ(imp->HitPoints()->CurrentHitPoints(), 42);
  EXPECT_EQ(imp->Attack()->AttackType(), BattleAttackType::Range);
  EXPECT_EQ(imp->Attack()->DamageType(), DamageType::MagicNormal);
  EXPECT_FLOAT_EQ(imp->Attack()->AttackDistance(), 4);
  // No field of the row holds 3.2. The chase distance is derived and comes out shorter than the
  // attack distance of 4, so a chaser ends up inside its reach and not on its very edge.
  EXPECT_FLOAT_EQ(imp->Attack()->ChaseDistance(), 3.2f);
  EXPECT_FLOAT_EQ(imp->Attack()->AttackRate(), 0.8f);
  EXPECT_FLOAT_EQ(imp->Attack()->AttackDamage(), 7);
  EXPECT_FLOAT_EQ(imp->Attack()->SplashRadius(), 1.5f);
  EXPECT_FLOAT_EQ(imp->Defence()->PhysicalResist, 0.25f);
  EXPECT_FLOAT_EQ(imp->Defence()->MagicResist, 0.5f);
  EXPECT_EQ(imp->Ability()->AbilityType(), BattleAbilityType::Explode);
  EXPECT_FLOAT_EQ(imp->Ability()->AbilityPower(), 12);
  EXPECT_FLOAT_EQ(imp->Ability()->AbilityCooldown(), 3);
  EXPECT_FLOAT_EQ(imp->Ability()->AbilityRadius(), 2);
  EXPECT_FLOAT_EQ(imp->Ability()->AbilityCastRange(), 6);
  ASSERT_NE(imp->Movement()->Agent(), nullptr);
  EXPECT_FLOAT_EQ(imp->Movement()->Agent()->Speed(), 2.5f);
  // Comparing the whole list checks two things at once: the event came exactly once, and it
  // carried the same entity the spawn returned.
  EXPECT_EQ(added, std::vector<BattleEntity*>{imp});
  EXPECT_TRUE(battle.log.Problems().empty());
}

// What a spawn that cannot be made reports, and that it leaves nothing behind.
TEST_F(EntityRegistry, AFailedSpawnSaysWhyAndLeavesNothing) {
  // Golem has a template but no balance row, so its spawn gets past the template lookup and stops
  // at the row.
  battle.Define(BattleHarness::EntityKind(EntityType::Golem).AsEnemy().WithoutRow());
  struct Case {
    EntityType Type;
    int Level;
    std::vector<std::string> Errors;
    std::vector<std::string> Warnings;
  };
  // The three ways to fail, in the order the spawn meets them. Imp has no template at any level:
  // the fallback is tried with a warning, then the error follows. Spider at level 2 borrows the
  // level 1 template with the same warning, then lacks a row. Golem finds its exact template, so
  // there is no warning, only the missing row.
  const Case cases[] = {
      {EntityType::Imp,
       1,
       {"Try spawn entity type = 'Imp', level = '1', but entity not found."},
       {"Not found entity 'Imp' with level '1'. Try get first entity with same type."}},
      // The template of the kind stands in for a missing level, but the row must exist.
      {EntityType::Spider,
       2,
       {"Can't find balance for entity with type = 'Spider', level = '2'."},
       {"Not found entity 'Spider' with level '2'. Try get first entity with same type."}},
      {EntityType::Golem, 1, {"Can't find balance for entity with type = 'Golem', level = '1'."}, {}},
  };
  for (const Case& c : cases) {
    // The log collects messages across spawns. Without clearing it, the second case would also see
    // the first one's error and the exact comparison would fail.
    battle.log.messages.clear();
    EXPECT_EQ(battle.Spawn(c.Type, c.Level, {0, 0, 0}), nullptr) << c.Level;
    EXPECT_EQ(battle.log.Errors(), c.Errors);
    EXPECT_EQ(battle.log.Warnings(), c.Warnings);
  }
  // The registry and the scene are checked separately, because a copy made before the row was
  // found missing could stay in the scene without ever being registered.
  EXPECT_EQ(battle.controller->Entities().Count(), 0);
  battle.Step();
  EXPECT_TRUE(battle.app.Scenes().FindObjectsOfType<BattleEntity>(true).empty());
}

// Each controller here is built over the harness's scenes and area but lacks one source, so its
// errors show which lookup stopped the spawn.
TEST_F(EntityRegistry, WithoutTheTablesOrTemplatesNothingIsSpawned) {
  // The balance is present and only the templates are null, so the spawn fails before any row is
  // needed.
  BattleEntityController noTemplates(battle.app.Scenes(), &battle.balance, nullptr, battle.area);
  EXPECT_EQ(noTemplates.TrySpawnEntity(EntityType::Spider, 1, {0, 0, 0}), nullptr);
  EXPECT_EQ(battle.log.Errors(),
            (std::vector<std::string>{"BattleEntityObjectsContainer not found.",
                                      "Try spawn entity type = 'Spider', level = '1', but entity not found."}));
  battle.log.messages.clear();
  Game::Core::Controller::Balance empty;
  // Now the templates are the fixture's own and Spider at level 1 is among them, so the spawn
  // reaches the balance and fails there.
  BattleEntityController noRows(battle.app.Scenes(), &empty, &battle.objects, battle.area);
  EXPECT_EQ(noRows.TrySpawnEntity(EntityType::Spider, 1, {0, 0, 0}), nullptr);
  EXPECT_EQ(battle.log.Errors(),
            (std::vector<std::string>{"BattleEntitiesInfo not found.",
                                      "Can't find balance for entity with type = 'Spider', level = '1'."}));
  EXPECT_EQ(noRows.Entities().Count(), 0);
}

TEST_F(EntityRegistry, DespawnRemovesOnlyRegisteredEntities) {
  BattleEntity* first = Unit({0, 0, 0});
  BattleEntity* second = Enemy({1, 0, 0});
  std::vector<BattleEntity*> removed;
  battle.controller->Entities().OnItemRemoved().Add(
      [&removed](const auto& value) { removed.push_back(value->Value().Get()); });
  battle.controller->DespawnEntity(*first);
  // The removal event still hands over the entity's pointer, so listeners can tell which one left.
  EXPECT_EQ(removed, std::vector<BattleEntity*>{first});
  EXPECT_TRUE(first->IsDestroyed());
  ASSERT_EQ(battle.controller->Entities().Count(), 1);
  // The later entry moves down to index 0, so an index kept across a despawn may point to another
  // entity.
  EXPECT_EQ(battle.controller->Entities()[0]->Value().Get(), second);

  // An entity that is not in the registry is left alone.
  Engine::GameObject& stray = battle.app.Scenes().CreateGameObject("Stray");
  // Added straight to an object instead of through a spawn, so the controller has no entry for it.
  auto& loose = stray.AddComponent<BattleEntity>();
  battle.controller->DespawnEntity(loose);
  EXPECT_FALSE(loose.IsDestroyed());
  EXPECT_EQ(battle.controller->Entities().Count(), 1);
}

// An entity exactly on the border is outside; the height does not count.
TEST_F(EntityRegistry, TheBattleAreaHasStrictBoundsOnXAndZ) {
  struct Case {
    glm::vec3 Position;
    bool Inside;
  };
  // The area reaches 20 units from the origin on both axes. 19.99 is inside and 20 is outside on
  // each of the four sides, while heights of 500 and -9 change nothing.
  const Case cases[] = {
      {{0, 0, 0}, true},    {{19.99f, 0, 19.99f}, true}, {{20, 0, 0}, false},
      {{-20, 0, 0}, false}, {{0, 0, 20}, false},         {{0, 0, -20}, false},
      {{0, 500, 0}, true},  {{25, 0, 0}, false},         {{-19.99f, -9, 0}, true},
  };
  for (const Case& c : cases) {
    BattleEntity* unit = Unit(c.Position);
    EXPECT_EQ(battle.area->IsEntityInArea(unit), c.Inside)
        << c.Position.x << " " << c.Position.y << " " << c.Position.z;
  }
  EXPECT_FALSE(battle.area->IsEntityInArea(nullptr));
  BattleEntity* gone = Unit({0, 0, 0});
  // This unit stands at the centre of the area, so only its destruction can turn the answer to
  // false. The call gets a pointer to an object destroyed in the same frame and must cope with it.
  Engine::Object::Destroy(&gone->GetGameObject());
  EXPECT_FALSE(battle.area->IsEntityInArea(gone));
}

TEST_F(EntityRegistry, EntitiesOfATypeAreTheSidesLivingMembersInsideTheArea) {
  BattleEntity* unitA = Unit({0, 0, 0});
  BattleEntity* enemyA = Enemy({1, 0, 0});
  Unit({30, 0, 0});  // outside the area
  BattleEntity* unitB = Unit({-2, 0, 3});
  // The list comes back in registration order; the unit at x = 30 is registered but left out for
  // its position.
  EXPECT_EQ(battle.controller->FindEntitiesOfType(EntityTargetType::Unit), (std::vector<BattleEntity*>{unitA, unitB}));
  EXPECT_EQ(battle.controller->FindEntitiesOfType(EntityTargetType::Enemy), std::vector<BattleEntity*>{enemyA});
  EXPECT_TRUE(battle.controller->FindEntitiesOfType(EntityTargetType::None).empty());
  EXPECT_EQ(BattleEntityController::SideOf(*unitA), EntityTargetType::Unit);
  EXPECT_EQ(BattleEntityController::SideOf(*enemyA), EntityTargetType::Enemy);
  // The queries follow the registry however it changes, and skip entities already destroyed.
  battle.controller->Entities().RemoveAt(0);
  // The entry was removed on the collection itself, not through DespawnEntity, so anything the
  // queries keep between calls has to be refreshed on that path too.
  EXPECT_EQ(battle.controller->FindEntitiesOfType(EntityTargetType::Unit), std::vector<BattleEntity*>{unitB});
  // The enemy's object is destroyed directly while its registry entry was not taken out by the
  // test, so the query has to check the entity itself and not rely on the entry.
  Engine::Object::Destroy(&enemyA->GetGameObject());
  EXPECT_TRUE(battle.controller->FindEntitiesOfType(EntityTargetType::Enemy).empty());
  float range = 0;
  EXPECT_EQ(battle.controller->FindTarget(*unitB, EntityTargetType::Enemy, false, range), nullptr);
}

// Nearest or farthest living candidate of the side in the area, optionally wounded only and
// within a range; on equal distances the later-registered one wins.
TEST_F(EntityRegistry, FindTargetPicksByDistanceAndLetsTheLaterEntityWinTies) {
  // Distances from the seeker at the origin are 3 for both tied enemies, 6 for the wounded one, 8
  // for the farthest and 1 for the dead one. The dead enemy would win every nearest search if it
  // were not skipped.
  BattleEntity* seeker = Unit({0, 0, 0});
  BattleEntity* tieFirst = Enemy({3, 0, 0});
  BattleEntity* tieSecond = Enemy({0, 0, 3});  // same distance, registered later
  BattleEntity* wounded = Enemy({0, 0, -6});
  BattleEntity* farthest = Enemy({8, 0, 0});
  BattleEntity* dead = Enemy({1, 0, 0});
  Enemy({21, 0, 0});   // nearer than none: outside the area
  Unit({0.5f, 0, 0});  // the seeker's own side
  battle.Step();
  // Leaves this enemy alive but below its full 100 hit points, the only candidate that passes the
  // wounded filter.
  battle.damage->DealDamage(wounded, DamageType::PhysicalPiercing, 10);
  dead->HitPoints()->SetDeathAnimation([](float) { return true; });  // dies, but its object stays
  battle.damage->DealDamage(dead, DamageType::PhysicalPiercing, 1000);
  // The object has to survive here, or the cases below would only show that destroyed entities are
  // skipped, not that dead ones are.
  ASSERT_FALSE(dead->IsDestroyed());

  // A MaxRange of 0 means no limit, as the plain farthest case shows by reaching 8. Range is the
  // distance the search should write to its output argument.
  struct Case {
    const char* Name;
    bool Wounded;
    bool Farthest;
    float MaxRange;
    BattleEntity* Expected;
    float Range;
  };
  // With a limit of 7 the enemy at 8 drops out and the one at 6 becomes the farthest. A limit of
  // exactly 6 still keeps it, so the limit is inclusive, unlike the area's border. A nearest
  // search that finds nothing leaves the largest float as its distance.
  const Case cases[] = {
      {"nearest", false, false, 0, tieSecond, 3},
      {"farthest", false, true, 0, farthest, 8},
      {"farthest within 7", false, true, 7, wounded, 6},
      {"farthest within 6 (inclusive)", false, true, 6, wounded, 6},
      {"nearest wounded", true, false, 0, wounded, 6},
      {"nearest wounded within 5", true, false, 5, nullptr, std::numeric_limits<float>::max()},
      {"nearest within 2.9", false, false, 2.9f, nullptr, std::numeric_limits<float>::max()},
  };
  for (const Case& c : cases) {
    float range = 0;
    BattleEntity* found =
        battle.controller->FindTarget(*seeker, EntityTargetType::Enemy, c.Wounded, range, c.Farthest, c.MaxRange);
    EXPECT_EQ(found, c.Expected) << c.Name;
    // A farthest search that finds nothing makes no promise here about the distance it writes, so
    // that combination is left unchecked.
    if (c.Expected != nullptr || !c.Farthest) {
      EXPECT_FLOAT_EQ(range, c.Range) << c.Name;
    }
  }
  float range = 0;
  EXPECT_EQ(battle.controller->FindTarget(*seeker, EntityTargetType::None, false, range), nullptr);
  // The seeker never finds itself.
  EXPECT_NE(battle.controller->FindTarget(*seeker, EntityTargetType::Unit, false, range), seeker);
  EXPECT_EQ(tieFirst->Type(), EntityType::Skeleton);
}

TEST_F(EntityRegistry, AoeTargetsAreTheTargetsSideInsideTheAreaCloserThanTheRadius) {
  // The target belongs to its own splash and is expected in the result along with its neighbours.
  BattleEntity* target = Enemy({19, 0, 0});
  BattleEntity* close = Enemy({19, 0, 1.9f});
  Enemy({19, 0, -2});    // exactly at the radius
  // Only 1.5 from the centre, so it is the area check and not the radius that excludes it.
  Enemy({20.5f, 0, 0});  // outside the area
  Unit({18, 0, 0});      // the other side
  // About 0.71 from the centre, nearer than the enemy at 1.9, yet listed after it: the result
  // keeps registration order and is not sorted by distance.
  BattleEntity* later = Enemy({18.5f, 0, 0.5f});
  EXPECT_EQ(battle.controller->FindAoeTargets(*target, target->GetTransform().Position(), 2),
            (std::vector<BattleEntity*>{target, close, later}));
  // The side comes from the target; the centre is the position given.
  EXPECT_EQ(battle.controller->FindAoeTargets(*target, {19, 0, 2}, 0.5f), std::vector<BattleEntity*>{close});
  // This entity was not made by a spawn and has no side, so nothing matches it even though several
  // fighters stand within 5 of the point.
  Engine::GameObject& plain = battle.app.Scenes().CreateGameObject("Sideless");
  auto& sideless = plain.AddComponent<BattleEntity>();
  EXPECT_TRUE(battle.controller->FindAoeTargets(sideless, {19, 0, 0}, 5).empty());
}

// A battle frame searches every fighter's target; the search itself allocates nothing.
TEST_F(EntityRegistry, TargetSearchesAllocateNothing) {
  // Thirty units and thirty enemies in two rows 10 apart, with x running from -10 to 4.5, so
  // everyone is inside the area.
  std::vector<BattleEntity*> fighters;
  for (int i = 0; i < 30; ++i) {
    fighters.push_back(Unit({-10.0f + static_cast<float>(i) * 0.5f, 0, -5}));
    fighters.push_back(Enemy({-10.0f + static_cast<float>(i) * 0.5f, 0, 5}));
  }
  battle.Step();
  float warm = 0;
  // The registry's flat copy grows once after the spawns; a death later reuses its room.
  battle.controller->FindTarget(*fighters[0], EntityTargetType::Enemy, false, warm);
  // Changes the registry after the warm-up, so the first counted search has to refresh its copy.
  // That must fit in the room already reserved.
  battle.controller->DespawnEntity(*fighters.back());
  // Drops the pointer to the despawned enemy, so the loop below does not search on its behalf.
  fighters.pop_back();
  // Opened only after the spawns, the vector's growth and the warm-up, so those allocations stay
  // out of the count.
  const Support::AllocationScope allocations;
  int found = 0;
  for (BattleEntity* fighter : fighters) {
    float range = 0;
    const EntityTargetType opponents = BattleEntityController::SideOf(*fighter) == EntityTargetType::Unit
                                           ? EntityTargetType::Enemy
                                           : EntityTargetType::Unit;
    if (battle.controller->FindTarget(*fighter, opponents, false, range) != nullptr) ++found;
    // Counts a miss: nobody is wounded, and the other row is 10 away against a limit of 5. This
    // covers the path that finds nothing as well.
    if (battle.controller->FindTarget(*fighter, opponents, true, range, true, 5) == nullptr) ++found;
  }
  EXPECT_EQ(allocations.Count(), 0u);
  // 59 fighters remain after the despawn, and each adds one for the opponent found and one for the
  // expected miss: 59 + 59 = 118.
  EXPECT_EQ(found, 118);
}

// Units and enemies fighting, frame after frame: the frame's behaviour (state machines,
// movement, attacks, searches) allocates nothing once everyone is engaged.
TEST(BattleFrames, AnEngagedBattleAllocatesNothingPerFrame) {
  BattleHarness battle;
  BattleEntityInfo fighter;
  // With an attack of 1 against 100000 hit points nobody dies during the test, so deaths and their
  // clean-up do not enter the measurement.
  fighter.HP = 100000;
  fighter.Speed = 3;
  fighter.Attack = 1;
  fighter.AttackRate = 0.5f;
  fighter.AttackRange = 1.5f;
  battle.Define(BattleHarness::EntityKind(EntityType::Spider).WithRow(fighter));
  battle.Define(BattleHarness::EntityKind(EntityType::Skeleton).AsEnemy().WithRow(fighter));
  // Ten facing pairs, 2 apart with an attack range of 1.5, so each pair has to close in before it
  // can strike.
  for (int i = 0; i < 10; ++i) {
    const float x = -10.0f + static_cast<float>(i) * 2;
    // The flag is set by hand on both sides, since no wave or location logic runs here to send the
    // fighters into battle.
    battle.Spawn(EntityType::Spider, 1, {x, 0, -1})->StateMachine()->EntityInBattle = true;
    battle.Spawn(EntityType::Skeleton, 1, {x, 0, 1})->StateMachine()->EntityInBattle = true;
  }
  // Covers the approach and the first growth of buffers, which may allocate; only the run after it
  // is counted.
  battle.Run(2);
  const Support::AllocationScope allocations;
  battle.Run(1);
  EXPECT_EQ(allocations.Count(), 0u);
}

// A location scene without a battle field still builds its scope: the registry is there,
// warned about, and finds no targets.
TEST(LocationRegistry, ALocationWithoutABattleAreaWarnsAndTargetsNothing) {
  TestSupport::TempDir content;
  Engine::Application app(TestSupport::SettingsFor(content.Path()));
  Game::RegisterGameTypes(app);
  // Attached before the scene is loaded, because the warning is raised while the location builds
  // its scope.
  TestSupport::LogCapture log(app.GetLogger());
  // The scene holds nothing but the scope component, named by its type. The game types have to be
  // registered first for that name to be found.
  const Engine::SceneLoadResult loaded = app.Scenes().LoadSceneFromText(
      "Location_9", R"({"objects": [{"name": "Scope", "components": [{"type": "LocationScopeContext"}]}]})",
      "Location_9.json");
  ASSERT_TRUE(loaded.Loaded) << loaded.Error;
  auto* context = app.Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
  ASSERT_NE(context, nullptr);
  auto* entities = context->GetScope()->TryResolve<BattleEntityController>();
  ASSERT_NE(entities, nullptr);
  EXPECT_EQ(entities->GetBattleArea(), nullptr);
  // Loading may log other warnings too, so the expected one is searched for among them instead of
  // comparing the whole list.
  const auto warnings = log.Warnings();
  EXPECT_NE(std::find(warnings.begin(), warnings.end(), "The location has no BattleArea."), warnings.end())
      << testing::PrintToString(warnings);
  EXPECT_TRUE(entities->FindEntitiesOfType(EntityTargetType::Unit).empty());
  app.Quitting.Invoke();
}

}  // namespace BattleEntityControllerTests
