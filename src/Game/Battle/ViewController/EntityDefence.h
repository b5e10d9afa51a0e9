#pragma once
// EntityDefence: the fractions of physical and magic damage an entity absorbs, copied from its
// table row at spawn. Values outside 0 ... 1 are kept as authored; DamageController reads a
// negative one as 0 and one above 1 as immunity.

#include <tuple>

#include "Engine/Object/Component.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Battle/Data/BattleEntityInfo.h"

namespace Game::Battle::ViewController {

class EntityDefence : public Engine::Component {
 public:
  void Init(const Data::BattleEntityInfo& info) {
    PhysicalResist = info.PhysicalResist;
    MagicResist = info.MagicResist;
  }

  float PhysicalResist = 0;
  float MagicResist = 0;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("physicalResist", &EntityDefence::PhysicalResist),
                      Engine::Field("magicResist", &EntityDefence::MagicResist)};
  }
};

}  // namespace Game::Battle::ViewController
