/*
 * Holds one upgrade's level and derives from it a multiplier for the current level and a price for
 * the next one, both looked up in the balance table. Modifier and next price are cached, so they
 * have to be recomputed after each level change, as TryUpgrade does once it has taken the coins.
 * The checks read the table afresh and do not rely on the cached values.
 */
#include "Game/Battle/Controller/UpgradeState.h"

#include <algorithm>
#include <utility>

namespace Game::Battle::Controller {

using Data::StatUpgrade;

namespace UpgradeStateRules {

// The entry of level, the last one past the end; null for a missing or empty list or a
// negative level.
const StatUpgrade* Entry(const std::vector<StatUpgrade>* upgrades, int level) {
  // Negative levels must be rejected before the cast below, which would turn -1 into a huge index
  // and so select the last entry.
  if (upgrades == nullptr || level < 0 || upgrades->empty()) return nullptr;
  // With three entries, level 1 reads index 1 and level 5 reads index 2.
  return &(*upgrades)[std::min(static_cast<std::size_t>(level), upgrades->size() - 1)];
}

constexpr const char* Coin = "coin";

}  // namespace UpgradeStateRules

UpgradeState::UpgradeState(Data::UpgradeType upgradeType, IUpgradeWallet* resources,
                           const Core::Controller::Balance* balanceRegistry, std::shared_ptr<LevelValue> upgradeValue)
    : type(upgradeType),
      resourcesController(resources),
      balance(balanceRegistry),
      levelRaw(upgradeValue != nullptr ? std::move(upgradeValue) : std::make_shared<LevelValue>(0)) {}

float UpgradeState::GetMultiplier(const std::vector<StatUpgrade>* upgrades, int level) {
  const StatUpgrade* entry = UpgradeStateRules::Entry(upgrades, level);
  return entry != nullptr ? entry->Multiplier() : 1.0f;
}

float UpgradeState::GetPrice(const std::vector<StatUpgrade>* upgrades, int level) {
  const StatUpgrade* entry = UpgradeStateRules::Entry(upgrades, level);
  return entry != nullptr ? entry->Price() : 0.0f;
}

bool UpgradeState::TryGetUpgradesInfo(const std::vector<StatUpgrade>*& upgrades) const {
  // Cleared first, so the caller holds null when there is no table.
  upgrades = nullptr;
  Data::UnitStatUpgradesInfo* table = balance != nullptr ? balance->Get<Data::UnitStatUpgradesInfo>() : nullptr;
  return table != nullptr && table->TryGetStateUpgradesInfo(type, upgrades);
}

void UpgradeState::UpdateModifier() {
  const std::vector<StatUpgrade>* upgrades = nullptr;
  modifier = TryGetUpgradesInfo(upgrades) ? GetMultiplier(upgrades, CurrentLevel()) : 1.0f;
}

void UpgradeState::UpdateNextPrice() {
  const std::vector<StatUpgrade>* upgrades = nullptr;
  // At the last level the lookup stops at the last entry, so the price repeats that entry's
  // instead of dropping to 0. Use IsUpgradeMax to detect the end.
  nextPrice = TryGetUpgradesInfo(upgrades) ? GetPrice(upgrades, CurrentLevel() + 1) : 0.0f;
}

bool UpgradeState::IsUpgradeMax() const {
  const std::vector<StatUpgrade>* upgrades = nullptr;
  if (!TryGetUpgradesInfo(upgrades)) return true;
  // Levels are 0-based, so three entries end at level 2. The size is cast before subtracting: an
  // empty list gives -1, and level 0 already counts as the maximum.
  return CurrentLevel() >= static_cast<int>(upgrades->size()) - 1;
}

bool UpgradeState::HasEnoughResourcesForUpgrade() const {
  const std::vector<StatUpgrade>* upgrades = nullptr;
  if (!TryGetUpgradesInfo(upgrades) || resourcesController == nullptr) return false;
  return resourcesController->HasEnoughResource(UpgradeStateRules::Coin, GetPrice(upgrades, CurrentLevel() + 1));
}

bool UpgradeState::TryUpgrade() {
  const std::vector<StatUpgrade>* upgrades = nullptr;
  // Passing the maximum check means that, for a level of 0 or more, the next level has an entry of
  // its own and the price below is really its price.
  if (IsUpgradeMax() || !TryGetUpgradesInfo(upgrades) || resourcesController == nullptr) return false;
  // The price is widened as the stock holds doubles; it is never rounded.
  const double price = GetPrice(upgrades, CurrentLevel() + 1);
  if (resourcesController->GetResource(UpgradeStateRules::Coin) < price) return false;
  // The wallet has no separate spending call; a payment is a negative amount.
  resourcesController->TryAddResource(UpgradeStateRules::Coin, -price);
  *levelRaw = CurrentLevel() + 1;
  OnStatsChanged.Invoke();
  UpdateModifier();
  UpdateNextPrice();
  return true;
}

}  // namespace Game::Battle::Controller
