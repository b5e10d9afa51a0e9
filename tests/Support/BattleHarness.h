#pragma once
// A headless battlefield for the battle's tests: an application over a throw-away content
// folder, one scene with its own scope (the battle entity registry, damage, the tables and
// the templates, as a location's scope gives them), a battle area, and the units and enemies a
// test defines and places. Spawns go through BattleEntityController, so every entity is made
// from its template and injected by the scene's scope like in a location.
//
//   TestSupport::BattleHarness battle;
//   battle.Define(BattleHarness::EntityKind(EntityType::Spider).WithRow(row));
//   BattleEntity* unit = battle.Spawn(EntityType::Spider, 1, {0, 0, 0});
//   battle.Run(2.0f);
//
// Define writes a template "Battle/<Kind>_<Level>" (a unit or an enemy, by Enemy) with every
// part of an entity and a navigation agent that starts and stops at once, and the kind's row
// of the entity table. Options add an animator (with the four parameters) and an attack
// handler on a child model, or extra components. Frames are 1/60 s; the fixed step is 0.02 s.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/DI/ContainerBuilder.h"
#include "Engine/DI/ScopeContext.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Battle/Controller/BattleEntityController.h"
#include "Game/Battle/Controller/DamageController.h"
#include "Game/Battle/Data/BattleEntitiesInfo.h"
#include "Game/Battle/Data/BattleEntityObjectsContainer.h"
#include "Game/Battle/ViewController/BattleArea.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EntityHitPoints.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Core/Utils/EnumParser.h"
#include "Game/GameComponents.h"
#include "Support/SceneFixture.h"

namespace TestSupport {

// The scope of the harness's scene: what a location scope gives the battle.
class BattleHarnessScope final : public Engine::DI::ScopeContext {
 public:
  Game::Core::Controller::Balance* BalanceRegistry = nullptr;
  Game::Battle::Data::BattleEntityObjectsContainer* Objects = nullptr;
  Game::Battle::ViewController::BattleArea* Area = nullptr;

 protected:
  void Configure(Engine::DI::ContainerBuilder& builder) override {
    builder.RegisterInstance(*BalanceRegistry).AsSelf();
    builder.RegisterInstance(*Objects).AsSelf();
    if (Area != nullptr) builder.RegisterComponent(Area).AsSelf();
    builder.Register<Game::Battle::Controller::BattleEntityController>()
        .AsImplementedInterfaces<Game::Battle::Controller::IBattleEntityRegistry>()
        .AsSelf();
    builder.Register<Game::Battle::Controller::DamageController>().AsSelf();
    builder.RegisterBuildCallback([](Engine::DI::Resolver& resolver) {
      resolver.Resolve<Game::Battle::Controller::BattleEntityController>();
      resolver.Resolve<Game::Battle::Controller::DamageController>();
    });
  }
};

class BattleHarness {
 public:
  static constexpr float Frame = 1.0f / 60.0f;

  // One kind at one level: a unit with a row of zeros unless told otherwise.
  struct EntityKind {
    explicit EntityKind(Game::Battle::ViewController::EntityType type, int level = 1) : Type(type), Level(level) {}
    EntityKind& AsEnemy() {
      Enemy = true;
      return *this;
    }
    EntityKind& WithRow(const Game::Battle::Data::BattleEntityInfo& row) {
      Row = row;
      return *this;
    }
    EntityKind& WithoutRow() {
      Row.reset();
      return *this;
    }
    EntityKind& Animated(bool value = true) {
      WithAnimator = value;
      return *this;
    }
    EntityKind& WithModifier(std::string type) {
      StatsModifier = std::move(type);
      return *this;
    }

    Game::Battle::ViewController::EntityType Type;
    int Level;
    bool Enemy = false;
    // Its table row; Id is filled from Type and Level. Without one the kind has no row.
    std::optional<Game::Battle::Data::BattleEntityInfo> Row = Game::Battle::Data::BattleEntityInfo{};
    // An animator with the four parameters and, on a child "Model", an attack handler.
    bool WithAnimator = false;
    // The registered type of its statistic modifier.
    std::string StatsModifier = "EntityStatsModifier";
    // More components, JSON objects separated by commas.
    std::string ExtraComponents;
    float DeadDuration = 1;
  };

  // Area: centre (0, 0, 0), 40 x 40 on x and z.
  explicit BattleHarness(bool withArea = true) : app(SettingsFor(content.Path())) {
    Game::RegisterGameTypes(app);
    content.Write("templates/Battle/Projectile.json",
                  R"({"name": "Projectile", "components": [{"type": "ProjectileAttackAnim"}]})");
    content.Write("templates/Battle/Spell.json",
                  R"({"name": "Spell", "components": [{"type": "SpellEffect", "effectLifetime": 1}]})");
    balance.SetTables({&entitiesInfo});
    Engine::GameObject& field = app.Scenes().CreateGameObject("Battlefield");
    field.SetActive(false);
    if (withArea) {
      area = &field.AddComponent<Game::Battle::ViewController::BattleArea>();
      area->SetBounds({0, 0, 0}, {40, 10, 40});
    }
    auto& scope = field.AddComponent<BattleHarnessScope>();
    scope.BalanceRegistry = &balance;
    scope.Objects = &objects;
    scope.Area = area;
    field.SetActive(true);
    scopeContext = &scope;
    controller = &scope.GetScope()->Resolve<Game::Battle::Controller::BattleEntityController>();
    damage = &scope.GetScope()->Resolve<Game::Battle::Controller::DamageController>();
  }
  ~BattleHarness() { app.Quitting.Invoke(); }
  BattleHarness(const BattleHarness&) = delete;
  BattleHarness& operator=(const BattleHarness&) = delete;

  static std::string TemplateName(Game::Battle::ViewController::EntityType type, int level) {
    return fmt::format("Battle/{0}_{1}", Game::Core::Utils::EnumParser::NameOf(type), level);
  }

  void Define(const EntityKind& kind) {
    const std::string name = TemplateName(kind.Type, kind.Level);
    std::string components = fmt::format(
        R"({{"type": "BattleEntity", "entityType": "{0}", "level": {1}}},
           {{"type": "{4}"}}, {{"type": "EntityDefence"}},
           {{"type": "EntityHitPoints", "deadDuration": {2}}}, {{"type": "EntityAbility",
             "explodeEffect": "Battle/Spell", "healEffect": "Battle/Spell", "backstabEffect": "Battle/Spell"}},
           {{"type": "NavMeshAgent", "acceleration": 100000, "autoBraking": false, "angularSpeed": 360,
             "obstacleAvoidanceType": "None"}},
           {{"type": "EntityMovement"}}, {{"type": "{3}"}},
           {{"type": "EntityAttack", "projectileAttackAnimTemplate": "Battle/Projectile"}})",
        Game::Core::Utils::EnumParser::NameOf(kind.Type), kind.Level, kind.DeadDuration,
        kind.Enemy ? "EnemyStateMachine" : "UnitStateMachine", kind.StatsModifier);
    std::string children;
    if (kind.WithAnimator) {
      components += R"(, {"type": "Animator", "controller": {"parameters": [
            {"name": "Attack", "type": "Trigger"}, {"name": "Dead", "type": "Bool"},
            {"name": "DeadDuration", "type": "Float"}, {"name": "Velocity", "type": "Float"}]}},
          {"type": "EntityAnimatorViewController", "animator": ":Animator"})";
      children = R"(, "children": [{"name": "Model", "components": [{"type": "AttackAnimationHandler"}]}])";
    } else {
      components += R"(, {"type": "EntityAnimatorViewController"})";
    }
    if (!kind.ExtraComponents.empty()) components += ", " + kind.ExtraComponents;
    content.Write("templates/" + name + ".json",
                  fmt::format(R"({{"name": "{0}", "components": [{1}]{2}}})", name, components, children));
    app.Scenes().ClearTemplateCache();
    templates.push_back(name);
    objects.SetBattleEntities(templates);
    if (kind.Row) {
      Game::Battle::Data::BattleEntityInfo row = *kind.Row;
      row.Id = {Game::Core::Utils::EnumParser::NameOf(kind.Type), kind.Level};
      rows.push_back(row);
      ParseRows();
    }
  }

  // Through the registry, as the battle spawns; null when that fails.
  Game::Battle::ViewController::BattleEntity* Spawn(Game::Battle::ViewController::EntityType type, int level,
                                                    const glm::vec3& position) {
    return controller->TrySpawnEntity(type, level, position);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app.Step(Frame);
  }
  // Whole frames for about that many seconds.
  void Run(float seconds) {
    for (float elapsed = 0; elapsed + Frame / 2 < seconds; elapsed += Frame) app.Step(Frame);
  }
  double Now() { return app.GetTime().TimeSinceStart(); }

  static float HitPointsOf(const Game::Battle::ViewController::BattleEntity* entity) {
    const auto* hitPoints = entity != nullptr ? entity->HitPoints() : nullptr;
    return hitPoints != nullptr ? hitPoints->CurrentHitPoints() : -1;
  }

  TempDir content;
  Engine::Application app;
  LogCapture log{app.GetLogger()};
  Game::Battle::Data::BattleEntitiesInfo entitiesInfo;
  Game::Battle::Data::BattleEntityObjectsContainer objects;
  Game::Core::Controller::Balance balance;
  Game::Battle::ViewController::BattleArea* area = nullptr;
  BattleHarnessScope* scopeContext = nullptr;
  Game::Battle::Controller::BattleEntityController* controller = nullptr;
  Game::Battle::Controller::DamageController* damage = nullptr;

 private:
  void ParseRows() {
    std::string text =
        "Collection\tLevel\tReward\tSpeed\tHP\tAttack\tAttack Rate\tAttack Type\tAbility Type\tAttack Range\t"
        "Splash Radius\tDamage Type\tPhysical resist\tMagic resist\tAbility Power\tAbility Cooldown\t"
        "Ability Radius\tAbility Cast Range\n";
    using Game::Core::Utils::EnumParser;
    for (const auto& row : rows) {
      text += fmt::format("{}\t{}\t\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\n", row.Id.Collection,
                          row.Id.Level, row.Speed, row.HP, row.Attack, row.AttackRate,
                          EnumParser::NameOf(row.AttackType), EnumParser::NameOf(row.AbilityType), row.AttackRange,
                          row.SplashRadius, EnumParser::NameOf(row.DamageType), row.PhysicalResist, row.MagicResist,
                          row.AbilityPower, row.AbilityCooldown, row.AbilityRadius, row.AbilityCastRange);
    }
    entitiesInfo.OnData(text);
  }

  std::vector<std::string> templates;
  std::vector<Game::Battle::Data::BattleEntityInfo> rows;
};

}  // namespace TestSupport
