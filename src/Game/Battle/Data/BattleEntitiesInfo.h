#pragma once
// BattleEntitiesInfo: the entity table, one row per kind and level:
//
//   Collection  Level  Reward   Speed  HP  Attack  Attack Rate  Attack Type  Damage Type ...
//   Skeleton    1      coin=5   3.5    20  4       1.2          Melee        PhysicalNormal
//
// A row needs at least 3 cells, a "Collection" cell and an integer "Level"; anything else is
// optional (see BattleEntityInfo for the defaults). Rows keep their order and duplicates are
// kept: lookups take the first match.

#include <string_view>
#include <vector>

#include "Game/Battle/Data/BattleEntityInfo.h"
#include "Game/Core/Utils/ColumnRemoteData.h"

namespace Game::Battle::Data {

class BattleEntitiesInfo : public Core::Utils::ColumnRemoteData {
 public:
  const std::vector<BattleEntityInfo>& Infos() const { return infos; }
  // The first row of that kind (compared ignoring letter case, as an EntityType name is
  // matched) and level, or null. Valid until the next parse.
  const BattleEntityInfo* FindInfo(std::string_view collection, int level) const;

 protected:
  void BeginParse() override;
  void ParseLine(const Core::Utils::TableRow& columns) override;

 private:
  std::vector<BattleEntityInfo> infos;
};

}  // namespace Game::Battle::Data
