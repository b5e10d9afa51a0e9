/*
 * Keeps the amounts by id and guards the writes: non-finite numbers are turned away before they
 * reach the dictionary, and an existing entry is updated in place while a missing one is added.
 */
#include "Game/Economy/Data/EconomySlot.h"

#include <cmath>
#include <memory>

namespace Game::Economy::Data {

double EconomySlot::GetResource(const std::string& id) const {
  double amount = 0;
  TryGetResource(id, amount);
  return amount;
}

bool EconomySlot::TryGetResource(const std::string& id, double& amount) const {
  const auto& stored = Resources[id];
  amount = stored != nullptr ? stored->Value() : 0.0;
  return stored != nullptr;
}

void EconomySlot::SetResource(const std::string& id, double amount) {
  // Only finiteness is tested here; the bound at zero belongs to TryAddResource.
  if (!std::isfinite(amount)) return;
  // A copy of the pointer: a listener may remove the entry while the value announces itself.
  if (const auto stored = Resources[id]) {
    *stored = amount;
    return;
  }
  Resources.Add(id, std::make_shared<Amount>(amount));
}

bool EconomySlot::TryAddResource(const std::string& id, double amount) {
  if (!std::isfinite(amount)) return false;
  if (const auto stored = Resources[id]) {
    const double sum = stored->Value() + amount;
    // On a stock of 7, adding -5 stores 2, while -8 would give -1 and is refused. Two finite
    // amounts can still overflow when summed, hence the second test.
    if ((amount < 0 && sum < 0) || !std::isfinite(sum)) return false;
    *stored = sum;
    return true;
  }
  if (amount < 0) return false;
  Resources.Add(id, std::make_shared<Amount>(amount));
  return true;
}

bool EconomySlot::HasResource(const std::string& id, double amount) const {
  if (amount <= 0) return true;
  double stored = 0;
  return TryGetResource(id, stored) && amount <= stored;
}

void EconomySlot::ResetData() {
  Resources.Clear();
  SetDirty();
}

}  // namespace Game::Economy::Data
