/*
 * Puts a thin layer over the economy slot: reads and writes go down to the slot, and the events of
 * its dictionary come back up as this controller's own events with a plain double. Initialize must
 * run before the stock can be reached, because the slot pointer is null until then; that pointer
 * also tells whether the three handlers are attached. A payment takes its items through the same
 * call as a single add, after HasEnoughResources has tested the whole price.
 */
#include "Game/Economy/Controller/ResourcesController.h"

#include <cmath>
#include <string>
#include <utility>

#include "Engine/DI/Resolver.h"
#include "Engine/Log/Logger.h"
#include "Game/Core/Controller/Balance.h"
#include "Quillfern/Persistence/Storage.h"

namespace Game::Economy::Controller {

using Data::EconomySlot;
using Data::KeyValueItem;

ResourcesController::ResourcesController(Engine::DI::Resolver& resolver)
    : ResourcesController(resolver.TryResolve<Quillfern::Persistence::Storage>(),
                          resolver.TryResolve<Game::Core::Controller::Balance>()) {}

ResourcesController::ResourcesController(Quillfern::Persistence::Storage* storageService,
                                         Game::Core::Controller::Balance* balanceAsset)
    : storage(storageService), balance(balanceAsset) {}

// The slot's events hold this pointer, so the handlers have to go before the object does. After an
// earlier Dispose the slot is null and this call does nothing.
ResourcesController::~ResourcesController() { Dispose(); }

void ResourcesController::Initialize() {
  if (economySlot != nullptr || storage == nullptr) return;
  economySlot = storage->Get<EconomySlot>();
  if (economySlot == nullptr) {
    Engine::Logger::ErrorToCurrent("ResourcesController: no EconomySlot in the storage");
    return;
  }
  economySlot->Resources.OnItemChanged().Add(this, &ResourcesController::OnItemChanged);
  economySlot->Resources.OnItemAdded().Add(this, &ResourcesController::OnItemAdded);
  economySlot->Resources.OnItemRemoved().Add(this, &ResourcesController::OnItemRemoved);
}

void ResourcesController::Dispose() {
  if (economySlot == nullptr) return;
  economySlot->Resources.OnItemChanged().Remove(this, &ResourcesController::OnItemChanged);
  economySlot->Resources.OnItemAdded().Remove(this, &ResourcesController::OnItemAdded);
  economySlot->Resources.OnItemRemoved().Remove(this, &ResourcesController::OnItemRemoved);
  // Null marks the controller as detached: reads fall back to 0, and a later Initialize can attach
  // again.
  economySlot = nullptr;
}

void ResourcesController::OnItemAdded(const std::string& id, const AmountPtr& amount) {
  onResourceAdded.Invoke(id, amount != nullptr ? amount->Value() : 0.0);
}

void ResourcesController::OnItemChanged(const std::string& id, const AmountPtr& amount) {
  onResourceChanged.Invoke(id, amount != nullptr ? amount->Value() : 0.0);
}

void ResourcesController::OnItemRemoved(const std::string& id, const AmountPtr& amount) {
  onResourceRemoved.Invoke(id, amount != nullptr ? amount->Value() : 0.0);
}

bool ResourcesController::TryAddResource(const std::string& id, double amount) {
  return economySlot != nullptr && economySlot->TryAddResource(id, amount);
}

void ResourcesController::SetResource(const std::string& id, double amount) {
  if (economySlot != nullptr) economySlot->SetResource(id, amount);
}

double ResourcesController::GetResource(const std::string& id) const {
  return economySlot != nullptr ? economySlot->GetResource(id) : 0.0;
}

bool ResourcesController::HasEnoughResource(const std::string& id, double amount) const {
  // A NaN amount compares false and is refused.
  return amount <= GetResource(id);
}

bool ResourcesController::HasEnoughResources(const std::vector<KeyValueItem>& price) const {
  for (std::size_t i = 0; i < price.size(); ++i) {
    // A negative amount would pay the buyer: a table fault, never a price.
    if (!(price[i].Value >= 0) || !std::isfinite(price[i].Value)) return false;
    // Each id is summed once, at its first item.
    bool counted = false;
    for (std::size_t j = 0; j < i && !counted; ++j) counted = price[j].Id == price[i].Id;
    // The amount test comes before this skip so that repeats are tested too: "coin=5,coin=-3"
    // totals 2 and passes the first round on a stock of 2, but the second item is still refused.
    if (counted) continue;
    double total = 0;
    for (std::size_t j = i; j < price.size(); ++j) {
      if (price[j].Id == price[i].Id) total += static_cast<double>(price[j].Value);
    }
    if (!HasEnoughResource(price[i].Id, total)) return false;
  }
  return true;
}

std::vector<std::string> ResourcesController::ExistingResources() const {
  return economySlot != nullptr ? economySlot->Resources.Keys() : std::vector<std::string>{};
}

bool ResourcesController::TryPayPrice(const std::vector<KeyValueItem>& price, const PriceMessages& messages,
                                      bool callerAllows, const std::function<void()>& onSuccess) {
  // Nothing is taken until the whole price has passed. An empty price passes when callerAllows is
  // true, so onSuccess then runs with nothing taken.
  if (!callerAllows || !HasEnoughResources(price)) {
    Engine::Logger::ErrorToCurrent(messages.Refusal);
    return false;
  }
  for (const KeyValueItem& item : price) {
    // Spending is an add with the sign flipped: an item of 5 on a stock of 7 adds -5 and leaves 2.
    if (!TryAddResource(item.Id, -static_cast<double>(item.Value))) {
      Engine::Logger::ErrorToCurrent(std::string(messages.ItemPrefix) + item.Id + " resource problem!");
    }
  }
  if (onSuccess) onSuccess();
  return true;
}

}  // namespace Game::Economy::Controller
