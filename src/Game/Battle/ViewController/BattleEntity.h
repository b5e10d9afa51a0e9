#pragma once
// BattleEntity: one unit or enemy in the scene, the object its parts (statistic modifiers, and
// the behaviour that reads them) hang on. Grid cells and the battle refer to units through it.
//
// Each template authors its kind and level ("entityType" and "level"; a component's "type" key
// names the component itself). The spawn then calls Init with the kind and level it asked for,
// which overwrites both and finds the parts on the same object.

#include <tuple>

#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Battle/ViewController/EntityStatsModifier.h"
#include "Game/Battle/ViewController/EntityType.h"

namespace Game::Battle::ViewController {

class BattleEntity : public Engine::Component {
 public:
  void Init(EntityType entityType, int entityLevel);

  EntityType Type() const { return type; }
  int Level() const { return level; }
  // Null until Init, or when the object carries none.
  EntityStatsModifier* StatsModifier() const { return statsModifier.Get(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("entityType", &BattleEntity::type), Engine::Field("level", &BattleEntity::level)};
  }

 private:
  EntityType type = EntityType::Unknown;
  int level = 0;
  Engine::Ref<EntityStatsModifier> statsModifier;
};

}  // namespace Game::Battle::ViewController
