#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Rendering/Visual.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Game/Battle/Controller/DamageController.h"
#include "Game/Battle/ViewController/AttackAnimationHandler.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EntityAbility.h"
#include "Game/Battle/ViewController/EntityAttack.h"
#include "Game/Battle/ViewController/EntityBaseStateMachine.h"
#include "Game/Battle/ViewController/EntityHitPoints.h"
#include "Game/Battle/ViewController/EntityMovement.h"
#include "Game/Battle/ViewController/EntityStatsModifier.h"
#include "Game/Battle/ViewController/ProjectileAttackAnim.h"
#include "Game/Battle/ViewController/SpellEffect.h"
#include "Support/AllocationCounter.h"
#include "Support/BattleHarness.h"

namespace EntityBehaviourTests {

using Game::Battle::Data::BattleAbilityType;
using Game::Battle::Data::BattleAttackType;
using Game::Battle::Data::BattleEntityInfo;
using Game::Battle::Data::DamageType;
using Game::Battle::ViewController::AttackAnimationHandler;
using Game::Battle::ViewController::BattleEntity;
using Game::Battle::ViewController::EntityBaseStateMachine;
using Game::Battle::ViewController::EntityState;
using Game::Battle::ViewController::EntityStatsModifier;
using Game::Battle::ViewController::EntityType;
using Game::Battle::ViewController::ProjectileAttackAnim;
using Game::Battle::ViewController::SpellEffect;
using TestSupport::BattleHarness;

// Attacks twice as often as the row says, as a bought attack-rate upgrade would.
class DoubleRateModifier final : public EntityStatsModifier {
 public:
  float AttackRateModifier() const override { return 2.0f; }
};

BattleEntityInfo Row(float hitPoints, float speed = 5, float attack = 10, float attackRate = 1, float range = 1.5f) {
  BattleEntityInfo row;
  row.HP = hitPoints;
  row.Speed = speed;
  row.Attack = attack;
  row.AttackRate = attackRate;
  row.AttackRange = range;
  row.DamageType = DamageType::PhysicalPiercing;
  return row;
}

struct Hit {
  BattleEntity* Target;
  int Change;
  double Time;
};

class Behaviour : public testing::Test {
 protected:
  Behaviour() {
    battle.app.Components().Register<DoubleRateModifier>("DoubleRateModifier");
    battle.damage->OnUnitHitPointsChangedEvent.Add([this](BattleEntity* target, int change) {
      hits.push_back({target, change, battle.Now()});
    });
  }

  // Every hit on target, in order.
  std::vector<Hit> HitsOn(const BattleEntity* target) const {
    std::vector<Hit> found;
    for (const Hit& hit : hits) {
      if (hit.Target == target) found.push_back(hit);
    }
    return found;
  }

  static float Distance(const BattleEntity* a, const BattleEntity* b) {
    return glm::distance(a->GetTransform().Position(), b->GetTransform().Position());
  }

  BattleHarness battle;
  std::vector<Hit> hits;
};

// A melee unit walks until the target is within its attack distance and then hits once per
// attack rate, divided by the attack-rate modifier.
TEST_F(Behaviour, AMeleeUnitWalksIntoRangeThenHitsOncePerAttackRate) {
  struct Case {
    const char* Modifier;
    double Interval;
  };
  const Case cases[] = {{"EntityStatsModifier", 1.0}, {"DoubleRateModifier", 0.5}};
  int level = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Modifier);
    battle.Define(BattleHarness::EntityKind(EntityType::Spider, level).WithRow(Row(100)).WithModifier(c.Modifier));
    battle.Define(BattleHarness::EntityKind(EntityType::Skeleton, level).AsEnemy().WithRow(Row(100000, 0, 0)));
    // Each case on its own lane, well inside the area.
    const float z = 8.0f * static_cast<float>(level);
    BattleEntity* unit = battle.Spawn(EntityType::Spider, level, {-10, 0, z});
    BattleEntity* enemy = battle.Spawn(EntityType::Skeleton, level, {0, 0, z});
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(enemy, nullptr);
    battle.Step();
    unit->StateMachine()->EntityInBattle = true;

    float distanceAtFirstHit = -1;
    for (int frame = 0; frame < 600 && HitsOn(enemy).empty(); ++frame) {
      battle.Step();
      if (!HitsOn(enemy).empty()) distanceAtFirstHit = Distance(unit, enemy);
    }
    ASSERT_EQ(HitsOn(enemy).size(), 1u);
    EXPECT_LE(distanceAtFirstHit, 1.5f);
    EXPECT_GT(distanceAtFirstHit, 1.2f);  // stopped at the range, not on top of the target
    EXPECT_EQ(HitsOn(enemy)[0].Change, -10);
    EXPECT_EQ(unit->StateMachine()->State(), EntityState::AttackTarget);

    battle.Run(static_cast<float>(c.Interval * 4 + c.Interval / 2));
    const std::vector<Hit> onEnemy = HitsOn(enemy);
    ASSERT_EQ(onEnemy.size(), 5u);
    for (std::size_t i = 1; i < onEnemy.size(); ++i) {
      const double interval = onEnemy[i].Time - onEnemy[i - 1].Time;
      EXPECT_GE(interval, c.Interval - 1e-6) << i;
      EXPECT_LE(interval, c.Interval + BattleHarness::Frame + 1e-6) << i;
    }
    EXPECT_FLOAT_EQ(Distance(unit, enemy), distanceAtFirstHit);  // it stood still while hitting
    ++level;
  }
}

// Without an attack animation handler the hit lands in the same frame as TryAttack; with one it
// waits for the animation's impact event, and the animator gets its "Attack" trigger.
TEST_F(Behaviour, TheHitLandsAtOnceWithoutAHandlerAndOnTheAnimationEventWithOne) {
  struct Case {
    bool WithAnimator;
    int Level;
  };
  for (const Case& c : {Case{false, 1}, Case{true, 2}}) {
    SCOPED_TRACE(c.WithAnimator ? "with handler" : "without handler");
    battle.Define(BattleHarness::EntityKind(EntityType::Spider, c.Level).WithRow(Row(100)).Animated(c.WithAnimator));
    battle.Define(BattleHarness::EntityKind(EntityType::Skeleton, c.Level).AsEnemy().WithRow(Row(100, 0)));
    BattleEntity* unit = battle.Spawn(EntityType::Spider, c.Level, {0, 0, 0});
    BattleEntity* enemy = battle.Spawn(EntityType::Skeleton, c.Level, {1, 0, 0});
    battle.Step();
    hits.clear();

    unit->Attack()->TryAttack(enemy);
    if (!c.WithAnimator) {
      EXPECT_FLOAT_EQ(BattleHarness::HitPointsOf(enemy), 90);
      continue;
    }
    EXPECT_FLOAT_EQ(BattleHarness::HitPointsOf(enemy), 100);
    EXPECT_TRUE(unit->GetComponent<Engine::Animator>()->GetTrigger("Attack"));
    auto* handler = unit->GetComponentInChildren<AttackAnimationHandler>();
    ASSERT_NE(handler, nullptr);
    handler->AttackOccurredEventHandle();
    EXPECT_FLOAT_EQ(BattleHarness::HitPointsOf(enemy), 90);
    // The clip's event reaches it through the object's event receivers as well.
    Engine::AnimationEvent impact;
    impact.FunctionName = "AttackOccurredEventHandle";
    EXPECT_TRUE(Engine::SendAnimationEvent(handler->GetGameObject(), impact));
    EXPECT_FLOAT_EQ(BattleHarness::HitPointsOf(enemy), 80);
  }
}

TEST(Projectile, ParabolaRunsFromStartToEndAndPeaksHalfway) {
  const glm::vec3 start{0, 0, 0};
  const glm::vec3 end{4, 0, 2};
  const glm::vec3 up{0, 1, 0};
  struct Case {
    float T;
    glm::vec3 Direction;
    glm::vec3 Expected;
  };
  const Case cases[] = {
      {0, up, start},
      {1, up, end},
      {0.5f, up, {2, 2, 1}},
      {0.25f, up, {1, 1.5f, 0.5f}},
      // The direction only orients the arc: its length does not scale it.
      {0.5f, {0, 10, 0}, {2, 2, 1}},
      // A direction of (almost) no length gives no arc.
      {0.5f, {0, 1e-6f, 0}, {2, 0, 1}},
  };
  for (const Case& c : cases) {
    const glm::vec3 at = ProjectileAttackAnim::Parabola(start, end, 2, c.T, c.Direction);
    EXPECT_NEAR(at.x, c.Expected.x, 1e-5f) << c.T;
    EXPECT_NEAR(at.y, c.Expected.y, 1e-5f) << c.T;
    EXPECT_NEAR(at.z, c.Expected.z, 1e-5f) << c.T;
  }
}

// A thrown projectile flies for one second, ends where the target is by then, and hits once.
TEST_F(Behaviour, AProjectileFollowsAMovingTargetAndHitsItOnceAfterOneSecond) {
  BattleEntityInfo ranged = Row(100);
  ranged.AttackType = BattleAttackType::Range;
  ranged.AttackRange = 8;
  battle.Define(BattleHarness::EntityKind(EntityType::Slime).WithRow(ranged));
  battle.Define(BattleHarness::EntityKind(EntityType::Skeleton).AsEnemy().WithRow(Row(100, 0)));
  BattleEntity* unit = battle.Spawn(EntityType::Slime, 1, {0, 0, 0});
  BattleEntity* enemy = battle.Spawn(EntityType::Skeleton, 1, {6, 0, 0});
  battle.Step();
  hits.clear();

  const double thrownAt = battle.Now();
  unit->Attack()->TryAttack(enemy);
  auto* projectile = battle.app.Scenes().FindObjectOfType<ProjectileAttackAnim>();
  ASSERT_NE(projectile, nullptr);
  EXPECT_TRUE(hits.empty());

  Engine::Ref<ProjectileAttackAnim> flying = projectile;
  float highest = 0;
  float lastGap = -1;
  float lastZ = 0;
  double landedAt = -1;
  for (int frame = 1; frame <= 120; ++frame) {
    enemy->GetTransform().SetPosition({6, 0, 0.05f * static_cast<float>(frame)});
    battle.Step();
    if (ProjectileAttackAnim* live = flying.Get(); live != nullptr && live->GetGameObject().ActiveSelf()) {
      const glm::vec3 at = live->GetTransform().Position();
      highest = std::max(highest, at.y);
      lastGap = glm::distance(glm::vec2(at.x, at.z), glm::vec2(6, enemy->GetTransform().Position().z));
      lastZ = at.z;
    }
    if (landedAt < 0 && !hits.empty()) landedAt = battle.Now();
  }
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].Target, enemy);
  EXPECT_EQ(hits[0].Change, -10);
  EXPECT_GE(landedAt - thrownAt, 1.0);
  EXPECT_LE(landedAt - thrownAt, 1.1);
  EXPECT_NEAR(highest, 2.0f, 0.05f);
  // At its last placement it was on the target's latest position, not the one it was thrown at
  // (the target had moved 3 units by then).
  EXPECT_LT(lastGap, 0.2f);
  EXPECT_GT(lastZ, 2.5f);
  // At rest after the hit (no after-hit effect), kept by its thrower for the next throw.
  ASSERT_NE(flying.Get(), nullptr);
  EXPECT_FALSE(flying->GetGameObject().ActiveSelf());
}

// Splashes reach, through the registry, the target's side inside the area closer than the
// radius, the target included; radius 0 hits the target alone.
TEST_F(Behaviour, ASplashHitsTheTargetsSideWithinTheRadius) {
  struct Case {
    float Radius;
    int Level;
    std::vector<int> Hit;  // indices into the enemies below
  };
  const Case cases[] = {{2, 1, {0, 1}}, {0, 2, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Radius);
    BattleEntityInfo splash = Row(100);
    splash.SplashRadius = c.Radius;
    battle.Define(BattleHarness::EntityKind(EntityType::Spider, c.Level).WithRow(splash));
    battle.Define(BattleHarness::EntityKind(EntityType::Skeleton, c.Level).AsEnemy().WithRow(Row(100, 0)));
    const float z = 10.0f * static_cast<float>(c.Level);
    // The target, a neighbour at 1.5, one exactly at the radius, one outside the area.
    const glm::vec3 places[] = {{19, 0, z}, {19, 0, z + 1.5f}, {19, 0, z - 2}, {20.5f, 0, z}};
    std::vector<BattleEntity*> enemies;
    for (const glm::vec3& place : places) enemies.push_back(battle.Spawn(EntityType::Skeleton, c.Level, place));
    BattleEntity* unit = battle.Spawn(EntityType::Spider, c.Level, {18.5f, 0, z});
    battle.Step();
    hits.clear();

    unit->Attack()->MeleeAttack(enemies[0]);
    std::vector<int> hitIndices;
    for (const Hit& hit : hits) {
      for (std::size_t i = 0; i < enemies.size(); ++i) {
        if (hit.Target == enemies[i]) hitIndices.push_back(static_cast<int>(i));
      }
    }
    EXPECT_EQ(hitIndices, c.Hit);
    EXPECT_EQ(hits.size(), c.Hit.size());  // the unit beside the target is not hit
    EXPECT_FLOAT_EQ(BattleHarness::HitPointsOf(unit), 100);
  }
}

// A healer tries every frame while it fights and casts only on a wounded ally within range
// (never itself); a heal stops at the maximum and the healer then waits its cooldown.
TEST_F(Behaviour, AHealerCastsOnlyOnAWoundedAllyInRangeThenWaitsItsCooldown) {
  BattleEntityInfo healer = Row(100, 0);
  healer.AbilityType = BattleAbilityType::Heal;
  healer.AbilityPower = 30;
  healer.AbilityCastRange = 5;
  healer.AbilityCooldown = 3;
  battle.Define(BattleHarness::EntityKind(EntityType::Druid).WithRow(healer));
  battle.Define(BattleHarness::EntityKind(EntityType::Spider).WithRow(Row(100, 0)));
  battle.Define(BattleHarness::EntityKind(EntityType::Skeleton).AsEnemy().WithRow(Row(100, 0)));
  BattleEntity* druid = battle.Spawn(EntityType::Druid, 1, {0, 0, 0});
  BattleEntity* ally = battle.Spawn(EntityType::Spider, 1, {2, 0, 0});
  BattleEntity* farAlly = battle.Spawn(EntityType::Spider, 1, {8, 0, 0});
  BattleEntity* enemy = battle.Spawn(EntityType::Skeleton, 1, {0, 0, 15});
  battle.Step();
  druid->StateMachine()->EntityInBattle = true;
  battle.Step(3);
  ASSERT_EQ(druid->StateMachine()->State(), EntityState::ChaseTarget);  // it cannot walk: speed 0
  EXPECT_EQ(druid->StateMachine()->Target(), enemy);

  // Unhurt allies, a wounded healer and a wounded ally out of range: nothing to cast on.
  battle.damage->DealDamage(druid, DamageType::PhysicalPiercing, 50);
  battle.damage->DealDamage(farAlly, DamageType::PhysicalPiercing, 50);
  hits.clear();
  battle.Step(10);
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(druid->Ability()->NextAbilityUsageTime(), 0);

  // The very next frame after an ally in range is hurt, the heal lands, capped at the maximum.
  battle.damage->DealDamage(ally, DamageType::PhysicalPiercing, 10);
  hits.clear();
  battle.Step();
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].Target, ally);
  EXPECT_EQ(hits[0].Change, 30);
  EXPECT_FLOAT_EQ(BattleHarness::HitPointsOf(ally), 100);
  EXPECT_NEAR(druid->Ability()->NextAbilityUsageTime(), battle.Now() + 3, 1e-6);
  EXPECT_NE(battle.app.Scenes().FindObjectOfType<SpellEffect>(), nullptr);

  battle.damage->DealDamage(ally, DamageType::PhysicalPiercing, 10);
  hits.clear();
  battle.Run(2.9f);
  EXPECT_TRUE(hits.empty());
  battle.Run(0.2f);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_FLOAT_EQ(BattleHarness::HitPointsOf(ally), 100);
}

// The backstab picks the farthest living opponent within its cast range, lands one unit behind
// it at its own height facing it, and waits its cooldown before the next jump.
TEST_F(Behaviour, ABackstabLandsOneUnitBehindTheFarthestEnemyInRange) {
  BattleEntityInfo assassin = Row(100, 0);
  assassin.AbilityType = BattleAbilityType::Backstab;
  assassin.AbilityCastRange = 5;
  assassin.AbilityCooldown = 2;
  battle.Define(BattleHarness::EntityKind(EntityType::Assassin).WithRow(assassin));
  battle.Define(BattleHarness::EntityKind(EntityType::Skeleton).AsEnemy().WithRow(Row(100, 0)));
  BattleEntity* unit = battle.Spawn(EntityType::Assassin, 1, {0, 0.5f, 0});
  BattleEntity* near = battle.Spawn(EntityType::Skeleton, 1, {3, 0, 0});
  BattleEntity* farthestInRange = battle.Spawn(EntityType::Skeleton, 1, {0, 0, 4.5f});
  BattleEntity* outOfRange = battle.Spawn(EntityType::Skeleton, 1, {0, 0, 7});
  ASSERT_NE(near, nullptr);
  battle.Step();
  hits.clear();

  // One unit further along the line from the assassin to the victim, at the assassin's height,
  // facing back along that line.
  auto expectJumpBehind = [unit](const glm::vec3& from, const BattleEntity* victim) {
    const glm::vec3 to = victim->GetTransform().Position();
    const glm::vec3 d = glm::normalize(to - from);
    const glm::vec3 landed = unit->GetTransform().Position();
    EXPECT_NEAR(landed.x, to.x + d.x, 1e-4f);
    EXPECT_NEAR(landed.y, from.y, 1e-5f);
    EXPECT_NEAR(landed.z, to.z + d.z, 1e-4f);
    const glm::vec3 facing = unit->GetTransform().Forward();
    EXPECT_NEAR(facing.x, -d.x, 1e-4f);
    EXPECT_NEAR(facing.z, -d.z, 1e-4f);
  };
  const glm::vec3 start = unit->GetTransform().Position();
  unit->Ability()->TryUseAbility();
  expectJumpBehind(start, farthestInRange);
  EXPECT_NEAR(unit->GetTransform().Position().z, 5.49f, 0.01f);
  EXPECT_EQ(unit->StateMachine()->Target(), farthestInRange);
  EXPECT_EQ(battle.app.Scenes().FindObjectsOfType<SpellEffect>().size(), 2u);
  EXPECT_TRUE(hits.empty());  // the jump deals no damage

  // From there the enemy at z 7 is the farthest in range, but the cooldown holds it back.
  const glm::vec3 second = unit->GetTransform().Position();
  battle.Step();
  unit->Ability()->TryUseAbility();
  EXPECT_EQ(unit->GetTransform().Position(), second);
  battle.Run(2.0f);
  unit->Ability()->TryUseAbility();
  expectJumpBehind(second, outOfRange);
  EXPECT_EQ(unit->StateMachine()->Target(), outOfRange);
}

// A new enemy's orders: walk to its slot, then turn to face -z, then wait idle.
TEST_F(Behaviour, OrdersRunInTurnOutOfBattle) {
  battle.Define(BattleHarness::EntityKind(EntityType::Skeleton).AsEnemy().WithRow(Row(100, 5)).Animated());
  BattleEntity* enemy = battle.Spawn(EntityType::Skeleton, 1, {0, 0, 10});
  EntityBaseStateMachine* machine = enemy->StateMachine();
  machine->Orders().push_back({EntityState::GoingToPosition, glm::vec3(5, 0, 5)});
  machine->Orders().push_back({EntityState::LookAtPosition, glm::vec3(5, 0, 4)});
  battle.Step(10);
  EXPECT_EQ(machine->State(), EntityState::GoingToPosition);
  EXPECT_NEAR(enemy->GetComponent<Engine::Animator>()->GetFloat("Velocity"), 1.0f, 1e-3f);
  battle.Run(3);
  const glm::vec3 at = enemy->GetTransform().Position();
  EXPECT_NEAR(at.x, 5, 1e-3f);
  EXPECT_NEAR(at.z, 5, 1e-3f);
  const glm::vec3 facing = enemy->GetTransform().Forward();
  EXPECT_NEAR(facing.x, 0, 1e-3f);
  EXPECT_NEAR(facing.z, -1, 1e-3f);
  EXPECT_EQ(machine->State(), EntityState::Idle);
  EXPECT_TRUE(machine->Orders().empty());
  EXPECT_TRUE(enemy->Movement()->IsLookRotationStopped());
  EXPECT_FLOAT_EQ(enemy->GetComponent<Engine::Animator>()->GetFloat("Velocity"), 0);
}

// In battle every order is dropped in the first frame it is active: the enemy never walks.
TEST_F(Behaviour, OrdersAreDroppedInBattle) {
  battle.Define(BattleHarness::EntityKind(EntityType::Skeleton).AsEnemy().WithRow(Row(100, 5)));
  BattleEntity* enemy = battle.Spawn(EntityType::Skeleton, 1, {0, 0, 10});
  EntityBaseStateMachine* machine = enemy->StateMachine();
  machine->EntityInBattle = true;
  machine->Orders().push_back({EntityState::GoingToPosition, glm::vec3(5, 0, 5)});
  machine->Orders().push_back({EntityState::LookAtPosition, glm::vec3(5, 0, 4)});
  std::vector<EntityState> states;
  for (int frame = 0; frame < 5; ++frame) {
    battle.Step();
    states.push_back(machine->State());
  }
  EXPECT_EQ(states, (std::vector<EntityState>{EntityState::GoingToPosition, EntityState::Idle,
                                              EntityState::LookAtPosition, EntityState::Idle, EntityState::Idle}));
  EXPECT_TRUE(machine->Orders().empty());
  EXPECT_TRUE(enemy->Movement()->IsMovingStopped());
  EXPECT_TRUE(enemy->Movement()->IsLookRotationStopped());
  const glm::vec3 at = enemy->GetTransform().Position();
  EXPECT_FLOAT_EQ(at.x, 0);
  EXPECT_FLOAT_EQ(at.z, 10);
}

// Death plays the animation (the animator's "Dead" and "DeadDuration") and leaves the registry
// after it; without an animator the entity leaves at once. The dying entity stops fighting.
TEST_F(Behaviour, ADeadEntityLeavesAfterItsDeathAnimation) {
  struct Case {
    bool WithAnimator;
    int Level;
    float StillThereAfter;  // seconds; negative: gone at once
  };
  for (const Case& c : {Case{true, 1, 0.9f}, Case{false, 2, -1}}) {
    SCOPED_TRACE(c.WithAnimator);
    battle.Define(BattleHarness::EntityKind(EntityType::Skeleton, c.Level)
                      .AsEnemy()
                      .WithRow(Row(100, 0))
                      .Animated(c.WithAnimator));
    BattleEntity* enemy = battle.Spawn(EntityType::Skeleton, c.Level, {0, 0, 0});
    battle.Step();
    Engine::Ref<BattleEntity> alive = enemy;
    const int registered = battle.controller->Entities().Count();
    battle.damage->DealDamage(enemy, DamageType::PhysicalPiercing, 1000);
    if (c.StillThereAfter < 0) {
      EXPECT_EQ(alive.Get(), nullptr);
      EXPECT_EQ(battle.controller->Entities().Count(), registered - 1);
      continue;
    }
    auto* animator = enemy->GetComponent<Engine::Animator>();
    EXPECT_TRUE(animator->GetBool("Dead"));
    EXPECT_FLOAT_EQ(animator->GetFloat("DeadDuration"), 1);
    battle.Run(c.StillThereAfter);
    EXPECT_NE(alive.Get(), nullptr);
    EXPECT_EQ(battle.controller->Entities().Count(), registered);
    battle.Run(0.2f);
    EXPECT_EQ(alive.Get(), nullptr);
    EXPECT_EQ(battle.controller->Entities().Count(), registered - 1);
  }
}

// A bought upgrade refills an entity that is not fighting; a fighter keeps its damage.
TEST_F(Behaviour, AStatisticChangeRefillsOnlyEntitiesOutOfBattle) {
  battle.Define(BattleHarness::EntityKind(EntityType::Spider).WithRow(Row(100, 0)));
  for (const bool inBattle : {false, true}) {
    BattleEntity* unit = battle.Spawn(EntityType::Spider, 1, {inBattle ? 3.0f : 0.0f, 0, -15});
    battle.Step();
    unit->StateMachine()->EntityInBattle = inBattle;
    battle.damage->DealDamage(unit, DamageType::PhysicalPiercing, 40);
    unit->StatsModifier()->OnStatsChanged.Invoke();
    EXPECT_FLOAT_EQ(BattleHarness::HitPointsOf(unit), inBattle ? 60 : 100) << inBattle;
  }
}

// The explosion picks the nearest opponent within its cast range and deals magic damage to
// that opponent's side around it; out of range nothing is cast and it tries again.
TEST_F(Behaviour, AnExplosionHitsTheNearestOpponentsSideWithMagicDamage) {
  BattleEntityInfo imp = Row(100, 0);
  imp.AbilityType = BattleAbilityType::Explode;
  imp.AbilityPower = 20;
  imp.AbilityRadius = 2;
  imp.AbilityCastRange = 4;
  imp.AbilityCooldown = 2;
  BattleEntityInfo resistant = Row(100, 0);
  resistant.MagicResist = 0.5f;
  battle.Define(BattleHarness::EntityKind(EntityType::Imp).WithRow(imp));
  battle.Define(BattleHarness::EntityKind(EntityType::Skeleton).AsEnemy().WithRow(resistant));
  battle.Define(BattleHarness::EntityKind(EntityType::Spider).WithRow(Row(100, 0)));
  BattleEntity* caster = battle.Spawn(EntityType::Imp, 1, {-6, 0, 0});
  BattleEntity* target = battle.Spawn(EntityType::Skeleton, 1, {3, 0, 0});
  BattleEntity* beside = battle.Spawn(EntityType::Skeleton, 1, {3, 0, 1.5f});
  BattleEntity* apart = battle.Spawn(EntityType::Skeleton, 1, {3, 0, -3});
  BattleEntity* ally = battle.Spawn(EntityType::Spider, 1, {2.5f, 0, 0});
  battle.Step();
  hits.clear();

  caster->Ability()->TryUseAbility();  // 9 away: out of range
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(caster->Ability()->NextAbilityUsageTime(), 0);

  caster->GetTransform().SetPosition({0, 0, 0});
  caster->Ability()->TryUseAbility();
  EXPECT_FLOAT_EQ(BattleHarness::HitPointsOf(target), 90);
  EXPECT_FLOAT_EQ(BattleHarness::HitPointsOf(beside), 90);
  EXPECT_FLOAT_EQ(BattleHarness::HitPointsOf(apart), 100);
  EXPECT_FLOAT_EQ(BattleHarness::HitPointsOf(ally), 100);
  EXPECT_EQ(hits.size(), 2u);
  EXPECT_NEAR(caster->Ability()->NextAbilityUsageTime(), battle.Now() + 2, 1e-6);
  caster->Ability()->TryUseAbility();  // cooling down
  EXPECT_EQ(hits.size(), 2u);
}

// A unit with nothing to fight walks back to its start position (its grid cell), also in
// battle, unless the player is carrying it; put back, it walks again.
TEST_F(Behaviour, AnIdleUnitWalksBackToItsStartUnlessCarried) {
  battle.Define(BattleHarness::EntityKind(EntityType::Spider).WithRow(Row(100, 5)));
  for (const bool carried : {false, true}) {
    SCOPED_TRACE(carried);
    BattleEntity* unit = battle.Spawn(EntityType::Spider, 1, {0, 0, carried ? 5.0f : -5.0f});
    EntityBaseStateMachine* machine = unit->StateMachine();
    const glm::vec3 cell{4, 0, carried ? 5.0f : -5.0f};
    machine->SetStartPosition(cell);
    machine->EntityInBattle = true;
    if (carried) machine->GrabToDrag();
    battle.Run(1.5f);
    const glm::vec3 at = unit->GetTransform().Position();
    if (!carried) {
      EXPECT_NEAR(glm::distance(at, cell), 0, 1e-3f);
      continue;
    }
    EXPECT_TRUE(machine->EntityDragged);
    EXPECT_FALSE(unit->Movement()->Agent()->IsEnabled());
    EXPECT_FLOAT_EQ(at.x, 0);
    machine->PutBack();
    EXPECT_FALSE(machine->EntityDragged);
    EXPECT_TRUE(unit->Movement()->Agent()->IsEnabled());
    battle.Run(1.5f);
    EXPECT_NEAR(glm::distance(unit->GetTransform().Position(), cell), 0, 1e-3f);
  }
}

// A spell effect plays where it is sent and is gone after its lifetime.
TEST_F(Behaviour, ASpellEffectLastsItsLifetime) {
  Engine::GameObject* made = battle.app.Scenes().Instantiate("Battle/Spell");
  ASSERT_NE(made, nullptr);
  Engine::Ref<SpellEffect> effect = made->GetComponent<SpellEffect>();
  ASSERT_NE(effect.Get(), nullptr);
  effect->MakeSpellEffect({1, 2, 3});
  EXPECT_EQ(made->GetTransform().Position(), glm::vec3(1, 2, 3));
  battle.Run(0.9f);
  EXPECT_NE(effect.Get(), nullptr);
  battle.Run(0.2f);
  EXPECT_EQ(effect.Get(), nullptr);
}

// With an after-hit effect the projectile shows it on impact and stays for its lifetime.
TEST_F(Behaviour, AProjectileWithAnImpactEffectShowsItAndStaysForItsLifetime) {
  battle.content.Write("templates/Battle/Projectile.json",
                       R"({"name": "Projectile",
                           "components": [{"type": "ProjectileAttackAnim", "projectile": "Stone",
                                           "afterHitEffect": "Impact", "afterHitLifetime": 0.5}],
                           "children": [{"name": "Stone"}, {"name": "Impact", "active": false}]})");
  battle.app.Scenes().ClearTemplateCache();
  BattleEntityInfo ranged = Row(100);
  ranged.AttackType = BattleAttackType::Range;
  battle.Define(BattleHarness::EntityKind(EntityType::Slime).WithRow(ranged));
  battle.Define(BattleHarness::EntityKind(EntityType::Skeleton).AsEnemy().WithRow(Row(100, 0)));
  BattleEntity* unit = battle.Spawn(EntityType::Slime, 1, {0, 0, 0});
  BattleEntity* enemy = battle.Spawn(EntityType::Skeleton, 1, {4, 0, 0});
  battle.Step();
  unit->Attack()->TryAttack(enemy);
  Engine::Ref<ProjectileAttackAnim> projectile = battle.app.Scenes().FindObjectOfType<ProjectileAttackAnim>();
  ASSERT_NE(projectile.Get(), nullptr);
  Engine::GameObject& impact = projectile->GetTransform().Find("Impact")->GetGameObject();
  const Engine::Transform& stone = *projectile->GetTransform().Find("Stone");
  battle.Run(0.5f);
  EXPECT_NEAR(stone.Position().y, 2, 0.1f);  // the stone flies, the root stays at the launch
  EXPECT_FALSE(impact.ActiveSelf());
  for (int frame = 0; frame < 60 && !projectile->DamageApplied(); ++frame) battle.Step();
  ASSERT_TRUE(projectile->DamageApplied());
  EXPECT_TRUE(impact.ActiveSelf());
  EXPECT_FLOAT_EQ(BattleHarness::HitPointsOf(enemy), 90);
  battle.Run(0.4f);
  EXPECT_TRUE(projectile->GetGameObject().ActiveSelf());
  battle.Run(0.2f);
  ASSERT_NE(projectile.Get(), nullptr);  // kept by the thrower, at rest
  EXPECT_FALSE(projectile->GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(BattleHarness::HitPointsOf(enemy), 90);
}

// A small fight to the end: the units find, chase and kill every enemy, the dead leave the
// registry, and the survivors walk back to their cells.
TEST_F(Behaviour, ASmallBattleRunsToTheEnd) {
  BattleEntityInfo unit = Row(100, 4, 20, 0.5f);
  BattleEntityInfo enemy = Row(50, 2, 5, 1);
  battle.Define(BattleHarness::EntityKind(EntityType::Spider).WithRow(unit));
  battle.Define(BattleHarness::EntityKind(EntityType::Skeleton).AsEnemy().WithRow(enemy));
  std::vector<BattleEntity*> units;
  std::vector<glm::vec3> cells;
  for (int i = 0; i < 3; ++i) {
    cells.push_back({-3.0f + 3.0f * static_cast<float>(i), 0, -6});
    units.push_back(battle.Spawn(EntityType::Spider, 1, cells.back()));
  }
  for (int i = 0; i < 2; ++i) battle.Spawn(EntityType::Skeleton, 1, {-2.0f + 4.0f * static_cast<float>(i), 0, 6});
  battle.Step();
  for (const auto& value : battle.controller->Entities()) value->Value()->StateMachine()->EntityInBattle = true;

  int frames = 0;
  while (!battle.controller->FindEntitiesOfType(Game::Battle::ViewController::EntityTargetType::Enemy).empty() &&
         frames < 60 * 30) {
    battle.Step();
    ++frames;
  }
  ASSERT_LT(frames, 60 * 30);
  battle.Run(1.5f);  // the last death animation
  EXPECT_EQ(battle.controller->Entities().Count(), 3);
  for (BattleEntity* fighter : units) {
    ASSERT_NE(fighter->StateMachine(), nullptr);
    EXPECT_GT(BattleHarness::HitPointsOf(fighter), 0);
  }
  EXPECT_TRUE(battle.log.Problems().empty()) << testing::PrintToString(battle.log.Problems());
  battle.Run(5);
  for (std::size_t i = 0; i < units.size(); ++i) {
    EXPECT_NEAR(glm::distance(units[i]->GetTransform().Position(), cells[i]), 0, 1e-2f) << i;
    EXPECT_EQ(units[i]->StateMachine()->State(), EntityState::Idle);
  }
}

// A projectile whose stone starts half a unit up and whose impact shows for half a second.
void WriteImpactProjectile(BattleHarness& battle) {
  battle.content.Write("templates/Battle/Projectile.json",
                       R"({"name": "Projectile",
                           "components": [{"type": "ProjectileAttackAnim", "projectile": "Stone",
                                           "afterHitEffect": "Impact", "afterHitLifetime": 0.5}],
                           "children": [{"name": "Stone", "transform": {"position": [0, 0.5, 0]}},
                                        {"name": "Impact", "active": false}]})");
  battle.app.Scenes().ClearTemplateCache();
}

BattleEntityInfo RangedRow() {
  BattleEntityInfo ranged = Row(100);
  ranged.AttackType = BattleAttackType::Range;
  ranged.AttackRange = 8;
  return ranged;
}

// A landed projectile is thrown again by its thrower, and that throw is a new copy's: the stone
// back at its place, the impact hidden, one hit a second later.
TEST_F(Behaviour, AThrowerReusesItsLandedProjectileAsANewCopy) {
  WriteImpactProjectile(battle);
  battle.Define(BattleHarness::EntityKind(EntityType::Slime).WithRow(RangedRow()));
  battle.Define(BattleHarness::EntityKind(EntityType::Skeleton).AsEnemy().WithRow(Row(100, 0)));
  BattleEntity* unit = battle.Spawn(EntityType::Slime, 1, {0, 0, 0});
  BattleEntity* enemy = battle.Spawn(EntityType::Skeleton, 1, {4, 0, 0});
  battle.Step();
  unit->Attack()->RangeAttack(enemy);
  Engine::Ref<ProjectileAttackAnim> first = battle.app.Scenes().FindObjectOfType<ProjectileAttackAnim>();
  ASSERT_NE(first.Get(), nullptr);
  battle.Run(1.7f);
  ASSERT_NE(first.Get(), nullptr);
  ASSERT_FALSE(first->GetGameObject().ActiveSelf());
  Engine::Transform& stone = *first->GetTransform().Find("Stone");
  Engine::GameObject& impact = first->GetTransform().Find("Impact")->GetGameObject();
  EXPECT_TRUE(impact.ActiveSelf());  // as it was when the copy was put to rest

  hits.clear();
  unit->GetTransform().SetPosition({0, 0, 1});
  const double thrownAt = battle.Now();
  unit->Attack()->RangeAttack(enemy);
  const auto copies = battle.app.Scenes().FindObjectsOfType<ProjectileAttackAnim>(true);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0], first.Get());
  EXPECT_TRUE(first->GetGameObject().ActiveSelf());
  EXPECT_FALSE(impact.ActiveSelf());
  EXPECT_EQ(first->GetTransform().Position(), glm::vec3(0, 0, 1));
  EXPECT_EQ(stone.LocalPosition(), glm::vec3(0, 0.5f, 0));
  EXPECT_FALSE(first->DamageApplied());
  EXPECT_EQ(first->Time(), 0);
  double landedAt = -1;
  for (int frame = 0; frame < 90 && landedAt < 0; ++frame) {
    battle.Step();
    if (!hits.empty()) landedAt = battle.Now();
  }
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].Target, enemy);
  EXPECT_EQ(hits[0].Change, -10);
  EXPECT_GE(landedAt - thrownAt, 1.0);
  EXPECT_LE(landedAt - thrownAt, 1.1);
  EXPECT_TRUE(impact.ActiveSelf());
}

// Two throws in flight take two copies; when the thrower goes, the copy at rest goes with it
// and the one in flight still lands, then is destroyed.
TEST_F(Behaviour, KeptProjectilesGoWithTheirThrowerOnceLanded) {
  battle.Define(BattleHarness::EntityKind(EntityType::Slime).WithRow(RangedRow()));
  battle.Define(BattleHarness::EntityKind(EntityType::Skeleton).AsEnemy().WithRow(Row(100, 0)));
  BattleEntity* unit = battle.Spawn(EntityType::Slime, 1, {0, 0, 0});
  BattleEntity* enemy = battle.Spawn(EntityType::Skeleton, 1, {4, 0, 0});
  battle.Step();
  unit->Attack()->RangeAttack(enemy);
  unit->Attack()->RangeAttack(enemy);
  auto copies = battle.app.Scenes().FindObjectsOfType<ProjectileAttackAnim>(true);
  ASSERT_EQ(copies.size(), 2u);
  Engine::Ref<ProjectileAttackAnim> a = copies[0];
  Engine::Ref<ProjectileAttackAnim> b = copies[1];
  battle.Run(1.2f);
  ASSERT_TRUE(a.IsAlive() && b.IsAlive());
  EXPECT_FALSE(a->GetGameObject().ActiveSelf());
  EXPECT_FALSE(b->GetGameObject().ActiveSelf());

  hits.clear();
  unit->Attack()->RangeAttack(enemy);
  ASSERT_EQ(battle.app.Scenes().FindObjectsOfType<ProjectileAttackAnim>(true).size(), 2u);
  Engine::Ref<ProjectileAttackAnim> flying = a->GetGameObject().ActiveSelf() ? a : b;
  Engine::Ref<ProjectileAttackAnim> resting = a->GetGameObject().ActiveSelf() ? b : a;
  Engine::Object::Destroy(&unit->GetGameObject());
  battle.Step();
  EXPECT_FALSE(resting.IsAlive());
  ASSERT_TRUE(flying.IsAlive());
  battle.Run(1.2f);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].Target, enemy);
  EXPECT_EQ(hits[0].Change, -10);  // the throw's attack values, its thrower gone
  EXPECT_FALSE(flying.IsAlive());
}

// Spell effects are kept the same way: after their lifetime they rest, and the next cast
// shows them again; two at once take two copies.
TEST_F(Behaviour, SpellEffectsRestAfterTheirLifetimeAndShowAgain) {
  BattleEntityInfo assassin = Row(100, 0);
  assassin.AbilityType = BattleAbilityType::Backstab;
  assassin.AbilityCastRange = 5;
  assassin.AbilityCooldown = 2;
  battle.Define(BattleHarness::EntityKind(EntityType::Assassin).WithRow(assassin));
  battle.Define(BattleHarness::EntityKind(EntityType::Skeleton).AsEnemy().WithRow(Row(100, 0)));
  BattleEntity* unit = battle.Spawn(EntityType::Assassin, 1, {0, 0, 0});
  battle.Spawn(EntityType::Skeleton, 1, {0, 0, 4});
  battle.Step();
  unit->Ability()->TryUseAbility();
  auto effects = battle.app.Scenes().FindObjectsOfType<SpellEffect>(true);
  ASSERT_EQ(effects.size(), 2u);
  const glm::vec3 landing = unit->GetTransform().Position();
  battle.Run(1.1f);
  EXPECT_TRUE(battle.app.Scenes().FindObjectsOfType<SpellEffect>().empty());
  ASSERT_EQ(battle.app.Scenes().FindObjectsOfType<SpellEffect>(true).size(), 2u);

  battle.Run(1.0f);
  unit->Ability()->TryUseAbility();
  const auto again = battle.app.Scenes().FindObjectsOfType<SpellEffect>(true);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(battle.app.Scenes().FindObjectsOfType<SpellEffect>().size(), 2u);
  // The second jump starts where the first landed; an effect shows at each end.
  const glm::vec3 shown[] = {again[0]->GetTransform().Position(), again[1]->GetTransform().Position()};
  EXPECT_TRUE(shown[0] == landing || shown[1] == landing);
  battle.Run(0.9f);
  EXPECT_EQ(battle.app.Scenes().FindObjectsOfType<SpellEffect>().size(), 2u);
  battle.Run(0.2f);
  EXPECT_TRUE(battle.app.Scenes().FindObjectsOfType<SpellEffect>().empty());
}

// Once every thrower has its copies, a fight of throws with impacts, splashes and hit flashes
// allocates nothing more.
TEST_F(Behaviour, SteadyThrowsSplashesAndFlashesAllocateNothing) {
  WriteImpactProjectile(battle);
  BattleEntityInfo ranged = RangedRow();
  ranged.SplashRadius = 3;
  battle.Define(BattleHarness::EntityKind(EntityType::Slime).WithRow(ranged));
  battle.Define(BattleHarness::EntityKind(EntityType::Skeleton).AsEnemy().WithRow(Row(1e6f, 0)));
  BattleEntity* unit = battle.Spawn(EntityType::Slime, 1, {0, 0, 0});
  std::vector<BattleEntity*> enemies;
  for (int i = 0; i < 3; ++i) {
    enemies.push_back(battle.Spawn(EntityType::Skeleton, 1, {4, 0, static_cast<float>(i)}));
    auto& visual = enemies.back()->GetGameObject().AddComponent<Engine::Rendering::Visual>();
    enemies.back()->HitPoints()->SetMeshRenderer(&visual);
  }
  battle.Step();
  const auto fight = [&](int throws) {
    for (int i = 0; i < throws; ++i) {
      unit->Attack()->RangeAttack(enemies[static_cast<std::size_t>(i) % enemies.size()]);
      battle.Run(0.4f);
    }
  };
  fight(10);
  hits.clear();
  hits.reserve(64);
  const Support::AllocationScope allocations;
  fight(10);
  EXPECT_EQ(allocations.Count(), 0u);
  EXPECT_GE(hits.size(), 27u);  // about ten throws of three hits each landed
  EXPECT_LE(battle.app.Scenes().FindObjectsOfType<ProjectileAttackAnim>(true).size(), 4u);
}

}  // namespace EntityBehaviourTests
