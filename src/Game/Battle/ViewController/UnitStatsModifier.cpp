/*
 * Answers a unit's attack, attack rate and hit point multipliers by reading the controller's
 * upgrades at each call, so no value is stored here. It also passes any upgrade's change on
 * through its own OnStatsChanged. Inject has to run before Awake, which subscribes only when a
 * controller was found.
 */
#include "Game/Battle/ViewController/UnitStatsModifier.h"

#include "Core/Logger/Log.h"
#include "Game/Battle/Controller/UnitStatsController.h"

namespace Game::Battle::ViewController {

using ::Core::Logger::Log;
using ::Core::Logger::LogTag;

void UnitStatsModifier::Inject(Engine::DI::Resolver& resolver) {
  unitStatsController = resolver.TryResolve<Controller::UnitStatsController>();
}

void UnitStatsModifier::Awake() {
  if (unitStatsController == nullptr) {
    Log::TraceError(LogTag::Battle, this, "UnitStatsController not found.");
    return;
  }
  for (Controller::UpgradeState* state : unitStatsController->States()) {
    if (state != nullptr) state->OnStatsChanged.Add(this, &UnitStatsModifier::OnStatsChangedListener);
  }
  // Set only after the subscriptions are made, so a true value also tells OnDestroy that
  // unitStatsController is not null.
  listening = true;
}

void UnitStatsModifier::OnDestroy() {
  // Awake may have returned early without a controller, and then the loop below would go through a
  // null pointer.
  if (!listening) return;
  for (Controller::UpgradeState* state : unitStatsController->States()) {
    if (state != nullptr) state->OnStatsChanged.Remove(this, &UnitStatsModifier::OnStatsChangedListener);
  }
  listening = false;
}

void UnitStatsModifier::OnStatsChangedListener() { OnStatsChanged.Invoke(); }

namespace UnitStatsModifierRules {

// A missing upgrade gives 1, which leaves a multiplied value unchanged.
float ModifierOf(const Controller::UpgradeState* state) { return state != nullptr ? state->Modifier() : 1.0f; }

}  // namespace UnitStatsModifierRules

float UnitStatsModifier::AttackModifier() const {
  return unitStatsController != nullptr ? UnitStatsModifierRules::ModifierOf(unitStatsController->AttackUpgrade())
                                        : 1.0f;
}

float UnitStatsModifier::AttackRateModifier() const {
  return unitStatsController != nullptr ? UnitStatsModifierRules::ModifierOf(unitStatsController->AttackRateUpgrade())
                                        : 1.0f;
}

float UnitStatsModifier::HitPointsModifier() const {
  return unitStatsController != nullptr ? UnitStatsModifierRules::ModifierOf(unitStatsController->HitPointsUpgrade())
                                        : 1.0f;
}

}  // namespace Game::Battle::ViewController
