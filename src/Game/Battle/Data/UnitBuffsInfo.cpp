/*
 * Turns each usable table row into one buff and keeps the buffs in row order; a new parse first
 * drops the earlier ones.
 */
#include "Game/Battle/Data/UnitBuffsInfo.h"

#include <string>

namespace Game::Battle::Data {

namespace UnitBuffsParsing {

bool TryGetBuffType(const std::string& text, EntityBuffType& type) {
  for (const auto& entry : EnumEntries(EntityBuffType{})) {
    if (entry.Name == text) {
      type = entry.Value;
      return true;
    }
  }
  return false;
}

}  // namespace UnitBuffsParsing

void UnitBuffsInfo::BeginParse() { buffs.clear(); }

void UnitBuffsInfo::ParseLine(const Core::Utils::TableRow& columns) {
  if (columns.size() < 3) return;
  std::string typeText;
  float chance = 0;
  float multiplier = 0;
  EntityBuffType type = EntityBuffType::None;
  // All four reads must succeed before anything is stored, so one bad cell drops the row instead
  // of leaving a buff with zeros in it.
  if (!TryGetColumnStringValue("Type", columns, typeText) || !TryGetColumnFloatValue("Chance", columns, chance) ||
      !TryGetColumnFloatValue("Multiplier", columns, multiplier) || !UnitBuffsParsing::TryGetBuffType(typeText, type)) {
    return;
  }
  buffs.emplace_back(type, chance, multiplier);
}

}  // namespace Game::Battle::Data
