/*
 * Loads the shipped data into a running application and checks live battle entities against the
 * balance table. The fixture steps the application until the location scene is active, then takes
 * the entity controller and the balance from that location's scope. The tests spawn through this
 * controller, read the components of what they get, and mostly step frames by hand, so timing is
 * counted in frames of 1/60 s. The log capture is shared state: setup empties it after booting, so
 * what it holds later came from a test's own work.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Application.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Rendering/Visual.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Battle/Controller/BattleEntityController.h"
#include "Game/Battle/Data/BattleEntitiesInfo.h"
#include "Game/Battle/ViewController/AttackAnimationHandler.h"
#include "Game/Battle/ViewController/BattleArea.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EnemyStateMachine.h"
#include "Game/Battle/ViewController/EntityAbility.h"
#include "Game/Battle/ViewController/EntityAnimatorViewController.h"
#include "Game/Battle/ViewController/EntityAttack.h"
#include "Game/Battle/ViewController/EntityBuff.h"
#include "Game/Battle/ViewController/EntityDefence.h"
#include "Game/Battle/ViewController/EntityHitPoints.h"
#include "Game/Battle/ViewController/EntityMovement.h"
#include "Game/Battle/ViewController/ProjectileAttackAnim.h"
#include "Game/Battle/ViewController/SpellEffect.h"
#include "Game/Battle/ViewController/UnitStateMachine.h"
#include "Game/Battle/ViewController/UnitStatsModifier.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Core/Utils/EnumParser.h"
#include "Game/GameComponents.h"
#include "Game/Scopes/LocationScopeContext.h"
#include "Support/SceneFixture.h"

// The shipped unit and enemy templates as the game meets them: the shipped game is booted
// into location 1, and every kind and level of the shipped entity table is spawned through
// that location's BattleEntityController.
namespace ShippedEntityTemplatesTests {

namespace fs = std::filesystem;
using namespace Game::Battle::ViewController;
using Game::Battle::Controller::BattleEntityController;
using Game::Battle::Data::BattleAttackType;
using Game::Battle::Data::BattleEntitiesInfo;
using Game::Battle::Data::BattleEntityInfo;
using Game::Core::Utils::EnumParser;

const fs::path ShippedContent = fs::path(MERGECAMP_SOURCE_DIR) / "data";

// GoogleTest builds a new fixture for each test, so the game boots again every time and entities
// left by one test never reach the next. A fatal failure in SetUp skips the test body, which is
// why the tests use both pointers without checking them again.
class ShippedEntityTemplates : public testing::Test {
 protected:
  void SetUp() override {
    // Types are registered before the first scene loads, because the scene's game components can
    // only be created from types already known.
    Game::RegisterGameTypes(app);
    ASSERT_TRUE(app.Scenes().LoadSceneNow("Boot").Loaded);
    // The move from Boot to the location takes some frames. Ten is the upper limit; the loop ends
    // early once the location is active, and the assertion after it catches a boot that never
    // arrives.
    for (int frame = 0; frame < 10 && app.Scenes().GetActiveScene().GetName() != "Location_1"; ++frame) {
      app.Step(1.0f / 60.0f);
    }
    ASSERT_EQ(app.Scenes().GetActiveScene().GetName(), "Location_1");
    auto* location = app.Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
    ASSERT_NE(location, nullptr);
    controller = location->GetScope()->TryResolve<BattleEntityController>();
    ASSERT_NE(controller, nullptr);
    balance = location->GetScope()->TryResolve<Game::Core::Controller::Balance>();
    ASSERT_NE(balance, nullptr);
    // Targeting needs a battlefield; a location that has none yet gets one here.
    if (controller->GetBattleArea() == nullptr) {
      Engine::GameObject& field = app.Scenes().CreateGameObject("Test Battlefield");
      auto& area = field.AddComponent<BattleArea>();
      // Read as centre and size, this covers x -6..6 and z 38..54, which holds every spawn point
      // used below (x 0..2, z 40..47). Keep new spawn points inside it.
      area.SetBounds({0, 0, 46}, {12, 10, 16});
      controller->SetBattleArea(&area);
    }
    // Messages from booting must not count against the entities a test spawns.
    log.messages.clear();
  }
  // Runs while the application and the log capture still exist, since members are destroyed only
  // afterwards. GoogleTest calls it even when SetUp failed.
  void TearDown() override { app.Quitting.Invoke(); }

  const std::vector<BattleEntityInfo>& Rows() const { return balance->Get<BattleEntitiesInfo>()->Infos(); }

  // Declaration order matters: the application is built from this directory's path and the log
  // capture from the application's logger. Destruction runs in reverse, so the directory outlives
  // both.
  TestSupport::TempDir data;
  Engine::Application app{TestSupport::SettingsFor(ShippedContent, data.Path())};
  TestSupport::LogCapture log{app.GetLogger(), TestSupport::LogCapture::FreshCamp};
  BattleEntityController* controller = nullptr;
  Game::Core::Controller::Balance* balance = nullptr;
};

TEST_F(ShippedEntityTemplates, EveryKindAndLevelSpawnsWithItsRowWrittenThrough) {
  // Guards against a loop that passes because the table is short or empty: 11 kinds with 5 levels
  // each make 55 rows.
  ASSERT_GE(Rows().size(), 55u);
  // The location's first wave already stands in formation.
  const int standing = controller->Entities().Count();
  for (const BattleEntityInfo& row : Rows()) {
    SCOPED_TRACE(row.Id.Collection + " " + std::to_string(row.Id.Level));
    EntityType type{};
    // The row names its kind as text, which has to match an enum name. Without a type nothing can
    // be spawned, so a mismatch ends the whole test.
    ASSERT_TRUE(EnumParser::TryParse(row.Id.Collection, type));
    // The sign of the enum value decides the side: negative values are enemies, the others units.
    const bool isEnemy = static_cast<int>(type) < 0;
    BattleEntity* entity = controller->TrySpawnEntity(type, row.Id.Level, {1, 0, 44});
    ASSERT_NE(entity, nullptr);
    // Its own template, not the fallback of the kind (which warns).
    EXPECT_TRUE(log.Problems().empty()) << testing::PrintToString(log.Problems());
    // Emptied after the check so one row's problem is not reported again for the next. Anything
    // logged later in this pass, while stepping or despawning, shows up under the next row's
    // trace, or in the final check for the last row.
    log.messages.clear();
    // The values are read after a full frame, so they must also survive the entity's first update.
    app.Step(1.0f / 60.0f);
    EXPECT_EQ(entity->Type(), type);
    EXPECT_EQ(entity->Level(), row.Id.Level);

    // The side and its parts.
    ASSERT_NE(entity->StateMachine(), nullptr);
    // Comparing with isEnemy tests both directions: an enemy must have this class and a unit must
    // not.
    EXPECT_EQ(dynamic_cast<EnemyStateMachine*>(entity->StateMachine()) != nullptr, isEnemy);
    EXPECT_EQ(dynamic_cast<UnitStateMachine*>(entity->StateMachine()) != nullptr, !isEnemy);
    // A dynamic_cast of null gives null, so an enemy passes with no modifier at all.
    EXPECT_EQ(dynamic_cast<UnitStatsModifier*>(entity->StatsModifier()) != nullptr, !isEnemy);
    EXPECT_EQ(entity->GetComponent<EntityBuff>() != nullptr, !isEnemy);

    // The row, written through.
    ASSERT_NE(entity->HitPoints(), nullptr);
    EXPECT_FLOAT_EQ(entity->HitPoints()->BaseHitPoints(), row.HP);
    // Base and current are both compared with the row, so an entity has to start at full health.
    EXPECT_FLOAT_EQ(entity->HitPoints()->CurrentHitPoints(), row.HP);
    const EntityAttack* attack = entity->Attack();
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->AttackType(), row.AttackType);
    EXPECT_EQ(attack->DamageType(), row.DamageType);
    EXPECT_FLOAT_EQ(attack->AttackDistance(), row.AttackRange);
    EXPECT_FLOAT_EQ(attack->SplashRadius(), row.SplashRadius);
    EXPECT_FLOAT_EQ(attack->AttackRate(), row.AttackRate);
    EXPECT_FLOAT_EQ(attack->AttackDamage(), row.Attack);
    ASSERT_NE(entity->Defence(), nullptr);
    EXPECT_FLOAT_EQ(entity->Defence()->PhysicalResist, row.PhysicalResist);
    EXPECT_FLOAT_EQ(entity->Defence()->MagicResist, row.MagicResist);
    const EntityAbility* ability = entity->Ability();
    ASSERT_NE(ability, nullptr);
    EXPECT_EQ(ability->AbilityType(), row.AbilityType);
    EXPECT_FLOAT_EQ(ability->AbilityPower(), row.AbilityPower);
    EXPECT_FLOAT_EQ(ability->AbilityCooldown(), row.AbilityCooldown);
    EXPECT_FLOAT_EQ(ability->AbilityRadius(), row.AbilityRadius);
    EXPECT_FLOAT_EQ(ability->AbilityCastRange(), row.AbilityCastRange);
    ASSERT_NE(entity->Movement(), nullptr);
    ASSERT_NE(entity->Movement()->Agent(), nullptr);
    // Read from the navigation agent rather than the movement component, so the row's speed must
    // have been passed on to it.
    EXPECT_FLOAT_EQ(entity->Movement()->Agent()->Speed(), row.Speed);

    // The animator the behaviour drives sits on the model with the handler of its hit event.
    ASSERT_NE(entity->AnimatorViewController(), nullptr);
    const Engine::Animator* animator = entity->AnimatorViewController()->GetAnimator();
    ASSERT_NE(animator, nullptr);
    for (const char* parameter : {"Attack", "Dead", "DeadDuration", "Velocity"}) {
      EXPECT_TRUE(animator->HasParameter(parameter)) << parameter;
    }
    EXPECT_NE(animator->GetComponent<AttackAnimationHandler>(), nullptr);
    // Compares addresses: the model has to be a different object from the entity's root.
    EXPECT_NE(&animator->GetGameObject(), &entity->GetGameObject());
    const Engine::AnimationClip* clip = animator->FindClip("Attack");
    ASSERT_NE(clip, nullptr);
    // Exactly one event, so one pass through the clip calls the handler once.
    ASSERT_EQ(clip->Events.size(), 1u);
    EXPECT_EQ(clip->Events[0].FunctionName, AttackAnimationHandler::EventName);
    // The whole swing fits between two attacks, so no trigger is lost.
    EXPECT_LT(clip->Length, row.AttackRate);

    controller->DespawnEntity(*entity);
    app.Step(1.0f / 60.0f);
  }
  // Compared with the count from before the loop, so the first wave may be any size but must still
  // be complete.
  EXPECT_EQ(controller->Entities().Count(), standing);
  EXPECT_TRUE(log.Problems().empty()) << testing::PrintToString(log.Problems());
}

// What tells kinds and levels apart on the battlefield: each kind its own body colour, each
// level of a kind a bigger model. The level number is the head-up display's (its bar shows it
// outside a fight and hides it in one), so the model writes none of its own.
TEST_F(ShippedEntityTemplates, KindsAndLevelsLookApart) {
  std::vector<std::string> colours;
  // Walks the enum itself, so a newly added kind is covered here without being listed.
  for (const auto& entry : EnumEntries(EntityType{})) {
    const EntityType type = entry.Value;
    const std::string name(entry.Name);
    if (type == EntityType::Unknown) continue;
    // Starts again for each kind, so sizes are compared only between levels of the same kind, and
    // level 1 just needs a scale above zero.
    float previousScale = 0;
    for (int level = 1; level <= 5; ++level) {
      SCOPED_TRACE(name + " " + std::to_string(level));
      BattleEntity* entity = controller->TrySpawnEntity(type, level, {0, 0, 40});
      ASSERT_NE(entity, nullptr);
      const Engine::Animator* animator = entity->AnimatorViewController()->GetAnimator();
      ASSERT_NE(animator, nullptr);
      const auto* body = animator->GetComponent<Engine::Rendering::Visual>();
      ASSERT_NE(body, nullptr);
      EXPECT_EQ(entity->Level(), level);
      EXPECT_EQ(body->Label(), "");
      const float scale = animator->GetTransform().LocalScale().x;
      EXPECT_GT(scale, previousScale);
      previousScale = scale;
      if (level == 1) {
        const Engine::Color c = body->GetColor();
        // Joined into text so colours can be sorted and compared. Alpha is left out: two kinds
        // differing only in alpha count as the same.
        colours.push_back(std::to_string(c.R) + "," + std::to_string(c.G) + "," + std::to_string(c.B));
      }
      controller->DespawnEntity(*entity);
    }
  }
  std::sort(colours.begin(), colours.end());
  // Sorting puts equal colours side by side, so looking at neighbours is enough to find a
  // duplicate.
  EXPECT_EQ(std::adjacent_find(colours.begin(), colours.end()), colours.end()) << "two kinds share a body colour";
  // One colour per kind except Unknown. Adding a kind means raising this number.
  EXPECT_EQ(colours.size(), 11u);
}

// A hit flashes the model's body red (the hit points point at it) and fades back.
TEST_F(ShippedEntityTemplates, AHitFlashesTheModelsBody) {
  BattleEntity* golem = controller->TrySpawnEntity(EntityType::Golem, 2, {0, 0, 46});
  ASSERT_NE(golem, nullptr);
  app.Step(1.0f / 60.0f);
  const auto* body = golem->AnimatorViewController()->GetAnimator()->GetComponent<Engine::Rendering::Visual>();
  const Engine::Color own = body->GetColor();
  golem->HitPoints()->Damage(1);
  // No frame passes between the damage and this check, so the colour has to change within the
  // Damage call.
  EXPECT_EQ(body->GetColor(), EntityHitPoints::HitColor);
  // Half a second for the fade, after which the colour must equal the original exactly, not just
  // come close.
  for (int frame = 0; frame < 30; ++frame) app.Step(1.0f / 60.0f);
  EXPECT_EQ(body->GetColor(), own);
}

// The ranged kinds throw their own projectile, and it lands on the target once.
TEST_F(ShippedEntityTemplates, RangedKindsThrowTheirProjectile) {
  for (const EntityType type : {EntityType::Imp, EntityType::Druid, EntityType::Gargoyle, EntityType::Healer}) {
    SCOPED_TRACE(EnumParser::NameOf(type));
    const bool isEnemy = static_cast<int>(type) < 0;
    BattleEntity* thrower = controller->TrySpawnEntity(type, 1, {0, 0, 42});
    // The target comes from the other side: enemies throw at a Slime, units at a Golem, 5 units
    // further along z.
    BattleEntity* target = controller->TrySpawnEntity(isEnemy ? EntityType::Slime : EntityType::Golem, 5, {0, 0, 47});
    ASSERT_NE(thrower, nullptr);
    ASSERT_NE(target, nullptr);
    app.Step(1.0f / 60.0f);
    ASSERT_EQ(thrower->Attack()->AttackType(), BattleAttackType::Range);
    const float before = target->HitPoints()->CurrentHitPoints();
    thrower->Attack()->RangeAttack(target);
    // Searched before another frame runs, so the single projectile found is the one just thrown.
    const auto projectiles = app.Scenes().FindObjectsOfType<ProjectileAttackAnim>(false);
    ASSERT_EQ(projectiles.size(), 1u);
    ASSERT_NE(projectiles[0]->GetComponentInChildren<Engine::Rendering::Visual>(), nullptr);
    // Gives the projectile 1.5 s to cover the distance, land and remove itself.
    for (int frame = 0; frame < 90; ++frame) app.Step(1.0f / 60.0f);
    EXPECT_LT(target->HitPoints()->CurrentHitPoints(), before);
    EXPECT_TRUE(app.Scenes().FindObjectsOfType<ProjectileAttackAnim>(false).empty()) << "the projectile stays";
    controller->DespawnEntity(*thrower);
    controller->DespawnEntity(*target);
    app.Step(1.0f / 60.0f);
  }
  EXPECT_TRUE(log.Problems().empty()) << testing::PrintToString(log.Problems());
}

// The spell effects the abilities name exist, show something and go by themselves.
TEST_F(ShippedEntityTemplates, SpellEffectsShowAndGo) {
  for (const char* name : {"Battle/Spells/Explode", "Battle/Spells/Heal", "Battle/Spells/Backstab"}) {
    SCOPED_TRACE(name);
    Engine::GameObject* effect = app.Scenes().Instantiate(name);
    ASSERT_NE(effect, nullptr);
    auto* spell = effect->GetComponent<SpellEffect>();
    ASSERT_NE(spell, nullptr);
    EXPECT_NE(effect->GetComponentInChildren<Engine::Rendering::Visual>(), nullptr);
    // The effect destroys itself during the frames below, leaving the raw pointers to it dangling.
    // This handle is taken while it lives and gives null once it is gone.
    const Engine::Ref<Engine::GameObject> handle(effect);
    BattleEntity* target = controller->TrySpawnEntity(EntityType::Skeleton, 1, {2, 0, 45});
    ASSERT_NE(target, nullptr);
    spell->MakeSpellEffect(target->GetTransform().Position());
    EXPECT_EQ(effect->GetTransform().Position(), target->GetTransform().Position());
    // 61 frames are just over one second, the longest an effect may stay.
    for (int frame = 0; frame < 61; ++frame) app.Step(1.0f / 60.0f);
    EXPECT_EQ(handle.Get(), nullptr);
    controller->DespawnEntity(*target);
  }
  EXPECT_TRUE(log.Problems().empty()) << testing::PrintToString(log.Problems());
}

}  // namespace ShippedEntityTemplatesTests
