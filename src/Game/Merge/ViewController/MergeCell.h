#pragma once
// MergeCell: one square of the merge grid. The grid makes every cell in CreateGrid and owns
// it; the cell only refers to the unit standing in it (a unit lives from its spawn to its
// despawn, the cell may outlive it) and to its highlight object.
//
// A cell whose unit has been destroyed reads as free, so a unit that died or was despawned
// elsewhere never blocks its cell.

#include <glm/vec3.hpp>

#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"
#include "Game/Battle/ViewController/BattleEntity.h"

namespace Game::Merge::ViewController {

class MergeCell final {
 public:
  MergeCell(int x, int z, glm::vec3 cellWorldPosition, Engine::GameObject* cellHighlight)
      : X(x), Z(z), CellWorldPosition(cellWorldPosition), CellHighlightObject(cellHighlight) {}

  const int X;
  const int Z;
  const glm::vec3 CellWorldPosition;
  // Null (or destroyed) when the template could not be made.
  const Engine::Ref<Engine::GameObject> CellHighlightObject;

  Battle::ViewController::BattleEntity* CellObject() const { return cellObject.Get(); }
  bool IsFree() const { return !cellObject; }

  // The unit that stood here (null when none) and the cell is empty afterwards.
  Battle::ViewController::BattleEntity* TakeObjectFromCell();
  // Refused while a live unit stands here.
  bool TryPutObjectIntoCell(Battle::ViewController::BattleEntity* entity);

 private:
  Engine::Ref<Battle::ViewController::BattleEntity> cellObject;
};

}  // namespace Game::Merge::ViewController
