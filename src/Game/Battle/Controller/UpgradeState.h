#pragma once
// UpgradeState: one statistic the player upgrades for all his units at once (attack, attack
// rate or hit points). Its level is the very value saved in BattleSlot::EntityUpgrades, and the
// level picks a multiplier and the price of the next level from UnitStatUpgradesInfo: entry i
// is level i, level 0 the start, the last entry the maximum.
//
// TryUpgrade, in order:
//   1. refused at the maximum or without the table;
//   2. refused when the wallet holds fewer coins than the next level's price;
//   3. the price is taken ("coin", -price) and the level raised (the slot becomes dirty);
//   4. OnStatsChanged is raised;
//   5. Modifier and NextPrice move to the new level.
// Because 4 comes before 5, a listener that reads Modifier during the event still sees the
// previous level's multiplier: units on the grid are refilled to the old maximum, units spawned
// afterwards start at the new one.
//
// Without the table a state answers multiplier 1, next price 0, maximum reached. Without a
// wallet it cannot be paid, so it refuses every purchase.

#include <memory>
#include <vector>

#include "Engine/Core/Event.h"
#include "Game/Battle/Controller/IUpgradeWallet.h"
#include "Game/Battle/Data/StatUpgrade.h"
#include "Game/Battle/Data/UnitStatUpgradesInfo.h"
#include "Game/Battle/Data/UpgradeType.h"
#include "Game/Core/Controller/Balance.h"
#include "Quillfern/Helpers/Reactive/IReactive.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"

namespace Game::Battle::Controller {

class UpgradeState final {
 public:
  using LevelValue = Quillfern::Helpers::Reactive::ReactiveValue<int>;

  UpgradeState(Data::UpgradeType type, IUpgradeWallet* resourcesController, const Core::Controller::Balance* balance,
               std::shared_ptr<LevelValue> upgradeValue);
  UpgradeState(const UpgradeState&) = delete;
  UpgradeState& operator=(const UpgradeState&) = delete;

  // Raised by every successful TryUpgrade, before Modifier moves (see above).
  Engine::Event<> OnStatsChanged;

  Data::UpgradeType Type() const { return type; }
  // The level to listen to; the upgrade raises it, nobody else.
  Quillfern::Helpers::Reactive::IReactive<int>& Level() const { return *levelRaw; }
  int CurrentLevel() const { return levelRaw->Value(); }
  float Modifier() const { return modifier; }
  // Coins for the next level.
  float NextPrice() const { return nextPrice; }

  bool IsUpgradeMax() const;
  // Only meaningful below the maximum.
  bool HasEnoughResourcesForUpgrade() const;
  bool TryUpgrade();
  void UpdateNextPrice();
  void UpdateModifier();
  // The level list, looked up afresh each time (a fetch replaces it); false without the table.
  bool TryGetUpgradesInfo(const std::vector<Data::StatUpgrade>*& upgrades) const;

  // 1 for a missing or empty list or a negative level; else the multiplier of the level, the
  // last one past the end.
  static float GetMultiplier(const std::vector<Data::StatUpgrade>* upgrades, int level);
  // 0 for a missing or empty list or a negative level; else the price of the level, the last
  // one past the end.
  static float GetPrice(const std::vector<Data::StatUpgrade>* upgrades, int level);

 private:
  Data::UpgradeType type;
  IUpgradeWallet* resourcesController;
  const Core::Controller::Balance* balance;
  std::shared_ptr<LevelValue> levelRaw;
  float modifier = 1.0f;
  float nextPrice = 0.0f;
};

}  // namespace Game::Battle::Controller
