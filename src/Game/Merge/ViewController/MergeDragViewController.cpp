/*
 * Runs the carry as a small state machine whose state is draggedUnit, unitCell and holdingCamera.
 * Press fills them, drag moves the unit, and release picks between placing, merging and returning.
 * Most endings pass through TrySetUnitToCell, which does nothing without a live unit, so handlers
 * may call it freely. unitCell keeps its value after a carry, until the next press on an occupied
 * cell replaces it.
 */
#include "Game/Merge/ViewController/MergeDragViewController.h"

#include "Game/Battle/ViewController/EntityBaseStateMachine.h"
#include "Game/Camera/Controller/CameraMoveController.h"
#include "Game/Merge/Controller/MergeGridUnitsController.h"
#include "Game/Merge/ViewController/IMergeCellsController.h"
#include "Game/Merge/ViewController/MergeCell.h"

namespace Game::Merge::ViewController {

using Controller::MergeGridUnitsController;

namespace MergeDragRules {

// Null when the unit has no state machine; callers check before using it.
Battle::ViewController::EntityBaseStateMachine* MachineOf(Battle::ViewController::BattleEntity& unit) {
  return unit.GetComponent<Battle::ViewController::EntityBaseStateMachine>();
}

}  // namespace MergeDragRules

void MergeDragViewController::Construct(Engine::DI::Resolver& resolver) {
  mergeGridUnitsController = resolver.TryResolve<MergeGridUnitsController>();
  mergeCellsController = resolver.TryResolve<IMergeCellsController>();
  cameraMoveController = resolver.TryResolve<Camera::Controller::CameraMoveController>();
}

bool MergeDragViewController::TryUpdateMousePosition(const Engine::PointerEventData& eventData) {
  // A hit on any other object leaves pointerPosition at the last ground point, and the false
  // result tells OnDragMove that the finger has left the ground.
  if (eventData.CurrentRaycast.Object.Get() != &GetGameObject()) return false;
  pointerPosition = eventData.CurrentRaycast.WorldPosition;
  return true;
}

void MergeDragViewController::TryUpdateUnitPosition() {
  if (Battle::ViewController::BattleEntity* unit = draggedUnit.Get()) {
    unit->GetTransform().SetPosition(pointerPosition + glm::vec3(0, DraggingHeight, 0));
  }
}

// Unlike TryUpdateMousePosition this accepts a hit on any object, since only the world position
// decides the cell.
MergeCell* MergeDragViewController::CellUnderPointer(const Engine::PointerEventData& eventData) const {
  if (mergeGridUnitsController == nullptr || !eventData.CurrentRaycast.IsValid()) return nullptr;
  return mergeGridUnitsController->TryGetCellAtPosition(eventData.CurrentRaycast.WorldPosition);
}

void MergeDragViewController::OnPress(Engine::PointerEventData& eventData) {
  TryUpdateMousePosition(eventData);
  MergeCell* cell = CellUnderPointer(eventData);
  if (cell != nullptr && !cell->IsFree()) {
    if (draggedUnit) {
      MergeUnitOrReturnUnitToCell(*cell);
      return;
    }
    // The unit has to be stored before the highlights are switched on, because
    // TryEnableCellsHighlight reads draggedUnit to know what to match.
    draggedUnit = MergeGridUnitsController::TryTakeUnitFromCell(*cell);
    if (Battle::ViewController::BattleEntity* unit = draggedUnit.Get()) {
      TryEnableCellsHighlight();
      if (auto* machine = MergeDragRules::MachineOf(*unit)) machine->GrabToDrag();
      LockCamera();
    }
    unitCell = cell;
    TryUpdateUnitPosition();
    return;
  }
  // A press on a free cell or off the grid sends a unit still being carried back to its cell; with
  // none carried the call has no effect.
  if (unitCell != nullptr) TrySetUnitToCell(*unitCell);
}

void MergeDragViewController::OnDragMove(Engine::PointerEventData& eventData) {
  // Once a unit has dropped back, the drag events left in the same gesture stop here, so returning
  // to the ground does not pick it up again.
  if (!draggedUnit) return;
  if (TryUpdateMousePosition(eventData)) {
    TryUpdateUnitPosition();
  } else if (unitCell != nullptr) {
    TrySetUnitToCell(*unitCell);
  }
}

void MergeDragViewController::OnRelease(Engine::PointerEventData& eventData) {
  // The reference reads as empty once the unit is destroyed, while holdingCamera still tells that
  // a carry had begun. The placing and merging calls further down then return early for lack of a
  // unit.
  if (!draggedUnit && holdingCamera) {
    // The carried unit is gone: nothing to put down, but the carry must still end.
    TryDisableCellsHighlight();
    UnlockCamera();
  }
  TryUpdateMousePosition(eventData);
  MergeCell* cell = CellUnderPointer(eventData);
  if (cell == nullptr) {
    if (unitCell == nullptr) return;
    TrySetUnitToCell(*unitCell);
  } else if (!cell->IsFree()) {
    MergeUnitOrReturnUnitToCell(*cell);
  } else {
    TrySetUnitToCell(*cell);
  }
}

void MergeDragViewController::TrySetUnitToCell(MergeCell& cell) {
  Battle::ViewController::BattleEntity* unit = draggedUnit.Get();
  // The carry ends only if the cell accepts the unit; a refusal leaves the reference, the
  // highlights and the camera lock as they were.
  if (unit == nullptr || !MergeGridUnitsController::TryPutUnitIntoCell(cell, *unit)) return;
  TryDisableCellsHighlight();
  if (auto* machine = MergeDragRules::MachineOf(*unit)) machine->PutBack();
  draggedUnit = nullptr;
  UnlockCamera();
}

void MergeDragViewController::MergeUnitOrReturnUnitToCell(MergeCell& cell) {
  Battle::ViewController::BattleEntity* unit = draggedUnit.Get();
  if (unit == nullptr) return;
  if (mergeGridUnitsController != nullptr && mergeGridUnitsController->TryMergeUnitWithCellUnit(*unit, cell)) {
    // The merge despawned the carried unit.
    draggedUnit = nullptr;
    TryDisableCellsHighlight();
    // Listeners run with the carried reference already cleared and the highlights hidden, but
    // before the camera is unlocked.
    onMerged.Invoke();
  } else if (unitCell != nullptr) {
    TrySetUnitToCell(*unitCell);
  }
  UnlockCamera();
}

void MergeDragViewController::TryReturnUnitToCell() {
  if (unitCell != nullptr) TrySetUnitToCell(*unitCell);
}

void MergeDragViewController::TryEnableCellsHighlight() {
  Battle::ViewController::BattleEntity* unit = draggedUnit.Get();
  if (unit == nullptr || mergeCellsController == nullptr) return;
  for (MergeCell* cell : mergeCellsController->GetCellsWithSameEntities(*unit)) {
    if (Engine::GameObject* highlight = cell->CellHighlightObject.Get()) highlight->SetActive(true);
  }
}

void MergeDragViewController::TryDisableCellsHighlight() {
  if (mergeCellsController == nullptr) return;
  // Goes through the whole grid rather than the matching cells, because the carried unit that
  // defined the match may no longer exist.
  for (MergeCell* cell : mergeCellsController->Cells()) {
    if (Engine::GameObject* highlight = cell->CellHighlightObject.Get()) highlight->SetActive(false);
  }
}

void MergeDragViewController::LockCamera() {
  // Set even without a camera controller, since OnRelease relies on it to notice a carry whose
  // unit has vanished.
  holdingCamera = true;
  if (cameraMoveController != nullptr) cameraMoveController->LockCamera();
}

void MergeDragViewController::UnlockCamera() {
  holdingCamera = false;
  if (cameraMoveController != nullptr) cameraMoveController->UnlockCamera();
}

}  // namespace Game::Merge::ViewController
