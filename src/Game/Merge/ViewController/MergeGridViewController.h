#pragma once
// MergeGridViewController: the merge grid of a location, a scene component that owns the
// cells, their geometry and the queries over them (see IMergeCellsController).
//
// Geometry: the grid is centred on its object. Cell (x, z) has its centre at
//   origin + (cellSize.x * (x - (width - 1) / 2), 0, cellSize.y * (z - (height - 1) / 2)),
// halved in real numbers, so a 4-wide grid has its column centres at -1.5, -0.5, 0.5 and 1.5
// cell sizes. cellSize holds the size along world x, then along world z.
//
// CreateGrid (the units controller calls it once the location starts) makes the cells x-major
// and gives each a highlight from the template "Merge/MergeCellHighlight", placed 0.2 above
// the cell's centre, under the grid's object, and hidden until a drag shows it.
//
// TryGetCellAtPosition ignores y and counts a cell's borders as its own; a point on the edge
// two cells share belongs to the one made first (the lower x, then the lower z).

#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Math/Color.h"
#include "Engine/Object/Component.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"
#include "Game/Merge/ViewController/IMergeCellsController.h"
#include "Game/Merge/ViewController/MergeCell.h"

namespace Game::Merge::ViewController {

class MergeGridViewController : public Engine::Component, public IMergeCellsController {
 public:
  static constexpr std::string_view HighlightTemplate = "Merge/MergeCellHighlight";
  static constexpr float HighlightHeight = 0.2f;

  glm::vec3 GetCellPosition(int x, int z) const;
  void CreateGrid();
  MergeCell* GetCell(int x, int z) const override;
  // Null when no cell contains the position.
  MergeCell* TryGetCellAtPosition(const glm::vec3& position) const;

  const std::vector<MergeCell*>& Cells() const override { return cellList; }
  FreeCellsEnumerable FreeCells() const override { return GetFreeCellsEnumerable(); }
  FreeCellsEnumerable GetFreeCellsEnumerable() const { return FreeCellsEnumerable(*this, gridWidth, gridHeight); }
  std::vector<MergeCell*> GetCellsWithSameEntities(const Battle::ViewController::BattleEntity& entity) const override;

  const glm::vec2& CellSize() const { return cellSize; }
  int Width() const { return width; }
  int Height() const { return height; }
  // For grids built in code; authored grids set these in the scene.
  void SetSize(int columns, int rows, glm::vec2 size) {
    width = columns;
    height = rows;
    cellSize = size;
  }
  const Engine::Color& GizmosColor() const { return gizmosColor; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("cellSize", &MergeGridViewController::cellSize),
                      Engine::Field("width", &MergeGridViewController::width),
                      Engine::Field("height", &MergeGridViewController::height),
                      Engine::Field("gizmosColor", &MergeGridViewController::gizmosColor)};
  }

 private:
  glm::vec2 cellSize{1.0f, 1.0f};
  int width = 0;
  int height = 0;
  Engine::Color gizmosColor{0.5f, 0.7f, 0.1f, 0.8f};
  // The size CreateGrid built, which GetCell addresses (the authored one may change later).
  int gridWidth = 0;
  int gridHeight = 0;
  std::vector<std::unique_ptr<MergeCell>> cells;
  std::vector<MergeCell*> cellList;
};

}  // namespace Game::Merge::ViewController
