#pragma once
// EntityInfoBarsOverlayHolder: the canvas layer that holds one EntityInfoBar per living battle
// entity. It follows the entity registry (a bar is made from barTemplate under the holder when
// an entity joins, destroyed when it leaves) and passes every hit-point change to the entity's
// bar as a floating number lasting ChangeDuration.
//
// A bar is found by its entity's object id, so an entity that is already destroyed when it
// leaves the registry still takes its bar with it.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Battle/Controller/BattleEntityController.h"
#include "Game/Battle/UI/ChangeNumberPool.h"

namespace Game::Battle::Controller {
class DamageController;
}
namespace Game::Battle::ViewController {
class BattleEntity;
}

namespace Game::Battle::UI {

class EntityInfoBar;

class EntityInfoBarsOverlayHolder : public Engine::Component {
 public:
  static constexpr float ChangeDuration = 0.5f;

  void Construct(Engine::DI::Resolver& resolver);
  void Construct(Controller::DamageController* damageController, Controller::BattleEntityController* battleEntityController);

  // Null when the entity has no bar.
  EntityInfoBar* FindBar(const ViewController::BattleEntity* entity) const;
  std::size_t BarCount() const { return infoBars.size(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("barTemplate", &EntityInfoBarsOverlayHolder::barTemplate)};
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  using EntityValue = Controller::BattleEntityController::EntityValue;

  static std::uint64_t Key(Engine::ObjectId id) { return (std::uint64_t{id.Index} << 32) | id.Generation; }
  void OnEntityAdded(const std::shared_ptr<EntityValue>& item);
  void OnEntityRemoved(const std::shared_ptr<EntityValue>& item);
  void OnHitPointsChanged(ViewController::BattleEntity* entity, int value);
  void AddBar(ViewController::BattleEntity* entity);

  std::string barTemplate = "Battle/EntityInfoBar";
  Controller::DamageController* damage = nullptr;
  Controller::BattleEntityController* entities = nullptr;
  std::unordered_map<std::uint64_t, Engine::Ref<EntityInfoBar>> infoBars;
  bool subscribed = false;
  // Shared with the bars, so it lives while any bar (and so any of its numbers) does.
  std::shared_ptr<ChangeNumberPool> changeNumbers = std::make_shared<ChangeNumberPool>();
};

}  // namespace Game::Battle::UI
