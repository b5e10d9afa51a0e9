/*
 * Turns two event sources into bar work. Registry additions create a bar and store it in infoBars
 * under the entity's id, removals look up the same key, and damage events go through FindBar to
 * the bar's floating number. Construct only stores the two services; Start subscribes and catches
 * up, and OnDestroy undoes exactly those subscriptions. The subscribed flag ties that pair
 * together, and the one number pool is handed to each bar as it is made.
 */
#include "Game/Battle/UI/EntityInfoBarsOverlayHolder.h"

#include "Engine/Object/GameObject.h"
#include "Game/Battle/Controller/DamageController.h"
#include "Game/Battle/UI/EntityInfoBar.h"
#include "Game/Battle/ViewController/BattleEntity.h"

namespace Game::Battle::UI {

using ViewController::BattleEntity;

void EntityInfoBarsOverlayHolder::Construct(Engine::DI::Resolver& resolver) {
  Construct(resolver.TryResolve<Controller::DamageController>(),
            resolver.TryResolve<Controller::BattleEntityController>());
}

// Has to run before Start, which reads both pointers once. Either may be null; Start and OnDestroy
// then skip that half.
void EntityInfoBarsOverlayHolder::Construct(Controller::DamageController* damageController,
                                            Controller::BattleEntityController* battleEntityController) {
  damage = damageController;
  entities = battleEntityController;
}

// Subscribed at Start rather than at injection: the bars are made by Instantiate, which a
// component may only do once the scene is awake. The entities spawned before (the first wave
// standing in formation) get their bars here.
void EntityInfoBarsOverlayHolder::Start() {
  if (subscribed) return;
  if (damage != nullptr) damage->OnUnitHitPointsChangedEvent.Add(this, &EntityInfoBarsOverlayHolder::OnHitPointsChanged);
  if (entities != nullptr) {
    entities->Entities().OnItemAdded().Add(this, &EntityInfoBarsOverlayHolder::OnEntityAdded);
    entities->Entities().OnItemRemoved().Add(this, &EntityInfoBarsOverlayHolder::OnEntityRemoved);
    // Entities already registered raise no added event for this late subscriber, so they are
    // passed through the same handler by hand. AddBar ignores an id it already holds, so an entity
    // seen both ways still gets one bar.
    for (const std::shared_ptr<EntityValue>& item : entities->Entities()) OnEntityAdded(item);
  }
  subscribed = true;
}

void EntityInfoBarsOverlayHolder::OnDestroy() {
  if (!subscribed) return;
  if (damage != nullptr) {
    damage->OnUnitHitPointsChangedEvent.Remove(this, &EntityInfoBarsOverlayHolder::OnHitPointsChanged);
  }
  if (entities != nullptr) {
    entities->Entities().OnItemAdded().Remove(this, &EntityInfoBarsOverlayHolder::OnEntityAdded);
    entities->Entities().OnItemRemoved().Remove(this, &EntityInfoBarsOverlayHolder::OnEntityRemoved);
  }
  subscribed = false;
}

EntityInfoBar* EntityInfoBarsOverlayHolder::FindBar(const BattleEntity* entity) const {
  if (entity == nullptr) return nullptr;
  // The key packs both halves of the id: index 3 with generation 2 gives 3 * 2^32 + 2 =
  // 12884901890. A reused index with a new generation therefore cannot match an old entry.
  auto found = infoBars.find(Key(entity->GetId()));
  return found != infoBars.end() ? found->second.Get() : nullptr;
}

void EntityInfoBarsOverlayHolder::OnEntityAdded(const std::shared_ptr<EntityValue>& item) {
  if (item == nullptr) return;
  if (BattleEntity* entity = item->Value().Get()) AddBar(entity);
}

void EntityInfoBarsOverlayHolder::AddBar(BattleEntity* entity) {
  if (infoBars.contains(Key(entity->GetId()))) return;
  Engine::GameObject* made = Instantiate(barTemplate, &GetTransform());
  if (made == nullptr) return;
  auto* bar = made->GetComponent<EntityInfoBar>();
  if (bar == nullptr) {
    // Nothing is stored in the map on failure, so later hit-point changes for this entity find no
    // bar and are dropped.
    GetLogger().LogError("EntityInfoBarsOverlayHolder: the template " + barTemplate + " has no EntityInfoBar", this);
    Destroy(made);
    return;
  }
  bar->UseChangeNumberPool(changeNumbers);
  bar->Init(entity);
  infoBars[Key(entity->GetId())] = bar;
}

void EntityInfoBarsOverlayHolder::OnEntityRemoved(const std::shared_ptr<EntityValue>& item) {
  if (item == nullptr) return;
  // Reads the id from the reference instead of the entity, which may already be gone.
  auto found = infoBars.find(Key(item->Value().Id()));
  if (found == infoBars.end()) return;
  if (EntityInfoBar* bar = found->second.Get()) Destroy(&bar->GetGameObject());
  // The entry goes even when its bar no longer resolves, so BarCount does not keep counting it.
  infoBars.erase(found);
}

void EntityInfoBarsOverlayHolder::OnHitPointsChanged(BattleEntity* entity, int value) {
  if (EntityInfoBar* bar = FindBar(entity)) bar->ShowHitPointsChange(value, ChangeDuration);
}

}  // namespace Game::Battle::UI
