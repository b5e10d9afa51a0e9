#pragma once
// TutorialController: runs the location's first-play scenarios one after the other and keeps
// the saved step, so an interrupted tutorial resumes at the same scenario.
//
//   1. Init (the location start calls it after the tycoon start): takes the tutorial slot;
//      nothing happens without scenarios or once the tutorial is completed. Otherwise the
//      scenario of the saved TutorialStep is tried, and any merge on the grid is recorded
//      (isMerged) so the merge scenario can finish at once when it comes.
//   2. A step past the last scenario's id completes the tutorial for good. Within the range
//      the first scenario with that id is tried; none is an authoring fault (ids must run
//      without gaps), logged, and the controller stops.
//   3. Started: scenarioId is the running id, OnTutorialStartedEvent(id).
//   4. Finished: scenarioId -1, TutorialStep + 1 (saved), OnTutorialFinishedEvent(id), and
//      the next id is tried in the same frame.
//
// Authored: "scenarios" (the scenario components, in any order) and "mergeDragViewController"
// (optional). A location that carries no scenarios starts nothing.

#include <tuple>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Merge/ViewController/MergeDragViewController.h"
#include "Game/Tutorial/BaseTutorialScenario.h"

namespace Quillfern::Persistence {
class Storage;
}
namespace Game::Tutorial::Data {
class TutorialSlot;
}

namespace Game::Tutorial::Controller {

class TutorialController : public Engine::Component {
 public:
  Engine::Event<int> OnTutorialStartedEvent;
  Engine::Event<int> OnTutorialFinishedEvent;

  void Construct(Engine::DI::Resolver& resolver);

  void Init();

  // -1 while no scenario runs.
  int ScenarioId() const { return scenarioId; }
  // The authoring fault stopped the controller.
  bool IsFaulted() const { return faulted; }
  Data::TutorialSlot* Slot() const { return slot; }

  // For scenes built by hand: the storage's slot is taken when none is set.
  void SetSlot(Data::TutorialSlot* value) { slot = value; }
  void SetStorage(Quillfern::Persistence::Storage* value) { storage = value; }
  void AddScenario(BaseTutorialScenario* scenario) { scenarios.emplace_back(scenario); }
  void SetMergeDragViewController(Merge::ViewController::MergeDragViewController* value) {
    mergeDragViewController = value;
  }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("scenarios", &TutorialController::scenarios),
                      Engine::Field("mergeDragViewController", &TutorialController::mergeDragViewController)};
  }

 protected:
  void OnDestroy() override;

 private:
  void TryToStartScenario(int step);
  void OnScenarioStarted(int startedId);
  void OnScenarioFinished(int finishedId);
  void OnMerged();
  void StopListeningToMerges();

  std::vector<Engine::Ref<BaseTutorialScenario>> scenarios;
  Engine::Ref<Merge::ViewController::MergeDragViewController> mergeDragViewController;
  Quillfern::Persistence::Storage* storage = nullptr;
  Data::TutorialSlot* slot = nullptr;
  int scenarioId = -1;
  bool faulted = false;
  bool listeningToMerges = false;
  std::vector<Engine::Subscription> scenarioListeners;
};

}  // namespace Game::Tutorial::Controller
