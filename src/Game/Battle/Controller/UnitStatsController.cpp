/*
 * Builds the three upgrade states over the saved levels and brings their derived values up to
 * date. Initialize has to run before Start, because it creates the states that Start refreshes;
 * the states own the modifier and price logic, and this class only wires them to wallet, balance
 * and battle slot.
 */
#include "Game/Battle/Controller/UnitStatsController.h"

#include "Core/Logger/Log.h"
#include "Quillfern/Persistence/Storage.h"

namespace Game::Battle::Controller {

using ::Core::Logger::Log;
using ::Core::Logger::LogTag;

UnitStatsController::UnitStatsController(Engine::DI::Resolver& resolver)
    : resourcesController(resolver.TryResolve<IUpgradeWallet>()),
      balance(resolver.TryResolve<Core::Controller::Balance>()),
      storage(resolver.TryResolve<Quillfern::Persistence::Storage>()) {}

UnitStatsController::UnitStatsController(IUpgradeWallet* resources, const Core::Controller::Balance* balanceRegistry,
                                         Data::BattleSlot* slot)
    : resourcesController(resources), balance(balanceRegistry), battleSlot(slot) {}

std::unique_ptr<UpgradeState> UnitStatsController::MakeState(Data::UpgradeType type) {
  std::shared_ptr<UpgradeState::LevelValue> level;
  // The level is shared with the slot, so a purchase made through the state changes the saved
  // entry itself. Without a slot the null pointer makes UpgradeState create its own level.
  if (battleSlot != nullptr) level = battleSlot->EntityUpgrades.Get(static_cast<int>(type), true);
  return std::make_unique<UpgradeState>(type, resourcesController, balance, std::move(level));
}

void UnitStatsController::Initialize() {
  // Storage is null when the slot was passed to the constructor, and that slot is then kept.
  if (storage != nullptr) battleSlot = storage->Get<Data::BattleSlot>();
  if (battleSlot == nullptr) Log::TraceError(LogTag::Battle, "BattleSlot not found.");
  attackUpgrade = MakeState(Data::UpgradeType::Attack);
  attackRateUpgrade = MakeState(Data::UpgradeType::AttackRate);
  hitPointsUpgrade = MakeState(Data::UpgradeType::HitPoints);
}

void UnitStatsController::Start() {
  for (UpgradeState* state : States()) {
    // Before Initialize all three are null, and Start does nothing.
    if (state != nullptr) UpdateState(*state);
  }
}

void UnitStatsController::UpdateState(UpgradeState& state) {
  state.UpdateModifier();
  state.UpdateNextPrice();
}

// The pointers are borrowed; running Initialize again destroys the states behind them.
std::array<UpgradeState*, 3> UnitStatsController::States() const {
  return {attackUpgrade.get(), attackRateUpgrade.get(), hitPointsUpgrade.get()};
}

}  // namespace Game::Battle::Controller
