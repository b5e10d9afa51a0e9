#pragma once
// UnitBuffsInfo: the random buffs a unit may carry, drawn by walking the rows in order.
//
//   Type       Chance  Multiplier
//   Attack     0.1     1.5
//   HitPoints  0.1     2
//
// A row needs at least 3 cells, numbers in "Chance" and "Multiplier" and a "Type" that names
// an EntityBuffType member exactly (letter case counts: "attack" is skipped).

#include <vector>

#include "Game/Battle/Data/EntityBuffType.h"
#include "Game/Core/Utils/ColumnRemoteData.h"

namespace Game::Battle::Data {

class BuffInfo final {
 public:
  BuffInfo(EntityBuffType buffType, float buffChance, float buffMultiplier)
      : type(buffType), chance(buffChance), multiplier(buffMultiplier) {}

  EntityBuffType Type() const { return type; }
  float Chance() const { return chance; }
  float Multiplier() const { return multiplier; }

 private:
  EntityBuffType type;
  float chance;
  float multiplier;
};

class UnitBuffsInfo : public Core::Utils::ColumnRemoteData {
 public:
  const std::vector<BuffInfo>& Buffs() const { return buffs; }

 protected:
  void BeginParse() override;
  void ParseLine(const Core::Utils::TableRow& columns) override;

 private:
  std::vector<BuffInfo> buffs;
};

}  // namespace Game::Battle::Data
