/*
 * Turns table rows into a list of entity records and finds a record by a front-to-back scan of
 * that list. Each row is built in a local record that is appended as the last step, so a row
 * refused for its cell count, kind or level leaves nothing behind. The list is emptied before a
 * parse, so rows of two tables never mix.
 */
#include "Game/Battle/Data/BattleEntitiesInfo.h"

#include <string>

#include "Game/Core/Utils/EnumParser.h"
#include "Quillfern/Helpers/Extensions/ExtensionsString.h"

namespace Game::Battle::Data {

using Core::Utils::EnumParser;

void BattleEntitiesInfo::BeginParse() { infos.clear(); }

const BattleEntityInfo* BattleEntitiesInfo::FindInfo(std::string_view collection, int level) const {
  using Quillfern::Helpers::Extensions::ExtensionsString;
  for (const BattleEntityInfo& info : infos) {
    // The integer test comes first, so the text comparison runs only for rows of the right level.
    if (info.Id.Level == level && ExtensionsString::EqualsIgnoreCase(info.Id.Collection, collection)) return &info;
  }
  return nullptr;
}

void BattleEntitiesInfo::ParseLine(const Core::Utils::TableRow& columns) {
  if (columns.size() < 3) return;
  BattleEntityInfo info;
  if (!TryGetColumnStringValue("Collection", columns, info.Id.Collection)) return;
  if (!TryGetColumnIntValue("Level", columns, info.Id.Level)) return;

  std::string text;
  // A reward that does not read is no reward.
  if (TryGetColumnStringValue("Reward", columns, text)) Economy::Data::KeyValueItem::TryParse(text, info.Reward);
  // Each read leaves 0 behind when it fails, which is the default.
  TryGetColumnFloatValue("Speed", columns, info.Speed);
  TryGetColumnFloatValue("HP", columns, info.HP);
  TryGetColumnFloatValue("Attack", columns, info.Attack);
  TryGetColumnFloatValue("Attack Rate", columns, info.AttackRate);
  // The text buffer is shared with the reward and the other enumeration cells. Each is parsed only
  // after its own read succeeded, so it never works on what an earlier cell left there.
  if (TryGetColumnStringValue("Attack Type", columns, text)) EnumParser::TryParse(text, info.AttackType);
  if (TryGetColumnStringValue("Ability Type", columns, text)) EnumParser::TryParse(text, info.AbilityType);
  TryGetColumnFloatValue("Attack Range", columns, info.AttackRange);
  TryGetColumnFloatValue("Splash Radius", columns, info.SplashRadius);
  if (TryGetColumnStringValue("Damage Type", columns, text)) EnumParser::TryParse(text, info.DamageType);
  TryGetColumnFloatValue("Physical resist", columns, info.PhysicalResist);
  TryGetColumnFloatValue("Magic resist", columns, info.MagicResist);
  TryGetColumnFloatValue("Ability Power", columns, info.AbilityPower);
  TryGetColumnFloatValue("Ability Cooldown", columns, info.AbilityCooldown);
  TryGetColumnFloatValue("Ability Radius", columns, info.AbilityRadius);
  TryGetColumnFloatValue("Ability Cast Range", columns, info.AbilityCastRange);
  infos.push_back(std::move(info));
}

}  // namespace Game::Battle::Data
