#pragma once
// MergeDragViewController: turns the player's finger on the merge ground into grid moves. It
// sits on the ground object of the merge area, which must carry a collider: the event system
// sends it press, drag and release with the ground point under the pointer. Units on the grid
// must not be hit by the pointer's ray cast, or they would hide the ground from it.
//
// Carrying a unit:
//  1. Press on an occupied cell whose unit is not in battle picks the unit up: the cells
//     holding a unit of its kind and level light up, its state machine lets go of its agent
//     (GrabToDrag) and the camera is locked so the finger does not pan it. The pressed cell is
//     remembered as the unit's cell even when nothing could be taken.
//  2. While dragging the unit floats DraggingHeight above the ground point under the finger;
//     when the finger leaves the ground the unit drops back into its cell at once.
//  3. Release over a free cell moves it there (over its own cell: back); over another unit it
//     merges with it or, when the merge is refused, returns to its cell; off the grid it
//     returns to its cell. Every end of a carry hides the highlights and unlocks the camera;
//     a merge raises OnMergedEvent (the tutorial watches it).
// A press on an occupied cell while a unit is carried acts like a release over that cell.
// A carried unit destroyed by something else (a despawn) ends the carry at the next release.

#include "Engine/Core/Event.h"
#include "Engine/DI/Resolver.h"
#include "Engine/Input/PointerEvents.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Game/Battle/ViewController/BattleEntity.h"

namespace Game::Camera::Controller {
class CameraMoveController;
}
namespace Game::Merge::Controller {
class MergeGridUnitsController;
}

namespace Game::Merge::ViewController {

class IMergeCellsController;
class MergeCell;

class MergeDragViewController : public Engine::Component,
                                public Engine::IPointerDownHandler,
                                public Engine::IDragHandler,
                                public Engine::IPointerUpHandler {
 public:
  static constexpr float DraggingHeight = 0.7f;

  void Construct(Engine::DI::Resolver& resolver);
  // Without a scope (tests, tools).
  void SetServices(Controller::MergeGridUnitsController* units, IMergeCellsController* cells,
                   Camera::Controller::CameraMoveController* camera) {
    mergeGridUnitsController = units;
    mergeCellsController = cells;
    cameraMoveController = camera;
  }

  Engine::Event<>& OnMergedEvent() { return onMerged; }
  // The unit being carried; null when idle.
  Battle::ViewController::BattleEntity* DraggedUnit() const { return draggedUnit.Get(); }
  MergeCell* UnitCell() const { return unitCell; }
  const glm::vec3& PointerPosition() const { return pointerPosition; }

  void OnPress(Engine::PointerEventData& eventData);
  void OnDragMove(Engine::PointerEventData& eventData);
  void OnRelease(Engine::PointerEventData& eventData);

  void OnPointerDown(Engine::PointerEventData& eventData) override { OnPress(eventData); }
  void OnDrag(Engine::PointerEventData& eventData) override { OnDragMove(eventData); }
  void OnPointerUp(Engine::PointerEventData& eventData) override { OnRelease(eventData); }

 private:
  bool TryUpdateMousePosition(const Engine::PointerEventData& eventData);
  void TryUpdateUnitPosition();
  void TrySetUnitToCell(MergeCell& cell);
  void MergeUnitOrReturnUnitToCell(MergeCell& cell);
  void TryReturnUnitToCell();
  void TryEnableCellsHighlight();
  void TryDisableCellsHighlight();
  // The cell under the event's ray-cast hit; null without a hit or off the grid.
  MergeCell* CellUnderPointer(const Engine::PointerEventData& eventData) const;
  void LockCamera();
  void UnlockCamera();

  Engine::Event<> onMerged;
  Controller::MergeGridUnitsController* mergeGridUnitsController = nullptr;
  IMergeCellsController* mergeCellsController = nullptr;
  Camera::Controller::CameraMoveController* cameraMoveController = nullptr;
  Engine::Ref<Battle::ViewController::BattleEntity> draggedUnit;
  // Owned by the grid, which lives as long as the location's scope.
  MergeCell* unitCell = nullptr;
  glm::vec3 pointerPosition{0.0f};
  bool holdingCamera = false;  // this controller locked the camera and has not unlocked it
};

}  // namespace Game::Merge::ViewController
