#pragma once
// UnitIconsInfo: the icon shown for each unit kind in the battle panels, authored with the
// game data (data/assets/Battle/UnitIcons.json):
//
//   {"$type": "UnitIconsInfo", "unitIcons": [{"Id": "Spider", "Icon": "unit_spider"}]}
//
// Icon is a sprite name, drawn by the front end.

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/Assets/Asset.h"
#include "Engine/Reflection/Fields.h"

namespace Game::Battle::Data {

struct UnitIcon final {
  std::string Id;
  std::string Icon;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Id", &UnitIcon::Id), Engine::Field("Icon", &UnitIcon::Icon)};
  }
};

class UnitIconsInfo : public Engine::Asset {
 public:
  // The icon of the first entry whose Id is unitId (exact), or null.
  const std::string* GetUnitIcon(std::string_view unitId) const;

  const std::vector<UnitIcon>& UnitIcons() const { return unitIcons; }
  void SetUnitIcons(std::vector<UnitIcon> value) { unitIcons = std::move(value); }

  static constexpr auto Fields() { return std::tuple{Engine::Field("unitIcons", &UnitIconsInfo::unitIcons)}; }

 private:
  std::vector<UnitIcon> unitIcons;
};

}  // namespace Game::Battle::Data
