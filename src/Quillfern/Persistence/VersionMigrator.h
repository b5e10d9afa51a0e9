#pragma once
// One step of a data-version upgrade: from FromVersion to ToVersion (by default the next one).
// Migrate changes the state as a whole, then every slot still at FromVersion, which it moves
// to ToVersion and marks dirty on every channel. The storage keeps the registered steps; it
// does not run them by itself.

namespace Quillfern::Persistence {

class Slot;
class State;

class VersionMigrator {
 public:
  virtual ~VersionMigrator() = default;

  virtual int FromVersion() const = 0;
  virtual int ToVersion() const { return FromVersion() + 1; }
  virtual void Modify(State& state);
  virtual void Modify(Slot& slot);

  void Migrate(State& state);
};

}  // namespace Quillfern::Persistence
