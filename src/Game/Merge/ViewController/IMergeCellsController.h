#pragma once
// IMergeCellsController: what the rest of the merge feature reads of the grid: every cell,
// the free cells in the order new units take them, and the cells whose unit matches one.
//
// FreeCells is lazy: each cell is looked up when the walk reaches it, so a cell filled while
// the walk runs is no longer offered. The order: rows from the highest z down; in each row
// the centre column (width / 2, so the right one of the two middle columns of an even width)
// first, then outwards, left before right. For a 5-wide row: 2, 1, 3, 0, 4; for a 4-wide
// row: 2, 1, 3, 0.

#include <cstddef>
#include <iterator>
#include <vector>

#include "Game/Merge/ViewController/MergeCell.h"

namespace Game::Battle::ViewController {
class BattleEntity;
}

namespace Game::Merge::ViewController {

class IMergeCellsController;

class FreeCellsEnumerable final {
 public:
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = MergeCell*;
    using difference_type = std::ptrdiff_t;
    using pointer = MergeCell* const*;
    using reference = MergeCell* const&;

    Iterator() = default;
    reference operator*() const { return current; }
    Iterator& operator++() {
      Advance();
      return *this;
    }
    void operator++(int) { Advance(); }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.current == b.current; }

   private:
    friend class FreeCellsEnumerable;
    Iterator(const IMergeCellsController* cells, int gridWidth, int gridHeight);
    void Advance();

    const IMergeCellsController* grid = nullptr;
    int width = 0;
    int z = -1;
    int offset = 0;
    bool rightSide = false;  // the next look-up is centre + offset
    MergeCell* current = nullptr;
  };

  FreeCellsEnumerable(const IMergeCellsController& cells, int width, int height)
      : grid(&cells), gridWidth(width), gridHeight(height) {}

  Iterator begin() const { return Iterator(grid, gridWidth, gridHeight); }
  Iterator end() const { return Iterator(); }

 private:
  const IMergeCellsController* grid;
  int gridWidth;
  int gridHeight;
};

class IMergeCellsController {
 public:
  virtual ~IMergeCellsController() = default;

  // In creation order: x-major, then z.
  virtual const std::vector<MergeCell*>& Cells() const = 0;
  virtual FreeCellsEnumerable FreeCells() const = 0;
  // The occupied cells whose live unit has the type and level of entity, in creation order.
  virtual std::vector<MergeCell*> GetCellsWithSameEntities(const Battle::ViewController::BattleEntity& entity) const = 0;
  // Null outside the grid.
  virtual MergeCell* GetCell(int x, int z) const = 0;
};

}  // namespace Game::Merge::ViewController
