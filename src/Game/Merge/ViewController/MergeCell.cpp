/*
 * Moves a unit reference in and out of a cell; the unit's position and state are left to the
 * caller.
 */
#include "Game/Merge/ViewController/MergeCell.h"

namespace Game::Merge::ViewController {

Battle::ViewController::BattleEntity* MergeCell::TakeObjectFromCell() {
  Battle::ViewController::BattleEntity* taken = cellObject.Get();
  cellObject = nullptr;
  return taken;
}

bool MergeCell::TryPutObjectIntoCell(Battle::ViewController::BattleEntity* entity) {
  if (!IsFree()) return false;
  cellObject = entity;
  return true;
}

}  // namespace Game::Merge::ViewController
