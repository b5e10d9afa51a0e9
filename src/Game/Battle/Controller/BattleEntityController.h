#pragma once
// BattleEntityController: makes and removes every unit and enemy of a location, keeps the
// registry of the living ones (Entities, in creation order; the HUD follows its additions and
// removals) and answers the targeting queries.
//
// TrySpawnEntity(type, level, position):
// 1. The template: BattleEntityObjectsContainer.GetEntity (the first of the kind when the level
//    has none). Without the container: "BattleEntityObjectsContainer not found."; without a
//    template: "Try spawn entity type = '<type>', level = '<level>', but entity not found.".
// 2. An instance at position, no rotation, named "<type>_<level>", injected by the scene's scope
//    before it wakes.
// 3. TryInitEntityBalance writes the entity's table row into its parts; without a row
//    "Can't find balance for entity with type = '<type>', level = '<level>'." and the instance
//    is destroyed again.
// 4. It joins Entities. Every message is an error with the Battle tag; a failure answers null.
//
// Targeting sees only registered, living entities of the asked side inside the battle area
// (none without an area). The queries walk a flat copy of the registry (each entity's side, hit
// points and transform), refreshed after every change of Entities; an entry of Entities is
// replaced, never changed in place. FindTarget answers the nearest (or farthest) one, optionally only
// wounded ones and within a maximum range (0 or less: no limit); on equal distances the later
// entity in the registry wins. FindTarget allocates nothing; the list-returning queries do.
//
// The entity-row helpers the battle shares (TryGetBattleEntityInfo, TryInitEntityBalance) are
// static members here.

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "Engine/DI/Resolver.h"
#include "Engine/Object/Ref.h"
#include "Game/Battle/Controller/IBattleEntityRegistry.h"
#include "Game/Battle/Data/BattleEntityInfo.h"
// Complete, not declared: a registry value shows its entity in texts.
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EntityTargetType.h"
#include "Game/Battle/ViewController/EntityType.h"
#include "Quillfern/Helpers/Reactive/ReactiveList.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"

namespace Engine {
class SceneManager;
}

namespace Game::Core::Controller {
class Balance;
}

namespace Game::Battle::Data {
class BattleEntityObjectsContainer;
}

namespace Engine {
class Transform;
}

namespace Game::Battle::ViewController {
class BattleArea;
class EntityHitPoints;
}  // namespace Game::Battle::ViewController

namespace Game::Battle::Controller {

class BattleEntityController final : public IBattleEntityRegistry {
 public:
  using EntityValue = Quillfern::Helpers::Reactive::ReactiveValue<Engine::Ref<ViewController::BattleEntity>>;
  using EntityList = Quillfern::Helpers::Reactive::ReactiveList<std::shared_ptr<EntityValue>>;

  explicit BattleEntityController(Engine::DI::Resolver& resolver);
  // Without a scope (tests, tools): any of them may be null; spawned objects go to scenes'
  // active scene.
  BattleEntityController(Engine::SceneManager& scenes, const Core::Controller::Balance* balance,
                         Data::BattleEntityObjectsContainer* objects, ViewController::BattleArea* battleArea);
  BattleEntityController(const BattleEntityController&) = delete;
  BattleEntityController& operator=(const BattleEntityController&) = delete;

  const EntityList& Entities() const { return entities; }
  // For following its additions and removals; changes made through it are seen by the queries.
  EntityList& Entities() { return entities; }

  ViewController::BattleEntity* TrySpawnEntity(ViewController::EntityType entityType, int level,
                                               const glm::vec3& position);
  // The template name, or null (logged).
  const std::string* GetBattleEntityForSpawn(ViewController::EntityType entityType, int level);
  void DespawnEntity(ViewController::BattleEntity& entity) override;

  std::vector<ViewController::BattleEntity*> FindEntitiesOfType(ViewController::EntityTargetType targetType) const;
  ViewController::BattleEntity* FindTarget(const ViewController::BattleEntity& currentEntity,
                                           ViewController::EntityTargetType targetType, bool checkMaxHitPointsRequired,
                                           float& targetRange, bool revertSearchDistance = false,
                                           float searchMaxRange = 0) const;
  std::vector<ViewController::BattleEntity*> FindAoeTargets(ViewController::BattleEntity& target,
                                                            const glm::vec3& position, float aoeRadius) override;
  void CollectAoeTargets(ViewController::BattleEntity& target, const glm::vec3& position, float aoeRadius,
                         std::vector<ViewController::BattleEntity*>& into) override;

  // The side an entity belongs to, from its state machine; None without one.
  static ViewController::EntityTargetType SideOf(const ViewController::BattleEntity& entity);

  // The first row of the kind (ignoring letter case) and level; null when there is none, and
  // "BattleEntitiesInfo not found." (error, Battle tag) when the table is not registered.
  static const Data::BattleEntityInfo* TryGetBattleEntityInfo(const Core::Controller::Balance* balance,
                                                              ViewController::EntityType unitType, int level);
  // Writes the row of (unitType, level) into the entity's parts (BattleEntity.Init, hit points,
  // attack, defence, ability, movement). Without a row: the "Can't find balance" error, the
  // entity's object destroyed, false.
  static bool TryInitEntityBalance(const Core::Controller::Balance* balance, BattleEntityController& controller,
                                   ViewController::EntityType unitType, int level,
                                   ViewController::BattleEntity& entity);

  ViewController::BattleArea* GetBattleArea() const;
  void SetBattleArea(ViewController::BattleArea* area);

 private:
  // One registered entity as the queries read it; the raw parts are valid while Entity is.
  struct Candidate {
    Engine::Ref<ViewController::BattleEntity> Entity;
    ViewController::EntityTargetType Side = ViewController::EntityTargetType::None;
    const ViewController::EntityHitPoints* HitPoints = nullptr;
    const Engine::Transform* Transform = nullptr;
  };

  void OnEntitiesChanged() { candidatesStale = true; }
  const std::vector<Candidate>& Candidates() const;
  // The candidate's entity when it is alive, of side and inside area (position: where it
  // stands); null otherwise.
  static ViewController::BattleEntity* Eligible(const Candidate& candidate, ViewController::EntityTargetType side,
                                               const ViewController::BattleArea& area, glm::vec3& position);

  Engine::SceneManager* scenes = nullptr;
  const Core::Controller::Balance* balance = nullptr;
  Data::BattleEntityObjectsContainer* objects = nullptr;
  Engine::Ref<ViewController::BattleArea> battleArea;
  EntityList entities;
  mutable std::vector<Candidate> candidates;
  mutable bool candidatesStale = true;
};

}  // namespace Game::Battle::Controller
