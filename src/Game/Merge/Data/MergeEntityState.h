#pragma once
// MergeEntityState: the saved form of one unit on the merge grid (kind id, level, cell and
// facing). The level is reactive, so a holder of the record hears it change; the cell and the
// facing are plain numbers set through SetPosition and SetRotation. The id is fixed when the
// record is made.

#include <string>
#include <tuple>

#include "Engine/Reflection/Fields.h"
#include "Quillfern/Helpers/Reactive/ReactiveBase.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"

namespace Game::Merge::Data {

class MergeEntityState : public Quillfern::Helpers::Reactive::ReactiveBase<MergeEntityState> {
 public:
  // For reading saved data.
  MergeEntityState() { WireMembers(); }
  MergeEntityState(std::string entityId, int level);

  Quillfern::Helpers::Reactive::ReactiveValue<int> Level{0};

  const std::string& Id() const { return id; }
  int X() const { return x; }
  int Y() const { return y; }
  int Rotation() const { return rotation; }

  void SetPosition(int newX, int newY);
  void SetRotation(int angle);

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Id", &MergeEntityState::id), Engine::Field("Level", &MergeEntityState::Level),
                      Engine::Field("X", &MergeEntityState::x), Engine::Field("Y", &MergeEntityState::y),
                      Engine::Field("Rotation", &MergeEntityState::rotation)};
  }

 private:
  std::string id;
  int x = 0;
  int y = 0;
  int rotation = 0;
};

}  // namespace Game::Merge::Data
