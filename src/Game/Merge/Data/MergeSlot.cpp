/*
 * Implements the slot's reset by marking it dirty, removing nothing.
 */
#include "Game/Merge/Data/MergeSlot.h"

namespace Game::Merge::Data {

void MergeSlot::ResetData() { SetDirty(); }

}  // namespace Game::Merge::Data
