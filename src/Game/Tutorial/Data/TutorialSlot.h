#pragma once
// TutorialSlot: how far the first-play tutorial got, so an interrupted tutorial resumes at
// the same scenario. TutorialStep is the id of the next scenario to run; isMerged records that
// the player has merged units at least once, which lets the merge scenario finish at once.
// All three are plain: the operations below mark the slot dirty.

#include <tuple>

#include "Engine/Reflection/Fields.h"
#include "Quillfern/Persistence/SlotBase.h"

namespace Game::Tutorial::Data {

class TutorialSlot final : public Quillfern::Persistence::SlotBase<TutorialSlot> {
 public:
  TutorialSlot() { WireMembers(); }
  bool IsTutorialCompleted = false;
  int TutorialStep = 0;

  bool IsMerged() const { return isMerged; }

  void IncTutorialStep();
  void CompleteTutorial();
  void SetMerged();
  // Back to a new installation's tutorial, marked dirty. The location reset leaves this slot
  // alone; this is for a full restart.
  void ResetData();

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("IsTutorialCompleted", &TutorialSlot::IsTutorialCompleted),
                      Engine::Field("TutorialStep", &TutorialSlot::TutorialStep),
                      Engine::Field("isMerged", &TutorialSlot::isMerged)};
  }

 private:
  bool isMerged = false;
};

}  // namespace Game::Tutorial::Data
