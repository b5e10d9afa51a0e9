/*
 * Moves the tutorial's saved progress forward or back to its start; SetDirty comes last in each
 * operation, once the fields hold their new values.
 */
#include "Game/Tutorial/Data/TutorialSlot.h"

namespace Game::Tutorial::Data {

void TutorialSlot::IncTutorialStep() {
  ++TutorialStep;
  SetDirty();
}

void TutorialSlot::CompleteTutorial() {
  IsTutorialCompleted = true;
  SetDirty();
}

void TutorialSlot::SetMerged() {
  isMerged = true;
  SetDirty();
}

void TutorialSlot::ResetData() {
  IsTutorialCompleted = false;
  TutorialStep = 0;
  isMerged = false;
  SetDirty();
}

}  // namespace Game::Tutorial::Data
