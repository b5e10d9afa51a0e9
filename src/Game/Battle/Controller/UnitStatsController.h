#pragma once
// UnitStatsController: the location's three statistic upgrades (attack, attack rate, hit
// points), which apply to all of the player's units at once.
//
// 1. Construction: the balance registry, the storage and the wallet (IUpgradeWallet, the
//    location's resources) are taken from the scope; a missing one is tolerated (see
//    UpgradeState for what a state without table or wallet answers).
// 2. Initialize: for Attack, AttackRate and HitPoints in that order, the level saved under the
//    type's number in BattleSlot::EntityUpgrades is taken, or created with 0, and a state is
//    made over it, so a purchase is saved. Without a battle slot the levels are kept here only
//    and the error "BattleSlot not found." is logged.
// 3. Start: each state's Modifier, then NextPrice, in the same order.

#include <array>
#include <memory>

#include "Engine/DI/EntryPoints.h"
#include "Engine/DI/Resolver.h"
#include "Game/Battle/Controller/IUpgradeWallet.h"
#include "Game/Battle/Controller/UpgradeState.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Core/Controller/Balance.h"

namespace Quillfern::Persistence {
class Storage;
}

namespace Game::Battle::Controller {

class UnitStatsController final : public Engine::DI::IInitializable, public Engine::DI::IStartable {
 public:
  explicit UnitStatsController(Engine::DI::Resolver& resolver);
  // With the battle slot at hand instead of the storage it is taken from.
  UnitStatsController(IUpgradeWallet* resourcesController, const Core::Controller::Balance* balance,
                      Data::BattleSlot* battleSlot);

  void Initialize() override;
  void Start() override;
  void UpdateState(UpgradeState& state);

  // Null before Initialize.
  UpgradeState* AttackUpgrade() const { return attackUpgrade.get(); }
  UpgradeState* AttackRateUpgrade() const { return attackRateUpgrade.get(); }
  UpgradeState* HitPointsUpgrade() const { return hitPointsUpgrade.get(); }
  // The three states in the order above; nulls before Initialize.
  std::array<UpgradeState*, 3> States() const;
  bool IsInitialized() const { return attackUpgrade != nullptr; }

 private:
  std::unique_ptr<UpgradeState> MakeState(Data::UpgradeType type);

  IUpgradeWallet* resourcesController = nullptr;
  const Core::Controller::Balance* balance = nullptr;
  Quillfern::Persistence::Storage* storage = nullptr;
  Data::BattleSlot* battleSlot = nullptr;
  std::unique_ptr<UpgradeState> attackUpgrade;
  std::unique_ptr<UpgradeState> attackRateUpgrade;
  std::unique_ptr<UpgradeState> hitPointsUpgrade;
};

}  // namespace Game::Battle::Controller
