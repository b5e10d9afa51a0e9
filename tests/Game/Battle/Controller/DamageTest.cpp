/*
 * Checks how hits, heals, splashes, deaths, upgrades and buffs change an entity's hit points,
 * running the real controller and components against a fake registry. A test builds its entities
 * by hand, steps the application so that they start, then acts and reads the outcome from the hit
 * points, the recorded events and the registry's lists. The second fixture adds an upgrade table,
 * a wallet and a dependency scope, so that units can buy and read multipliers. Time moves through
 * the steps a test takes, which is how colour fades and the death delay are measured.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/DI/ContainerBuilder.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Rendering/Visual.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Battle/Controller/DamageController.h"
#include "Game/Battle/Controller/IBattleEntityRegistry.h"
#include "Game/Battle/Controller/UnitStatsController.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Battle/Data/UnitStatUpgradesInfo.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EntityBuff.h"
#include "Game/Battle/ViewController/EntityDefence.h"
#include "Game/Battle/ViewController/EntityHitPoints.h"
#include "Game/Battle/ViewController/UnitStatsModifier.h"
#include "Game/Core/Controller/Balance.h"
#include "Quillfern/Persistence/SlotBase.h"
#include "Support/SceneFixture.h"

namespace DamageTests {

using Game::Battle::Controller::DamageController;
using Game::Battle::Controller::IAbilityDamageSource;
using Game::Battle::Controller::IAttackDamageSource;
using Game::Battle::Controller::IBattleEntityRegistry;
using Game::Battle::Controller::IUpgradeWallet;
using Game::Battle::Controller::UnitStatsController;
using Game::Battle::Data::BattleEntityInfo;
using Game::Battle::Data::DamageType;
using Game::Battle::Data::EntityBuffType;
using Game::Battle::ViewController::BattleEntity;
using Game::Battle::ViewController::EntityBuff;
using Game::Battle::ViewController::EntityDefence;
using Game::Battle::ViewController::EntityHitPoints;
using Game::Battle::ViewController::EntityStatsModifier;
using Game::Battle::ViewController::EntityType;
using Game::Battle::ViewController::UnitStatsModifier;

// One step at 60 frames a second: enough to start new components, yet short beside the flash and
// death times tested below.
constexpr float Frame = 1.0f / 60.0f;

// The registry as the battle keeps it: a splash answers the entities the test lists, a despawn
// is counted and destroys the object.
class Registry final : public IBattleEntityRegistry {
 public:
  // The answer to any splash query. Centre and radius play no part in it, so a test decides who is
  // hit by filling this list.
  std::vector<BattleEntity*> Side;
  // One entry per splash query, so an unchanged size shows that a hit did not ask for neighbours.
  std::vector<float> Radii;
  std::vector<BattleEntity*> Despawned;
  std::vector<BattleEntity*> FindAoeTargets(BattleEntity&, const glm::vec3&, float radius) override {
    Radii.push_back(radius);
    return Side;
  }
  void DespawnEntity(BattleEntity& entity) override {
    // Kept for counting and comparing addresses; the object behind the pointer is destroyed right
    // after, so it should not be read later.
    Despawned.push_back(&entity);
    Engine::Object::Destroy(&entity.GetGameObject());
  }
};

// As it stands this is a single physical hit of 10: a radius of 0 keeps the controller from asking
// the registry. A test sets Radius to turn it into a splash.
struct Attack final : IAttackDamageSource {
  DamageType Type = DamageType::PhysicalNormal;
  float Damage = 10;
  float Radius = 0;
  DamageType AttackDamageType() const override { return Type; }
  float AttackDamage() const override { return Damage; }
  float SplashRadius() const override { return Radius; }
};

// Carries no damage type, unlike an attack, because the controller chooses the type for abilities
// itself.
struct Ability final : IAbilityDamageSource {
  float Power = 10;
  float Radius = 0;
  float AbilityPower() const override { return Power; }
  float AbilityRadius() const override { return Radius; }
};

class Damage : public testing::Test {
 protected:
  Damage() {
    // Reports collect in the order they are raised, including those from setup hits, so a test
    // that counts them clears the list first.
    controller.OnUnitHitPointsChangedEvent.Add([this](BattleEntity* entity, int change) {
      reported.push_back({entity, change});
    });
  }

  // An enemy as the spawn makes it: its row written in, then woken and started.
  BattleEntity& MakeEnemy(float hitPoints, float physicalResist = 0, float magicResist = 0) {
    Engine::GameObject& object = app.Scenes().CreateGameObject("Enemy");
    // Inactive while it is assembled, so that no part wakes before its row, registry and renderer
    // are set. The start comes with the next step, which is why tests step once after making their
    // enemies.
    object.SetActive(false);
    BattleEntityInfo info;
    info.HP = hitPoints;
    info.PhysicalResist = physicalResist;
    info.MagicResist = magicResist;
    auto& entity = object.AddComponent<BattleEntity>();
    object.AddComponent<EntityStatsModifier>();
    object.AddComponent<EntityDefence>().Init(info);
    auto& visual = object.AddComponent<Engine::Rendering::Visual>();
    // Set before the hit points get the renderer, since this is the colour a flash has to return
    // to.
    visual.SetColor(BaseColor);
    auto& health = object.AddComponent<EntityHitPoints>();
    health.Init(info);
    health.SetRegistry(&registry);
    health.SetMeshRenderer(&visual);
    entity.Init(EntityType::Skeleton, 1);
    object.SetActive(true);
    return entity;
  }

  // Dereferences without a check: the entity must carry hit points, as those from MakeEnemy and
  // MakeUnit do.
  static EntityHitPoints& HitPointsOf(BattleEntity& entity) { return *entity.GetComponent<EntityHitPoints>(); }

  struct Report {
    BattleEntity* Entity;
    int Change;
  };

  // Low in red on purpose of the fade test: a body that has faded back cannot be mistaken for one
  // still flashing red.
  static constexpr Engine::Color BaseColor{0.2f, 0.4f, 0.6f, 1};
  // Declared first, so it is built before the log capture that needs its logger and outlives the
  // members below.
  Engine::Application app{Engine::ApplicationSettings{}};
  TestSupport::LogCapture log{app.GetLogger()};
  Registry registry;
  DamageController controller{&registry};
  std::vector<Report> reported;
};

// Each damage type against the resistances that matter, and the loss the event reports.
TEST_F(Damage, TheDamageTableAndTheReportedChange) {
  // Loss is the exact amount taken from the hit points, Reported the signed whole number the event
  // carries; they differ when the damage has a fraction.
  struct Case {
    DamageType Type;
    float Raw;
    float PhysicalResist;
    float MagicResist;
    float Loss;
    int Reported;
  };
  // A resistance is held between 0 and 1 and takes that share off: 100 at 0.25 loses 75, at -0.5
  // the full 100, at 1.5 nothing. Unknown damage uses the physical resistance, so its 0.9 magic
  // resistance is ignored. Lethal damage gains half, 150, without physical resistance, but deals
  // 100 at 0.25. Piercing ignores both resistances, and magic reads its own: 40 at 0.5 loses 20.
  const Case cases[] = {
      {DamageType::PhysicalNormal, 100, 0.25f, 0, 75, -75},
      {DamageType::PhysicalNormal, 100, -0.5f, 0, 100, -100},
      {DamageType::PhysicalNormal, 100, 1.5f, 0, 0, 0},
      {DamageType::Unknown, 100, 0.25f, 0.9f, 75, -75},
      {DamageType::PhysicalLethal, 100, 0, 0, 150, -150},
      {DamageType::PhysicalLethal, 100, 0.25f, 0, 100, -100},
      // A negative resistance is no resistance, for the lethal bonus as well.
      {DamageType::PhysicalLethal, 100, -0.5f, 0, 150, -150},
      {DamageType::PhysicalPiercing, 100, 0.9f, 0.9f, 100, -100},
      {DamageType::MagicNormal, 40, 0.9f, 0.5f, 20, -20},
      {DamageType::MagicNormal, 40, 0, -1, 40, -40},
      {DamageType::MagicNormal, 40, 0, 2, 0, 0},
      // Truncated towards zero, not rounded.
      {DamageType::PhysicalPiercing, 7.9f, 0, 0, 7.9f, -7},
  };
  for (const Case& c : cases) {
    // A new enemy for each row, with 1000 hit points so that no row, not even the 150, can kill it
    // or start from an earlier loss.
    BattleEntity& enemy = MakeEnemy(1000, c.PhysicalResist, c.MagicResist);
    app.Step(Frame);
    reported.clear();
    controller.DealDamage(&enemy, c.Type, c.Raw);
    const std::string label = std::to_string(static_cast<int>(c.Type)) + " raw " + std::to_string(c.Raw) +
                              " resists " + std::to_string(c.PhysicalResist) + "/" + std::to_string(c.MagicResist);
    EXPECT_FLOAT_EQ(HitPointsOf(enemy).CurrentHitPoints(), 1000 - c.Loss) << label;
    // Exactly one report even when the loss is 0, as for the fully resisted rows. The assertion
    // also guards the reads of the first element below.
    ASSERT_EQ(reported.size(), 1u) << label;
    EXPECT_EQ(reported[0].Entity, &enemy) << label;
    EXPECT_EQ(reported[0].Change, c.Reported) << label;
    // The static rule must give the same number as the applied hit, so callers can compute a loss
    // without dealing it.
    EXPECT_FLOAT_EQ(DamageController::GetDamage(enemy.GetComponent<EntityDefence>(), c.Type, c.Raw), c.Loss) << label;
  }
}

TEST_F(Damage, AHealStopsAtTheMaximumButReportsItsPower) {
  BattleEntity& ally = MakeEnemy(100);
  app.Step(Frame);
  controller.DealDamage(&ally, DamageType::PhysicalPiercing, 10);
  reported.clear();
  // From 90, a heal of 30 would reach 120; the hit points stop at 100 while the event still says
  // 30.
  controller.Heal(&ally, 30);
  EXPECT_FLOAT_EQ(HitPointsOf(ally).CurrentHitPoints(), 100);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].Change, 30);
  // The target is already full, yet the heal is reported, with 2.7 cut down to 2.
  controller.Heal(&ally, 2.7f);
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported[1].Change, 2);
}

// A splash goes through the registry with the attacker's radius; no splash hits the target
// alone. The explode ability always deals magic damage.
TEST_F(Damage, SplashesHitWhatTheRegistryFindsAndSingleHitsOnlyTheTarget) {
  BattleEntity& target = MakeEnemy(100);
  // The magic resistance tells the two damage types apart: the physical splash takes its full 10
  // from this one, the blast of 20 only 10.
  BattleEntity& neighbour = MakeEnemy(100, 0, 0.5f);
  BattleEntity& farAway = MakeEnemy(100);
  app.Step(Frame);
  // The third enemy is left out, so it must stay at 100. The target is listed as well, because a
  // splash hits what the registry returns.
  registry.Side = {&target, &neighbour};

  Attack splash;
  splash.Radius = 2;
  controller.DealAttackDamage(splash, &target);
  EXPECT_EQ(registry.Radii, std::vector<float>{2});
  EXPECT_FLOAT_EQ(HitPointsOf(target).CurrentHitPoints(), 90);
  EXPECT_FLOAT_EQ(HitPointsOf(neighbour).CurrentHitPoints(), 90);
  EXPECT_FLOAT_EQ(HitPointsOf(farAway).CurrentHitPoints(), 100);

  Attack single;
  // With a radius of 0 the registry is not asked, although its list still names the neighbour: the
  // target drops from 90 to 80 and the neighbour stays at 90.
  controller.DealAttackDamage(single, &target);
  EXPECT_EQ(registry.Radii.size(), 1u);
  EXPECT_FLOAT_EQ(HitPointsOf(target).CurrentHitPoints(), 80);
  EXPECT_FLOAT_EQ(HitPointsOf(neighbour).CurrentHitPoints(), 90);

  Ability blast;
  blast.Power = 20;
  blast.Radius = 3;
  // The target has no magic resistance and goes from 80 to 60; the neighbour resists half of 20
  // and goes from 90 to 80.
  controller.DealAbilityDamage(blast, &target);
  EXPECT_EQ(registry.Radii, (std::vector<float>{2, 3}));
  EXPECT_FLOAT_EQ(HitPointsOf(target).CurrentHitPoints(), 60);
  EXPECT_FLOAT_EQ(HitPointsOf(neighbour).CurrentHitPoints(), 80);
}

TEST_F(Damage, HitsAndHealsOnAMissingTargetAreWarnedAndIgnored) {
  controller.DealDamage(nullptr, DamageType::PhysicalNormal, 10);
  controller.Heal(nullptr, 10);
  Attack splash;
  splash.Radius = 2;
  // A splash without a target gives the same warning as a single hit, once.
  controller.DealAttackDamage(splash, nullptr);
  // One destroyed this frame still exists in memory, but takes no hit.
  BattleEntity& gone = MakeEnemy(100);
  app.Step(Frame);
  // No step follows, so the object is marked as destroyed but its memory is still there and the
  // pointer can be passed on.
  Engine::Object::Destroy(&gone.GetGameObject());
  controller.DealDamage(&gone, DamageType::PhysicalNormal, 10);
  EXPECT_TRUE(reported.empty());
  // The whole list is compared in order: one warning for each of the four calls above, and none
  // besides.
  EXPECT_EQ(log.Warnings(), (std::vector<std::string>{
                                "Try dealing damage but target is null.", "Try heal but target is null.",
                                "Try dealing damage but target is null.", "Try dealing damage but target is null."}));
}

// Death is handled once however many hits land; without an animator the entity leaves at once.
TEST_F(Damage, DeathWithoutAnAnimatorDespawnsOnce) {
  BattleEntity& enemy = MakeEnemy(10);
  app.Step(Frame);
  // Stays usable after the death below, because the registry's destroy is not followed by a step
  // in this test.
  EntityHitPoints& hitPoints = HitPointsOf(enemy);
  int dead = 0;
  int damaged = 0;
  hitPoints.OnDead.Add([&] { ++dead; });
  hitPoints.OnDamaged.Add([&] { ++damaged; });
  // 25 against 10 hit points stops at 0 rather than going to -15.
  hitPoints.Damage(25);
  EXPECT_FLOAT_EQ(hitPoints.CurrentHitPoints(), 0);
  EXPECT_TRUE(hitPoints.IsDead());
  // A hit on the dead entity still raises OnDamaged, hence 2, but neither OnDead nor the despawn
  // happens again.
  hitPoints.Damage(5);
  EXPECT_EQ(damaged, 2);
  EXPECT_EQ(dead, 1);
  EXPECT_EQ(registry.Despawned, std::vector<BattleEntity*>{&enemy});
}

// With an animator the entity keeps taking hits (at 0, flashing) for the death animation, then
// despawns and reports once; replaced listeners are the only ones told.
TEST_F(Damage, DeathWithAnAnimatorDespawnsAfterTheAnimation) {
  BattleEntity& enemy = MakeEnemy(10);
  EntityHitPoints& hitPoints = HitPointsOf(enemy);
  std::vector<float> animated;
  hitPoints.SetDeadDuration(0.5f);
  // Returning true tells the hit points that an animation plays, so the despawn waits for the
  // duration passed in. The recorded list shows how often it was started.
  hitPoints.SetDeathAnimation([&](float duration) {
    animated.push_back(duration);
    return true;
  });
  app.Step(Frame);
  int staleListener = 0;
  int dead = 0;
  hitPoints.OnDead.Add([&] { ++staleListener; });
  // Drops the listener added just above; the one added next has to be the only one called.
  hitPoints.ResetOnDeadAction();
  hitPoints.OnDead.Add([&] { ++dead; });

  controller.DealDamage(&enemy, DamageType::PhysicalPiercing, 10);
  app.Step(0.25f);
  // Half way through the 0.5 second delay. This hit flashes the body again but must not restart
  // the delay or the animation.
  controller.DealDamage(&enemy, DamageType::PhysicalPiercing, 10);
  EXPECT_FLOAT_EQ(hitPoints.CurrentHitPoints(), 0);
  EXPECT_EQ(enemy.GetComponent<Engine::Rendering::Visual>()->GetColor(), EntityHitPoints::HitColor);
  EXPECT_TRUE(registry.Despawned.empty());
  EXPECT_EQ(dead, 0);

  // 0.25 and 0.3 make 0.55 seconds since the death, past the 0.5 delay. Had the second hit
  // restarted it, only 0.3 would have passed and the entity would still be there.
  app.Step(0.3f);
  EXPECT_EQ(animated, std::vector<float>{0.5f});
  EXPECT_EQ(registry.Despawned.size(), 1u);
  EXPECT_EQ(dead, 1);
  EXPECT_EQ(staleListener, 0);
}

// Red on a hit, green on a heal, each fading back to the body's own colour.
TEST_F(Damage, HitsAndHealsFlashAndFadeBack) {
  BattleEntity& enemy = MakeEnemy(100);
  app.Step(Frame);
  auto& visual = *enemy.GetComponent<Engine::Rendering::Visual>();
  controller.DealDamage(&enemy, DamageType::PhysicalNormal, 10);
  EXPECT_EQ(visual.GetColor(), EntityHitPoints::HitColor);
  // Half of a 0.3 second fade. Quint easing has covered 0.5 to the fifth, about 3 percent of the
  // way, so red stays near its start; a linear fade would be half way to 0.2 and fail the check.
  app.Step(0.15f);
  // In-quint easing: half way the colour has barely moved.
  EXPECT_GT(visual.GetColor().R, 0.9f);
  // 0.35 seconds in all, past the end of the fade, so the colour must equal the base exactly and
  // not just come close.
  app.Step(0.2f);
  EXPECT_EQ(visual.GetColor(), BaseColor);
  controller.Heal(&enemy, 5);
  EXPECT_EQ(visual.GetColor(), EntityHitPoints::HealColor);
  app.Step(0.4f);
  EXPECT_EQ(visual.GetColor(), BaseColor);
}

// Units read the location's upgrades and their own buff.
class UnitDamage : public Damage {
 protected:
  // One pile of coins whatever resource is named. Its 1000 covers the table's prices of 100 and
  // 40, so no purchase here fails for lack of money.
  class Wallet final : public IUpgradeWallet {
   public:
    double Coins = 1000;
    double GetResource(const std::string&) const override { return Coins; }
    bool HasEnoughResource(const std::string&, double amount) const override { return amount <= Coins; }
    bool TryAddResource(const std::string&, double amount) override {
      Coins += amount;
      return true;
    }
  };

  UnitDamage() {
    // Attack x1 then x1.2; hit points x1 then x1.5.
    upgrades.OnData(std::string(
        "Attack price\tAttack multiplier\tAttack Rate price\tAttack Rate multiplier\tHP price\tHP multiplier\n"
        "0\t1\t0\t1\t0\t1\n"
        "100\t1.2\t\t\t40\t1.5\n"));
    // The table has to be parsed before the balance hands it out, and the stats are initialized
    // and started after that, since they take their levels from it. The scope comes last, ready to
    // give the stats to units.
    balance.SetTables({&upgrades});
    stats.Initialize();
    stats.Start();
    builder.RegisterInstance(stats).AsSelf();
    scope = builder.Build();
  }
  // The units listen to the upgrades, which go before the application does.
  ~UnitDamage() override {
    // Destroying takes effect in the step that follows, while the upgrades are still alive. The
    // list must therefore hold no unit that is already gone.
    for (Engine::GameObject* unit : units) Engine::Object::Destroy(unit);
    app.Step(Frame);
  }

  // An empty query counts as being out of battle, which is the state of a unit on the grid; a
  // fighter passes one that returns true.
  BattleEntity& MakeUnit(float hitPoints, std::function<bool()> inBattle = {}) {
    Engine::GameObject& object = app.Scenes().CreateGameObject("Unit");
    object.SetActive(false);
    BattleEntityInfo info;
    info.HP = hitPoints;
    auto& entity = object.AddComponent<BattleEntity>();
    auto& modifier = object.AddComponent<UnitStatsModifier>();
    // The modifier was added by hand, outside the scope, so it gets the stats here, before the
    // object is activated.
    scope->InjectUnregistered([&](Engine::DI::Resolver& resolver) { modifier.Inject(resolver); });
    auto& points = object.AddComponent<EntityHitPoints>();
    points.Init(info);
    points.SetInBattleQuery(std::move(inBattle));
    entity.Init(EntityType::Spider, 1);
    object.SetActive(true);
    units.push_back(&object);
    return entity;
  }

  Game::Battle::Data::UnitStatUpgradesInfo upgrades;
  Game::Core::Controller::Balance balance;
  Wallet wallet;
  std::unique_ptr<Game::Battle::Data::BattleSlot> slot =
      Quillfern::Persistence::MakeSlot<Game::Battle::Data::BattleSlot>();
  // Holds pointers to the wallet, balance and slot, so these are declared above it and outlive it.
  UnitStatsController stats{&wallet, &balance, slot.get()};
  Engine::DI::ContainerBuilder builder;
  std::unique_ptr<Engine::DI::Scope> scope;
  std::vector<Engine::GameObject*> units;
};

TEST_F(UnitDamage, AttackPowerScalesByTheUpgradeAndTheAttackBuff) {
  BattleEntity& unit = MakeUnit(100);
  app.Step(Frame);
  // Buys the second table row, x1.2, so 10 becomes 12; the attack buff of 1.5 then multiplies that
  // to 18.
  ASSERT_TRUE(stats.AttackUpgrade()->TryUpgrade());
  EXPECT_FLOAT_EQ(DamageController::ScaledAttackDamage(unit, 10), 12);
  unit.GetGameObject().AddComponent<EntityBuff>().Init(EntityBuffType::Attack, 1.5f);
  EXPECT_FLOAT_EQ(DamageController::ScaledAttackDamage(unit, 10), 18);
  // A hit-point buff leaves the attack alone and raises the maximum instead.
  unit.GetComponent<EntityBuff>()->Init(EntityBuffType::HitPoints, 2);
  EXPECT_FLOAT_EQ(DamageController::ScaledAttackDamage(unit, 10), 12);
  EXPECT_FLOAT_EQ(HitPointsOf(unit).MaxHitPoints(), 200);
}

// A purchase refills the units on the grid to the maximum of the level they had (the event
// comes before the new multiplier); fighters keep their damage; later units start at the new
// maximum.
TEST_F(UnitDamage, AHitPointUpgradeRefillsOnlyUnitsOutOfBattle) {
  BattleEntity& onGrid = MakeUnit(100);
  BattleEntity& hurtOnGrid = MakeUnit(100);
  BattleEntity& fighter = MakeUnit(100, [] { return true; });
  app.Step(Frame);
  // Both hurt units stand at 40 before the purchase, so any difference afterwards comes from being
  // in battle or not.
  HitPointsOf(hurtOnGrid).Damage(60);
  HitPointsOf(fighter).Damage(60);

  // The maximum becomes 100 times 1.5, 150, but the refill ran with the old multiplier: the hurt
  // unit on the grid goes from 40 to 100, not 150, and the fighter stays at 40.
  ASSERT_TRUE(stats.HitPointsUpgrade()->TryUpgrade());
  EXPECT_FLOAT_EQ(HitPointsOf(onGrid).CurrentHitPoints(), 100);
  EXPECT_FLOAT_EQ(HitPointsOf(onGrid).MaxHitPoints(), 150);
  EXPECT_FLOAT_EQ(HitPointsOf(hurtOnGrid).CurrentHitPoints(), 100);
  EXPECT_FLOAT_EQ(HitPointsOf(fighter).CurrentHitPoints(), 40);
  EXPECT_FLOAT_EQ(HitPointsOf(fighter).MaxHitPoints(), 150);

  BattleEntity& later = MakeUnit(100);
  app.Step(Frame);
  EXPECT_FLOAT_EQ(HitPointsOf(later).CurrentHitPoints(), 150);

  // A unit gone leaves no listener behind.
  Engine::Object::Destroy(&onGrid.GetGameObject());
  // The first entry is the unit just destroyed, as it was made first; left in, the fixture's
  // destructor would destroy it a second time.
  units.erase(units.begin());
  app.Step(Frame);
  // Raised by hand to reach whatever still listens. The multiplier is in place by now, so the
  // remaining grid unit refills from 100 to 150.
  stats.HitPointsUpgrade()->OnStatsChanged.Invoke();
  EXPECT_FLOAT_EQ(HitPointsOf(hurtOnGrid).CurrentHitPoints(), 150);
}

}  // namespace DamageTests
