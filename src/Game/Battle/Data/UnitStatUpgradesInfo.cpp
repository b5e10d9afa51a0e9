/*
 * Splits each table row into price and value pairs, one per upgrade kind, and appends each pair to
 * that kind's list. A list is created on first request, by the parser or by a reader, so even a
 * lookup may change the object.
 */
#include "Game/Battle/Data/UnitStatUpgradesInfo.h"

#include <array>
#include <string_view>

namespace Game::Battle::Data {

namespace UnitStatUpgradesParsing {

struct Columns {
  UpgradeType Type;
  std::string_view Price;
  std::string_view Value;
};

// Worker has no columns here, so parsing never fills its list.
constexpr std::array Kinds{
    Columns{UpgradeType::Attack, "Attack price", "Attack multiplier"},
    Columns{UpgradeType::AttackRate, "Attack Rate price", "Attack Rate multiplier"},
    Columns{UpgradeType::HitPoints, "HP price", "HP multiplier"},
    Columns{UpgradeType::MergeLimit, "Merge limit price", "Merge limit value"},
};

}  // namespace UnitStatUpgradesParsing

std::vector<StatUpgrade>& UnitStatUpgradesInfo::GetUpgradesCollection(UpgradeType type) {
  for (StatUpgradeInfo& info : upgradeInfos) {
    if (info.Type() == type) return info.Upgrades();
  }
  return upgradeInfos.emplace_back(type).Upgrades();
}

bool UnitStatUpgradesInfo::TryGetStateUpgradesInfo(UpgradeType type, const std::vector<StatUpgrade>*& upgrades) {
  upgrades = &GetUpgradesCollection(type);
  return true;
}

void UnitStatUpgradesInfo::BeginParse() { upgradeInfos.clear(); }

void UnitStatUpgradesInfo::ParseLine(const Core::Utils::TableRow& columns) {
  if (columns.size() < 6) return;
  for (const auto& kind : UnitStatUpgradesParsing::Kinds) {
    float price = 0;
    float value = 0;
    // Levels count readable pairs, not table rows: if a kind's cells are blank in the third row,
    // its pair from the fourth row becomes level 2.
    if (TryGetColumnFloatValue(kind.Price, columns, price) && TryGetColumnFloatValue(kind.Value, columns, value)) {
      GetUpgradesCollection(kind.Type).emplace_back(price, value);
    }
  }
}

}  // namespace Game::Battle::Data
