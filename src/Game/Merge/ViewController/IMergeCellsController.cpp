#include "Game/Merge/ViewController/IMergeCellsController.h"

namespace Game::Merge::ViewController {

FreeCellsEnumerable::Iterator::Iterator(const IMergeCellsController* cells, int gridWidth, int gridHeight)
    : grid(cells), width(gridWidth), z(gridHeight - 1) {
  Advance();
}

void FreeCellsEnumerable::Iterator::Advance() {
  current = nullptr;
  if (grid == nullptr) return;
  const int centerX = width / 2;
  while (z >= 0) {
    while (offset <= centerX) {
      const bool right = rightSide;
      const int x = right ? centerX + offset : centerX - offset;
      // The next look-up: the right-hand partner of this offset (none at the centre), then
      // the next offset's left-hand cell.
      if (!right && offset != 0) {
        rightSide = true;
      } else {
        rightSide = false;
        ++offset;
      }
      MergeCell* cell = grid->GetCell(x, z);
      if (cell != nullptr && cell->IsFree()) {
        current = cell;
        return;
      }
    }
    offset = 0;
    rightSide = false;
    --z;
  }
  grid = nullptr;  // exhausted: equal to end()
}

}  // namespace Game::Merge::ViewController
