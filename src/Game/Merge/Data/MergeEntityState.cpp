/*
 * Builds a merge grid record from its id and level, wiring the members once both hold their
 * starting values.
 */
#include "Game/Merge/Data/MergeEntityState.h"

#include <utility>

namespace Game::Merge::Data {

MergeEntityState::MergeEntityState(std::string entityId, int level) : Level(level), id(std::move(entityId)) {
  WireMembers();
}

void MergeEntityState::SetPosition(int newX, int newY) {
  x = newX;
  y = newY;
}

void MergeEntityState::SetRotation(int angle) { rotation = angle; }

}  // namespace Game::Merge::Data
