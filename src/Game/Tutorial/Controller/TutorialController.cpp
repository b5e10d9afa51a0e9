/*
 * Drives the scenarios as a chain. Init tries the saved step, TryToStartScenario wires the
 * matching scenario to this controller, and its finish callback advances the slot and tries the
 * next id. The slot is the shared state: it holds the step and the merged mark, which a separate
 * listener on the merge drag sets.
 */
#include "Game/Tutorial/Controller/TutorialController.h"

#include <string>

#include "Core/Logger/Log.h"
#include "Game/Tutorial/Data/TutorialSlot.h"
#include "Quillfern/Persistence/Storage.h"

namespace Game::Tutorial::Controller {

using ::Core::Logger::Log;
using ::Core::Logger::LogTag;

void TutorialController::Construct(Engine::DI::Resolver& resolver) {
  storage = resolver.TryResolve<Quillfern::Persistence::Storage>();
}

void TutorialController::Init() {
  // A slot set beforehand wins over the storage's.
  if (slot == nullptr && storage != nullptr) slot = storage->Get<Data::TutorialSlot>();
  if (slot == nullptr) {
    Log::TraceError(LogTag::Common, this, "TutorialSlot not found!");
    return;
  }
  if (scenarios.empty() || slot->IsTutorialCompleted) return;
  TryToStartScenario(slot->TutorialStep);
  // Comes after the first try because that try may set faulted, and a stopped controller takes no
  // merges. The listeningToMerges flag keeps a second Init from adding the handler twice.
  if (Merge::ViewController::MergeDragViewController* drag = mergeDragViewController.Get();
      drag != nullptr && !listeningToMerges && !faulted) {
    drag->OnMergedEvent().Add(this, &TutorialController::OnMerged);
    listeningToMerges = true;
  }
}

void TutorialController::TryToStartScenario(int step) {
  int lastId = -1;
  if (!scenarios.empty()) {
    if (const BaseTutorialScenario* last = scenarios.back().Get()) lastId = last->Id();
  }
  // With a last id of 5, step 5 still looks for its scenario and step 6 completes the tutorial.
  if (step > lastId) {
    slot->CompleteTutorial();
    return;
  }
  BaseTutorialScenario* scenario = nullptr;
  for (const Engine::Ref<BaseTutorialScenario>& entry : scenarios) {
    if (BaseTutorialScenario* candidate = entry.Get(); candidate != nullptr && candidate->Id() == step) {
      scenario = candidate;
      break;
    }
  }
  if (scenario == nullptr) {
    // A gap in the ids is a fault of the scene, not of the save: stop rather than skip a step.
    faulted = true;
    Log::TraceError(LogTag::Common, this, "No tutorial scenario with id " + std::to_string(step) + "; ids must run without gaps");
    return;
  }
  // The listener and the finish callback are in place before TryToShowTutorial, so a scenario that
  // starts or finishes inside that call is still heard.
  scenarioListeners.emplace_back(scenario->OnTutorialStartedEvent,
                                 scenario->OnTutorialStartedEvent.Add(this, [this](int startedId) { OnScenarioStarted(startedId); }));
  scenario->Init([this](int finishedId) { OnScenarioFinished(finishedId); });
  scenario->TryToShowTutorial();
}

void TutorialController::OnScenarioStarted(int startedId) {
  scenarioId = startedId;
  OnTutorialStartedEvent.Invoke(startedId);
}

void TutorialController::OnScenarioFinished(int finishedId) {
  // The order matters to listeners: when the finished event is raised, ScenarioId() is already -1
  // and the slot has moved on. The next scenario is tried last, so its started event cannot come
  // before this finished event. Finishing id 2 tries id 3.
  scenarioId = -1;
  slot->IncTutorialStep();
  OnTutorialFinishedEvent.Invoke(finishedId);
  TryToStartScenario(finishedId + 1);
}

void TutorialController::OnMerged() {
  if (slot != nullptr) slot->SetMerged();
  // One merge is all the slot records, so the handler takes itself off the event.
  StopListeningToMerges();
}

void TutorialController::StopListeningToMerges() {
  if (!listeningToMerges) return;
  if (Merge::ViewController::MergeDragViewController* drag = mergeDragViewController.Get()) {
    drag->OnMergedEvent().Remove(this, &TutorialController::OnMerged);
  }
  // Cleared even if the drag controller is gone, which makes the later call from OnDestroy do
  // nothing.
  listeningToMerges = false;
}

void TutorialController::OnDestroy() {
  StopListeningToMerges();
  scenarioListeners.clear();
}

}  // namespace Game::Tutorial::Controller
