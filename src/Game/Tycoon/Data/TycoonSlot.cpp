/*
 * Empties both saved lists together, then marks the slot dirty.
 */
#include "Game/Tycoon/Data/TycoonSlot.h"

namespace Game::Tycoon::Data {

void TycoonSlot::ResetData() {
  Buildings.Reset();
  Workers.Reset();
  SetDirty();
}

}  // namespace Game::Tycoon::Data
