#pragma once
// ResourcesController: the one way the location reads, adds and spends resources, and hears
// of changes to the stock. One per location scope:
//
//   1. Initialize (scope start): takes the EconomySlot from the storage and forwards the stock
//      dictionary's item events as OnResourceAdded (a new id, its first amount),
//      OnResourceChanged (the new amount) and OnResourceRemoved (the last amount; only the
//      location reset removes ids).
//   2. Dispose (scope end): drops those three subscriptions.
//
// Views listen here, not to the slot. Without a storage or an economy slot every read is 0
// and every add fails.
//
// Paying a price (buildings, workers, unit spawns, unit limits):
//
//   1. the check: the caller's own condition and the stock covering the price; failing it
//      logs the caller's refusal at error level and pays nothing;
//   2. each item in order is taken (TryAddResource with minus its amount); an item that cannot
//      be taken logs "<prefix><id> resource problem!" and the next item is still taken;
//   3. the success callback runs.
//
// An id that appears twice in a price is checked against its total, so a price such as
// "coin=5,coin=5" is refused on a stock of 7 instead of taking 5 and failing on the rest; an
// item with a negative or non-finite amount fails the check (it would pay the buyer).

#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/DI/EntryPoints.h"
#include "Game/Battle/Controller/IUpgradeWallet.h"
#include "Game/Economy/Controller/PriceMessages.h"
#include "Game/Economy/Data/EconomySlot.h"
#include "Game/Economy/Data/KeyValueItem.h"

namespace Engine::DI {
class Resolver;
}
namespace Quillfern::Persistence {
class Storage;
}
namespace Game::Core::Controller {
class Balance;
}

namespace Game::Economy::Controller {

// Also the wallet the statistic upgrades pay from (IUpgradeWallet).
class ResourcesController final : public Engine::DI::IInitializable,
                                  public Engine::DI::IDisposable,
                                  public Battle::Controller::IUpgradeWallet {
 public:
  using ResourceEvent = Engine::Event<const std::string&, double>;

  // Takes the Storage and the Balance from the scope (either may be missing).
  explicit ResourcesController(Engine::DI::Resolver& resolver);
  ResourcesController(Quillfern::Persistence::Storage* storageService, Game::Core::Controller::Balance* balanceAsset);
  ~ResourcesController() override;
  ResourcesController(const ResourcesController&) = delete;
  ResourcesController& operator=(const ResourcesController&) = delete;

  void Initialize() override;
  void Dispose() override;

  ResourceEvent& OnResourceAdded() { return onResourceAdded; }
  ResourceEvent& OnResourceChanged() { return onResourceChanged; }
  ResourceEvent& OnResourceRemoved() { return onResourceRemoved; }

  bool TryAddResource(const std::string& id, double amount) override;
  void SetResource(const std::string& id, double amount);
  double GetResource(const std::string& id) const override;
  // amount <= the stock of id (an absent id holds 0).
  bool HasEnoughResource(const std::string& id, double amount) const override;
  // Whether the stock covers every item of the price, an id named twice by its total.
  bool HasEnoughResources(const std::vector<Data::KeyValueItem>& price) const;
  // The ids in the stock, in the stock's order.
  std::vector<std::string> ExistingResources() const;

  // The payment procedure above. callerAllows is the caller's own condition (the worker limit,
  // say). True when the check passed and the items were taken, whether or not each one was.
  bool TryPayPrice(const std::vector<Data::KeyValueItem>& price, const PriceMessages& messages, bool callerAllows = true,
                   const std::function<void()>& onSuccess = {});

  Data::EconomySlot* GetEconomySlot() const { return economySlot; }
  Game::Core::Controller::Balance* GetBalance() const { return balance; }

 private:
  using AmountPtr = std::shared_ptr<Data::EconomySlot::Amount>;
  void OnItemAdded(const std::string& id, const AmountPtr& amount);
  void OnItemChanged(const std::string& id, const AmountPtr& amount);
  void OnItemRemoved(const std::string& id, const AmountPtr& amount);

  Quillfern::Persistence::Storage* storage = nullptr;
  Game::Core::Controller::Balance* balance = nullptr;
  Data::EconomySlot* economySlot = nullptr;
  ResourceEvent onResourceAdded;
  ResourceEvent onResourceChanged;
  ResourceEvent onResourceRemoved;
};

}  // namespace Game::Economy::Controller
