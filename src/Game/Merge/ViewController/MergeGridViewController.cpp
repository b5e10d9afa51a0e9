/*
 * Builds the cells and answers look-ups by index, by world position and by matching unit.
 * CreateGrid has to run first: until then there are no cells, and the queries find nothing. The
 * cells vector owns them, and cellList holds the same cells in the same order as plain pointers
 * for callers to walk.
 */
#include "Game/Merge/ViewController/MergeGridViewController.h"

#include <algorithm>

#include "Engine/Object/Object.h"
#include "Game/Battle/ViewController/BattleEntity.h"

namespace Game::Merge::ViewController {

glm::vec3 MergeGridViewController::GetCellPosition(int x, int z) const {
  const glm::vec3 origin = GetTransform().Position();
  // With a width of 5 and cells 2 units wide, x = 0 gives column -2 and a centre 4 units below the
  // origin's x. The object's rotation and scale play no part.
  const float column = static_cast<float>(x) - static_cast<float>(width - 1) / 2.0f;
  const float row = static_cast<float>(z) - static_cast<float>(height - 1) / 2.0f;
  return {origin.x + cellSize.x * column, origin.y, origin.z + cellSize.y * row};
}

void MergeGridViewController::CreateGrid() {
  // Highlights are objects of their own that clearing the cells would leave behind, so they go
  // first. A rebuild also invalidates every MergeCell pointer handed out earlier.
  for (const auto& cell : cells) {
    if (Engine::GameObject* highlight = cell->CellHighlightObject.Get()) Engine::Object::Destroy(highlight);
  }
  cells.clear();
  cellList.clear();
  // A negative authored size becomes an empty grid; cast to size_t unclamped, it would ask reserve
  // for an enormous count.
  gridWidth = std::max(width, 0);
  gridHeight = std::max(height, 0);
  cells.reserve(static_cast<std::size_t>(gridWidth) * static_cast<std::size_t>(gridHeight));
  for (int x = 0; x < gridWidth; ++x) {
    for (int z = 0; z < gridHeight; ++z) {
      const glm::vec3 position = GetCellPosition(x, z);
      Engine::GameObject* highlight = Instantiate(HighlightTemplate, &GetTransform());
      cells.push_back(std::make_unique<MergeCell>(x, z, position, highlight));
      cellList.push_back(cells.back().get());
      if (highlight != nullptr) {
        highlight->GetTransform().SetPosition(position + glm::vec3(0, HighlightHeight, 0));
        highlight->SetActive(false);
      }
    }
  }
}

MergeCell* MergeGridViewController::GetCell(int x, int z) const {
  if (x < 0 || z < 0 || x >= gridWidth || z >= gridHeight) return nullptr;
  // Follows CreateGrid's push order, a full column of z for each x: in a grid 3 high, cell (2, 1)
  // is at index 2 * 3 + 1 = 7.
  return cells[static_cast<std::size_t>(x) * static_cast<std::size_t>(gridHeight) + static_cast<std::size_t>(z)].get();
}

MergeCell* MergeGridViewController::TryGetCellAtPosition(const glm::vec3& position) const {
  const float halfX = cellSize.x / 2.0f;
  const float halfZ = cellSize.y / 2.0f;
  for (MergeCell* cell : cellList) {
    const glm::vec3& centre = cell->CellWorldPosition;
    if (centre.x - halfX <= position.x && position.x <= centre.x + halfX && centre.z - halfZ <= position.z &&
        position.z <= centre.z + halfZ) {
      return cell;
    }
  }
  return nullptr;
}

std::vector<MergeCell*> MergeGridViewController::GetCellsWithSameEntities(
    const Battle::ViewController::BattleEntity& entity) const {
  std::vector<MergeCell*> same;
  for (MergeCell* cell : cellList) {
    const Battle::ViewController::BattleEntity* unit = cell->CellObject();
    // An empty cell, or one whose unit was destroyed, gives null and is skipped. If entity itself
    // stands in a cell, that cell is listed too.
    if (unit != nullptr && unit->Type() == entity.Type() && unit->Level() == entity.Level()) same.push_back(cell);
  }
  return same;
}

}  // namespace Game::Merge::ViewController
