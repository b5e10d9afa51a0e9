#pragma once
// EntityStatsModifier: the part of every unit and enemy through which its attack, attack rate
// and hit points are scaled. Enemies carry this base form, which always answers 1; units carry
// UnitStatsModifier, which answers the bought upgrades. The values are read where they are used
// (damage, time between attacks, maximum hit points), so a purchase reaches every entity at
// once. OnStatsChanged tells the entity's hit points that an upgrade was bought.
//
// One per entity object.

#include "Engine/Core/Event.h"
#include "Engine/Object/Component.h"

namespace Game::Battle::ViewController {

class EntityStatsModifier : public Engine::Component {
 public:
  Engine::Event<> OnStatsChanged;

  virtual float AttackModifier() const { return 1.0f; }
  virtual float AttackRateModifier() const { return 1.0f; }
  virtual float HitPointsModifier() const { return 1.0f; }
};

}  // namespace Game::Battle::ViewController
