#pragma once
// TycoonSlot: the saved buildings and workers of the location. Both holders exist from the
// slot's creation; their lists appear when the controllers first fill them. A record added
// to either list marks the slot dirty by itself; a change of a record's plain fields (rank,
// progress, level, assignment) does not, so the controllers call SetDirty() after those.

#include <tuple>

#include "Engine/Reflection/Fields.h"
#include "Game/Tycoon/Data/BuildingsData.h"
#include "Game/Tycoon/Data/WorkersData.h"
#include "Quillfern/Persistence/SlotBase.h"

namespace Game::Tycoon::Data {

class TycoonSlot final : public Quillfern::Persistence::SlotBase<TycoonSlot> {
 public:
  TycoonSlot() { WireMembers(); }
  BuildingsData Buildings;
  WorkersData Workers;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Buildings", &TycoonSlot::Buildings), Engine::Field("Workers", &TycoonSlot::Workers)};
  }

  // The location reset: both lists emptied, the slot marked dirty.
  void ResetData();
};

}  // namespace Game::Tycoon::Data
