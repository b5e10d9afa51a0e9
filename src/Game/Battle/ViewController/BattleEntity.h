#pragma once
// BattleEntity: one unit or enemy in the scene, the object its parts hang on. Grid cells, the
// battle and the registry refer to units and enemies through it.
//
// Each template authors its kind and level ("entityType" and "level"; a component's "type" key
// names the component itself). The spawn then calls Init with the kind and level it asked for,
// which overwrites both and finds the parts on the same object, in this order: attack, defence,
// hit points, buff (may be absent), ability, movement, statistic modifier, state machine,
// animator adapter. Init also tells the hit points how to ask whether the entity is fighting
// (its state machine) and how to play its death (its animator adapter).
//
// The accessors answer null for a part the object lacks, and before Init. The buff is looked
// up again while it is absent, because UnitBuffController may add one after the spawn, but
// only after some buff was made since the last look found none.

#include <cstdint>
#include <limits>
#include <tuple>

#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Battle/ViewController/EntityType.h"

namespace Game::Battle::ViewController {

class EntityAbility;
class EntityAnimatorViewController;
class EntityAttack;
class EntityBaseStateMachine;
class EntityBuff;
class EntityDefence;
class EntityHitPoints;
class EntityMovement;
class EntityStatsModifier;

class BattleEntity : public Engine::Component {
 public:
  void Init(EntityType entityType, int entityLevel);

  EntityType Type() const { return type; }
  int Level() const { return level; }

  EntityAttack* Attack() const { return attack.Get(); }
  EntityDefence* Defence() const { return defence.Get(); }
  EntityHitPoints* HitPoints() const { return hitPoints.Get(); }
  EntityBuff* Buff() const;
  bool IsInitialised() const { return initialised; }
  EntityAbility* Ability() const { return ability.Get(); }
  EntityMovement* Movement() const { return movement.Get(); }
  EntityStatsModifier* StatsModifier() const { return statsModifier.Get(); }
  EntityBaseStateMachine* StateMachine() const { return stateMachine.Get(); }
  EntityAnimatorViewController* AnimatorViewController() const { return animatorViewController.Get(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("entityType", &BattleEntity::type), Engine::Field("level", &BattleEntity::level)};
  }

 private:
  EntityType type = EntityType::Unknown;
  int level = 0;
  Engine::Ref<EntityAttack> attack;
  Engine::Ref<EntityDefence> defence;
  Engine::Ref<EntityHitPoints> hitPoints;
  mutable Engine::Ref<EntityBuff> buff;
  // EntityBuff::MadeCount() when the last look found no buff; none can have appeared since
  // while it still reads the same.
  static constexpr std::uint64_t NotMissed = std::numeric_limits<std::uint64_t>::max();
  mutable std::uint64_t buffMissedAt = NotMissed;
  Engine::Ref<EntityAbility> ability;
  Engine::Ref<EntityMovement> movement;
  Engine::Ref<EntityStatsModifier> statsModifier;
  Engine::Ref<EntityBaseStateMachine> stateMachine;
  Engine::Ref<EntityAnimatorViewController> animatorViewController;
  bool initialised = false;
};

}  // namespace Game::Battle::ViewController
