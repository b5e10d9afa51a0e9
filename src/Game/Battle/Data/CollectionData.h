#pragma once
// CollectionData: one unit kind of the current location and its spawn allowance (0 = locked).
// The spawn panel listens to OnLevelChangedEvent to refresh its row; the event is run-time
// only. Level is a plain number, so whoever changes it marks the battle slot dirty
// (BattleSlot::LevelUpCollection does).

#include <string>
#include <tuple>

#include "Engine/Core/Event.h"
#include "Engine/Reflection/Fields.h"

namespace Game::Battle::Data {

class CollectionData final {
 public:
  using LevelChangedEvent = Engine::Event<const CollectionData&>;

  CollectionData() = default;
  explicit CollectionData(std::string collection, int level = 0);
  CollectionData(const CollectionData&) = delete;
  CollectionData& operator=(const CollectionData&) = delete;

  std::string Collection;
  int Level = 0;

  LevelChangedEvent& OnLevelChangedEvent() { return onLevelChanged; }

  // Level + 1, then OnLevelChangedEvent with this record.
  void LevelUp();

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Collection", &CollectionData::Collection),
                      Engine::Field("Level", &CollectionData::Level)};
  }

 private:
  LevelChangedEvent onLevelChanged;
};

}  // namespace Game::Battle::Data
