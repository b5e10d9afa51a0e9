#pragma once
// IMergeUnitsController: the merge grid's counters as the spawn panel and the battle read them.
//   UnitsCount: units standing in cells.
//   MaxUnitCount: the party limit.
//   SpawnedUnitsCount: the party size, units put on the grid by spawning since the last
//     reset (a merge leaves it as it is).
//   OnResetUnitsCountEvent: the counters went back to 0 (a battle took the units).

#include "Engine/Core/Event.h"
#include "Quillfern/Helpers/Reactive/ReadOnlyReactive.h"

namespace Game::Merge::Controller {

class IMergeUnitsController {
 public:
  virtual ~IMergeUnitsController() = default;

  virtual Quillfern::Helpers::Reactive::ReadOnlyReactive<int>& UnitsCount() = 0;
  virtual Quillfern::Helpers::Reactive::ReadOnlyReactive<int>& MaxUnitCount() = 0;
  virtual Quillfern::Helpers::Reactive::ReadOnlyReactive<int>& SpawnedUnitsCount() = 0;
  virtual Engine::Event<>& OnResetUnitsCountEvent() = 0;
};

}  // namespace Game::Merge::Controller
