/*
 * Looks icons up in list order; the returned pointer aims into that list, so SetUnitIcons
 * invalidates it.
 */
#include "Game/Battle/Data/UnitIconsInfo.h"

namespace Game::Battle::Data {

const std::string* UnitIconsInfo::GetUnitIcon(std::string_view unitId) const {
  for (const UnitIcon& icon : unitIcons) {
    if (icon.Id == unitId) return &icon.Icon;
  }
  return nullptr;
}

}  // namespace Game::Battle::Data
