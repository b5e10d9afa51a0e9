#pragma once
// UnitBuffController: gives units the random buffs of UnitBuffsInfo, from location 2 on.
//
// A draw walks the rows in table order with a running sum of their chances and takes the
// first row whose sum passes the drawn value:
// - with chance the value lies in 0 ... 1, so the chances are plain probabilities and what
//   they leave short of 1 is the chance of no buff;
// - without chance it lies in 0 ... the sum of the chances, and a value at the very top falls
//   to the last row, so such a draw always gives a buff.
// Without the table, or below location 2, nothing happens.

#include <optional>

#include "Engine/DI/Resolver.h"
#include "Engine/Math/Random.h"
#include "Game/Battle/Data/UnitBuffsInfo.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Data/ProgressSlot.h"

namespace Game::Battle::ViewController {
class BattleEntity;
}

namespace Game::Battle::Controller {

class UnitBuffController final {
 public:
  static constexpr int MinimumLocationLevel = 2;

  explicit UnitBuffController(Engine::DI::Resolver& resolver);
  // Null random: the application's generator.
  UnitBuffController(const Core::Controller::Balance* balance, const Game::Data::ProgressSlot* progressSlot,
                     Engine::Random* random = nullptr);

  void TryAddRandomBuff(ViewController::BattleEntity& unit, bool withChance);
  void TryAddBuff(ViewController::BattleEntity& unit, Data::EntityBuffType buffType, float multiplayer);

  // The row a drawn value selects, as the draw above walks them; none with chance and a value
  // past every row.
  static const Data::BuffInfo* PickBuff(const std::vector<Data::BuffInfo>& buffs, float value,
                                                bool withChance);

 private:
  bool BuffsAllowed() const;

  const Core::Controller::Balance* balance = nullptr;
  const Game::Data::ProgressSlot* progressSlot = nullptr;
  Engine::Random* random = nullptr;
};

}  // namespace Game::Battle::Controller
