#pragma once
// MergeSlot: the saved units of the merge grid. The grid keeps its units in memory only (a
// restart begins with an empty grid), so no flow of the game fills Entities yet; the member
// keeps the file's shape for when it does. Adding or removing an entry marks the slot dirty.

#include <memory>
#include <tuple>

#include "Engine/Reflection/Fields.h"
#include "Game/Merge/Data/MergeEntityState.h"
#include "Quillfern/Helpers/Reactive/ReactiveList.h"
#include "Quillfern/Persistence/SlotBase.h"

namespace Game::Merge::Data {

class MergeSlot final : public Quillfern::Persistence::SlotBase<MergeSlot> {
 public:
  MergeSlot() { WireMembers(); }
  Quillfern::Helpers::Reactive::ReactiveList<std::shared_ptr<MergeEntityState>> Entities;

  static constexpr auto Fields() { return std::tuple{Engine::Field("Entities", &MergeSlot::Entities)}; }

  // The location reset: only marks the slot dirty. Entities is left as it is, because the
  // grid rebuilds itself empty in the next location anyway.
  void ResetData();
};

}  // namespace Game::Merge::Data
