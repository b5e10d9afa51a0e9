#pragma once
// IUpgradeWallet: the stock of resources a statistic upgrade reads and pays its coins from. The
// location's resources service provides it; the three operations keep that service's names and
// meanings (an id never held reads 0; a subtraction below 0 is refused and changes nothing).

#include <string>

namespace Game::Battle::Controller {

class IUpgradeWallet {
 public:
  virtual ~IUpgradeWallet() = default;
  virtual double GetResource(const std::string& id) const = 0;
  virtual bool HasEnoughResource(const std::string& id, double amount) const = 0;
  virtual bool TryAddResource(const std::string& id, double amount) = 0;
};

}  // namespace Game::Battle::Controller
