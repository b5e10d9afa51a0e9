/*
 * Spawning runs as a chain in which a failed step logs an error and ends in null: template name,
 * instance, balance row, registry entry. The registry is the shared state between spawning,
 * despawning and targeting; its change event only marks a flat candidate list as stale, and the
 * next query rebuilds that list. Battle area, positions and health are not cached but read during
 * a query, so movement and damage need no refresh. Entities and the area are held through refs
 * that read null once their object is gone, which is why the queries test them again.
 */
#include "Game/Battle/Controller/BattleEntityController.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>
#include <limits>

#include "Core/Logger/Log.h"
#include "Engine/Application.h"
#include "Engine/Object/Transform.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Battle/Data/BattleEntitiesInfo.h"
#include "Game/Battle/Data/BattleEntityObjectsContainer.h"
#include "Game/Battle/ViewController/BattleArea.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EntityAbility.h"
#include "Game/Battle/ViewController/EntityAttack.h"
#include "Game/Battle/ViewController/EntityBaseStateMachine.h"
#include "Game/Battle/ViewController/EntityDefence.h"
#include "Game/Battle/ViewController/EntityHitPoints.h"
#include "Game/Battle/ViewController/EntityMovement.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Core/Utils/EnumParser.h"

namespace Game::Battle::Controller {

using ::Core::Logger::Log;
using ::Core::Logger::LogTag;
using ViewController::BattleEntity;
using ViewController::EntityTargetType;
using ViewController::EntityType;

namespace BattleEntityRules {

// A container registered in the scope wins over the one held by the balance; with neither, the
// null result makes later spawns fail with a logged error instead of failing here.
Data::BattleEntityObjectsContainer* ObjectsOf(Engine::DI::Resolver& resolver,
                                              const Core::Controller::Balance* balance) {
  if (auto* objects = resolver.TryResolve<Data::BattleEntityObjectsContainer>()) return objects;
  return balance != nullptr ? balance->Get<Data::BattleEntityObjectsContainer>() : nullptr;
}

ViewController::BattleArea* AreaOf(Engine::DI::Resolver& resolver) {
  return resolver.TryResolve<ViewController::BattleArea>();
}

}  // namespace BattleEntityRules

// Needs a current application, since its scene manager is taken without a test. The other services
// are resolved softly and may come out null.
BattleEntityController::BattleEntityController(Engine::DI::Resolver& resolver)
    : BattleEntityController(Engine::Application::Current()->Scenes(), resolver.TryResolve<Core::Controller::Balance>(),
                             BattleEntityRules::ObjectsOf(resolver, resolver.TryResolve<Core::Controller::Balance>()),
                             BattleEntityRules::AreaOf(resolver)) {}

BattleEntityController::BattleEntityController(Engine::SceneManager& sceneManager,
                                               const Core::Controller::Balance* balanceRegistry,
                                               Data::BattleEntityObjectsContainer* entityObjects,
                                               ViewController::BattleArea* area)
    : scenes(&sceneManager), balance(balanceRegistry), objects(entityObjects), battleArea(area) {
  // Subscribed before anything can be added, so no change of the registry is missed. The handler
  // is bound to this object's address.
  entities.OnChanged().Add(this, &BattleEntityController::OnEntitiesChanged);
}

ViewController::BattleArea* BattleEntityController::GetBattleArea() const { return battleArea.Get(); }

void BattleEntityController::SetBattleArea(ViewController::BattleArea* area) { battleArea = area; }

// Rebuilds the flat list only after a registry change. Changing Entities during a walk merely sets
// the flag, but a further call to this method would then clear the vector the outer walk is still
// using, so a loop over the result must not both change the registry and start another query.
const std::vector<BattleEntityController::Candidate>& BattleEntityController::Candidates() const {
  if (!candidatesStale) return candidates;
  candidates.clear();
  for (const std::shared_ptr<EntityValue>& value : entities) {
    BattleEntity* entity = value != nullptr ? value->Value().Get() : nullptr;
    // Empty entries and entities already gone are left out, so the raw parts stored below start
    // out valid. They are not tested on their own later: a query must check the entity ref before
    // it touches them.
    if (entity == nullptr) continue;
    candidates.push_back({entity, SideOf(*entity), entity->HitPoints(), &entity->GetTransform()});
  }
  candidatesStale = false;
  return candidates;
}

// The side is compared first because it is a plain copied value. The position is written only for
// a living entity of that side, so callers may use it only when the result is not null.
BattleEntity* BattleEntityController::Eligible(const Candidate& candidate, EntityTargetType side,
                                               const ViewController::BattleArea& area, glm::vec3& position) {
  if (candidate.Side != side) return nullptr;
  BattleEntity* entity = candidate.Entity.Get();
  if (entity == nullptr) return nullptr;
  // Entities stand at the scene's root; the world position is then the local one, read inline.
  const Engine::Transform& transform = *candidate.Transform;
  position = transform.GetGameObject().GetParent() == nullptr ? transform.LocalPosition() : transform.Position();
  return area.IsPositionInArea(position) ? entity : nullptr;
}

EntityTargetType BattleEntityController::SideOf(const BattleEntity& entity) {
  const ViewController::EntityBaseStateMachine* machine = entity.StateMachine();
  // Falls back to a component lookup when the entity has no state machine to hand. An entity that
  // ends up with None is never returned by a query, as the queries refuse None as a side.
  if (machine == nullptr) machine = entity.GetComponent<ViewController::EntityBaseStateMachine>();
  return machine != nullptr ? machine->EntityAlliesTargetType() : EntityTargetType::None;
}

const std::string* BattleEntityController::GetBattleEntityForSpawn(EntityType entityType, int level) {
  if (objects == nullptr) {
    Log::TraceError(LogTag::Battle, "BattleEntityObjectsContainer not found.");
    return nullptr;
  }
  return objects->GetEntity(entityType, level);
}

BattleEntity* BattleEntityController::TrySpawnEntity(EntityType entityType, int level, const glm::vec3& position) {
  const std::string typeName = Core::Utils::EnumParser::NameOf(entityType);
  const std::string* templateName = GetBattleEntityForSpawn(entityType, level);
  if (templateName == nullptr) {
    Log::TraceError(LogTag::Battle, fmt::format("Try spawn entity type = '{0}', level = '{1}', but entity not found.",
                                                typeName, level));
    return nullptr;
  }
  Engine::GameObject* made =
      scenes->Instantiate(*templateName, nullptr, [&position, &typeName, level](Engine::GameObject& instance) {
        // The callback captures position and the type name by reference, so it may only run during
        // the Instantiate call and must not be kept for later.
        instance.GetTransform().SetPosition(position);
        // glm takes w first, so 1, 0, 0, 0 is the identity rotation.
        instance.GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
        instance.SetName(fmt::format("{0}_{1}", typeName, level));
      });
  BattleEntity* entity = made != nullptr ? made->GetComponent<BattleEntity>() : nullptr;
  if (entity == nullptr) {
    // The container only lists templates whose root carries a BattleEntity; one that cannot be
    // made now (read error, changed file) is as good as missing.
    if (made != nullptr) Engine::Object::Destroy(made);
    Log::TraceError(LogTag::Battle, fmt::format("Try spawn entity type = '{0}', level = '{1}', but entity not found.",
                                                typeName, level));
    return nullptr;
  }
  // On failure the instance has already been destroyed by the call, so it must not be touched or
  // destroyed again here.
  if (!TryInitEntityBalance(balance, *this, entityType, level, *entity)) return nullptr;
  // Registered last, so followers of Entities and the queries only meet an entity whose parts
  // already hold their balance values.
  entities.Add(std::make_shared<EntityValue>(Engine::Ref<BattleEntity>(entity)));
  return entity;
}

const Data::BattleEntityInfo* BattleEntityController::TryGetBattleEntityInfo(const Core::Controller::Balance* balance,
                                                                             EntityType unitType, int level) {
  const Data::BattleEntitiesInfo* table = balance != nullptr ? balance->Get<Data::BattleEntitiesInfo>() : nullptr;
  if (table == nullptr) {
    Log::TraceError(LogTag::Battle, "BattleEntitiesInfo not found.");
    return nullptr;
  }
  // A missing row gives null without a message from this method; TryInitEntityBalance logs that
  // case itself.
  return table->FindInfo(Core::Utils::EnumParser::NameOf(unitType), level);
}

bool BattleEntityController::TryInitEntityBalance(const Core::Controller::Balance* balance,
                                                  BattleEntityController& /*controller*/, EntityType unitType,
                                                  int level, BattleEntity& entity) {
  const Data::BattleEntityInfo* info = TryGetBattleEntityInfo(balance, unitType, level);
  if (info == nullptr) {
    Log::TraceError(LogTag::Battle, fmt::format("Can't find balance for entity with type = '{0}', level = '{1}'.",
                                                Core::Utils::EnumParser::NameOf(unitType), level));
    Engine::Object::Destroy(&entity.GetGameObject());
    return false;
  }
  entity.Init(unitType, level);
  // A part is optional: a template without, say, an ability simply skips that step, and the entity
  // still counts as initialised.
  if (auto* hitPoints = entity.HitPoints()) hitPoints->Init(*info);
  if (auto* attack = entity.Attack()) attack->Init(*info);
  if (auto* defence = entity.Defence()) defence->Init(*info);
  if (auto* ability = entity.Ability()) ability->Init(*info);
  if (auto* movement = entity.Movement()) movement->Init(*info);
  return true;
}

// Repeated calls do no harm: a destroyed or no longer registered entity is left alone. That also
// means an entity that was never registered is not destroyed here.
void BattleEntityController::DespawnEntity(BattleEntity& entity) {
  if (entity.IsDestroyed()) return;
  const int index = entities.FindIndex(
      [&entity](const std::shared_ptr<EntityValue>& value) { return value != nullptr && value->Value() == &entity; });
  if (index < 0) return;
  // Taken out of the registry before its object is destroyed, so a query started from here on no
  // longer offers it.
  entities.RemoveAt(index);
  Engine::Object::Destroy(&entity.GetGameObject());
}

std::vector<BattleEntity*> BattleEntityController::FindEntitiesOfType(EntityTargetType targetType) const {
  std::vector<BattleEntity*> found;
  const ViewController::BattleArea* area = battleArea.Get();
  if (targetType == EntityTargetType::None || area == nullptr) return found;
  glm::vec3 position;
  for (const Candidate& candidate : Candidates()) {
    // Health is not read here, unlike in FindTarget: an entity at zero hit points is still listed
    // while it is registered and its object exists.
    if (BattleEntity* entity = Eligible(candidate, targetType, *area, position)) found.push_back(entity);
  }
  return found;
}

BattleEntity* BattleEntityController::FindTarget(const BattleEntity& currentEntity, EntityTargetType targetType,
                                                 bool checkMaxHitPointsRequired, float& targetRange,
                                                 bool revertSearchDistance, float searchMaxRange) const {
  // The start value lets the first candidate pass the distance test in either direction. It stays
  // in targetRange when nothing is found, so callers should test the returned pointer and not the
  // range.
  targetRange = revertSearchDistance ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
  BattleEntity* result = nullptr;
  const ViewController::BattleArea* area = battleArea.Get();
  if (targetType == EntityTargetType::None || area == nullptr) return result;
  const glm::vec3 from = currentEntity.GetTransform().Position();
  // Runs for fighters every frame, so it walks the flat copy and builds no list. Each test
  // only filters, so the cheap ones go first: a candidate no nearer (or farther) than the best
  // so far is left before its health is read.
  for (const Candidate& candidate : Candidates()) {
    if (candidate.Side != targetType) continue;
    // The entity first: the transform is only there while it is.
    BattleEntity* entity = candidate.Entity.Get();
    if (entity == nullptr || entity == &currentEntity) continue;
    const glm::vec3 position = candidate.Transform->Position();
    const float distance = glm::distance(from, position);
    // Example with distances 6, 4, 4, 9: the nearest search takes 6, then 4, then the second 4
    // because equal is not farther, and skips 9. The reverse search takes 6, skips both 4s and
    // ends with 9.
    if (revertSearchDistance ? distance < targetRange : distance > targetRange) continue;
    // The limit is inclusive: with a maximum range of 5, an entity at exactly 5 still qualifies.
    if (searchMaxRange > 0 && distance > searchMaxRange) continue;
    if (!area->IsPositionInArea(position)) continue;
    const ViewController::EntityHitPoints* hitPoints = candidate.HitPoints;
    // Without hit points nothing can be wounded.
    if (checkMaxHitPointsRequired &&
        (hitPoints == nullptr || hitPoints->CurrentHitPoints() >= hitPoints->MaxHitPoints())) {
      continue;
    }
    // Needed in the wounded-only search too, since 0 of 100 hit points passes as wounded.
    if (hitPoints != nullptr && hitPoints->IsDead()) continue;
    // Narrowed only after every filter has passed; doing it earlier would let a rejected near
    // candidate hide a valid one farther away.
    targetRange = distance;
    result = entity;
  }
  return result;
}

std::vector<BattleEntity*> BattleEntityController::FindAoeTargets(BattleEntity& target, const glm::vec3& position,
                                                                  float aoeRadius) {
  std::vector<BattleEntity*> found;
  CollectAoeTargets(target, position, aoeRadius, found);
  return found;
}

// The target only supplies the side; distances are measured from position. The target itself is
// not excluded and is collected like its allies when it lies within the radius.
void BattleEntityController::CollectAoeTargets(BattleEntity& target, const glm::vec3& position, float aoeRadius,
                                               std::vector<BattleEntity*>& into) {
  // Cleared before the early return, so old results never survive a call. A vector reused between
  // calls keeps its capacity and saves allocations.
  into.clear();
  const EntityTargetType side = SideOf(target);
  const ViewController::BattleArea* area = battleArea.Get();
  if (side == EntityTargetType::None || area == nullptr) return;
  glm::vec3 at;
  for (const Candidate& candidate : Candidates()) {
    BattleEntity* entity = Eligible(candidate, side, *area, at);
    // The radius is exclusive: with 3, an entity at 2.9 is hit and one at exactly 3 is not, and a
    // radius of 0 hits nobody.
    if (entity != nullptr && glm::distance(position, at) < aoeRadius) into.push_back(entity);
  }
}

}  // namespace Game::Battle::Controller
