#pragma once
// UnitStatUpgradesInfo: the levels of the three statistic upgrades and the party limit. Entry i
// of a kind's list is level i; level 0 is where every location starts.
//
//   Attack price  Attack multiplier  Attack Rate price  ...  HP price  HP multiplier  Merge limit price  Merge limit
//   value 0             1                  0                        0         1              0                  3 100
//   1.2                120                      90        1.25           50                 4
//
// A row needs at least 6 cells and adds one level to every kind whose two cells both read as
// numbers, so kinds may have different numbers of levels.

#include <deque>
#include <vector>

#include "Game/Battle/Data/StatUpgrade.h"
#include "Game/Battle/Data/UpgradeType.h"
#include "Game/Core/Utils/ColumnRemoteData.h"

namespace Game::Battle::Data {

class StatUpgradeInfo final {
 public:
  explicit StatUpgradeInfo(UpgradeType upgradeType) : type(upgradeType) {}

  UpgradeType Type() const { return type; }
  std::vector<StatUpgrade>& Upgrades() { return upgrades; }
  const std::vector<StatUpgrade>& Upgrades() const { return upgrades; }

 private:
  UpgradeType type;
  std::vector<StatUpgrade> upgrades;
};

class UnitStatUpgradesInfo : public Core::Utils::ColumnRemoteData {
 public:
  const std::deque<StatUpgradeInfo>& UpgradeInfos() const { return upgradeInfos; }

  // The kind's levels; a kind the table does not list gets an empty list, kept from then on.
  std::vector<StatUpgrade>& GetUpgradesCollection(UpgradeType type);
  // Always true: the list exists (perhaps empty). Valid until the next parse, so callers look
  // it up again rather than keep it.
  bool TryGetStateUpgradesInfo(UpgradeType type, const std::vector<StatUpgrade>*& upgrades);

 protected:
  void BeginParse() override;
  void ParseLine(const Core::Utils::TableRow& columns) override;

 private:
  // A deque, so adding a kind leaves the lists already handed out where they are.
  std::deque<StatUpgradeInfo> upgradeInfos;
};

}  // namespace Game::Battle::Data
