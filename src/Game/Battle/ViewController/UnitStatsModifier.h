#pragma once
// UnitStatsModifier: a unit's statistic modifiers, the current multipliers of the three
// upgrades of the location's UnitStatsController.
//
// 1. Inject: the controller is taken from the scope (none: the unit answers 1 like an enemy).
// 2. Awake: without a controller the error "UnitStatsController not found." is logged; with
//    one, OnStatsChangedListener joins each upgrade's OnStatsChanged.
// 3. Every bought upgrade re-raises OnStatsChanged here. The upgrade raises it before its
//    multiplier moves to the new level, so a listener reading a modifier then still sees the
//    previous one.
// 4. OnDestroy: the three listeners go.

#include "Engine/DI/Resolver.h"
#include "Game/Battle/ViewController/EntityStatsModifier.h"

namespace Game::Battle::Controller {
class UnitStatsController;
}

namespace Game::Battle::ViewController {

class UnitStatsModifier : public EntityStatsModifier {
 public:
  void Inject(Engine::DI::Resolver& resolver);

  float AttackModifier() const override;
  float AttackRateModifier() const override;
  float HitPointsModifier() const override;

  void OnStatsChangedListener();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Controller::UnitStatsController* unitStatsController = nullptr;
  bool listening = false;
};

}  // namespace Game::Battle::ViewController
