/*
 * Applies one upgrade step to a state and then to its slots; both hooks default to doing nothing,
 * so a subclass overrides only what it changes.
 */
#include "Quillfern/Persistence/VersionMigrator.h"

#include "Quillfern/Persistence/Slot.h"
#include "Quillfern/Persistence/State.h"

namespace Quillfern::Persistence {

void VersionMigrator::Modify(State&) {}

void VersionMigrator::Modify(Slot&) {}

void VersionMigrator::Migrate(State& state) {
  Modify(state);
  for (const auto& entry : state) {
    Slot& slot = *entry.Value;
    if (slot.Version != FromVersion()) continue;
    // Runs before the version moves, so the hook still sees the old number.
    Modify(slot);
    slot.Version = ToVersion();
    slot.SetDirty();
  }
}

}  // namespace Quillfern::Persistence
