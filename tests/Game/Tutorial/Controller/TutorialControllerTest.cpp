/*
 * Runs the tutorial controller over stub scenarios and checks the running scenario, the saved step
 * and the events it raises. A test prepares the tutorial slot, builds the controller with its
 * scenarios and only then calls Init, which looks for the scenario whose id equals the saved step.
 * From there the test moves the tutorial on by finishing a scenario or by invoking its Retry
 * event. Controller and test work on the same slot, so each saved effect can be read straight from
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Merge/ViewController/MergeDragViewController.h"
#include "Game/Tutorial/BaseTutorialScenario.h"
#include "Game/Tutorial/TutorialScene.h"
#include "Support/SceneFixture.h"

namespace TutorialControllerTests {

using Game::Tutorial::Controller::TutorialController;

// A scenario that starts when Ready is set, retries on Retry, and finishes on Finish().
class StepScenario : public BaseTutorialScenario {
 public:
  bool Ready = true;
  int Tries = 0;
  Engine::Event<> Retry;

  bool CanStartTutorial() override { return Ready; }
  void ShowFirstTutorialStep() override {}
  void OnFinishTutorialHandler() override {}

 protected:
  // Counts every attempt, also one that ends in waiting because Ready is false.
  void OnTry() override { ++Tries; }
  void SubscribeRetry() override { AddRetry(Retry, [this] { RetryNow(); }); }
};

class TutorialControllerTest : public TutorialTesting::TutorialScene {
 protected:
  // Scenarios with these ids, in this order, under one controller that records its events.
  TutorialController& Build(const std::vector<int>& ids) {
    TutorialController& controller = MakeController();
    for (int id : ids) {
      StepScenario& scenario = MakeScenario<StepScenario>(id);
      // Kept by position, not by id: for the ids {0, 2}, scenarios[1] is the scenario with id 2.
      scenarios.push_back(&scenario);
      controller.AddScenario(&scenario);
    }
    // Both listeners are in place before the test calls Init, so the start raised inside Init is
    // recorded too.
    controller.OnTutorialStartedEvent.Add([this](int id) { events.push_back("started " + std::to_string(id)); });
    controller.OnTutorialFinishedEvent.Add([this](int id) { events.push_back("finished " + std::to_string(id)); });
    return controller;
  }

  // Clears bits 0 to 7, so that dirty bits seen afterwards can only come from what the test does
  // next.
  void CleanSlot() {
    for (int bit = 0; bit < 8; ++bit) tutorialSlot->UnsetDirty(bit);
  }

  std::vector<StepScenario*> scenarios;
  std::vector<std::string> events;
};

TEST_F(TutorialControllerTest, AFreshSaveRunsTheScenariosInOrderAndSavesEachStep) {
  TutorialController& controller = Build({0, 1, 2});
  controller.Init();
  EXPECT_EQ(controller.ScenarioId(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"started 0"}));

  CleanSlot();
  scenarios[0]->FinishTutorial();
  // The next one starts in the same call, with the step already saved.
  EXPECT_EQ(tutorialSlot->TutorialStep, 1);
  EXPECT_NE(tutorialSlot->DirtyBits(), 0);
  EXPECT_EQ(controller.ScenarioId(), 1);
  // The order matters: the finish of one scenario is announced before the start of the next.
  EXPECT_EQ(events, (std::vector<std::string>{"started 0", "finished 0", "started 1"}));

  scenarios[1]->FinishTutorial();
  scenarios[2]->FinishTutorial();
  // The third finish raises the step from 2 to 3. No id reaches 3, so the tutorial is completed
  // and no scenario is current.
  EXPECT_EQ(tutorialSlot->TutorialStep, 3);
  EXPECT_TRUE(tutorialSlot->IsTutorialCompleted);
  EXPECT_EQ(controller.ScenarioId(), -1);
  // A finished scenario has dropped the controller: finishing again changes nothing.
  scenarios[2]->FinishTutorial();
  EXPECT_EQ(tutorialSlot->TutorialStep, 3);
}

TEST_F(TutorialControllerTest, TheSavedStepDecidesWhereItResumes) {
  struct Case {
    const char* name;
    int step;
    bool completed;
    std::vector<int> ids;
    int startedId;  // -1: none
    bool endsCompleted;
  };
  const Case cases[] = {
      {"resumes at the saved step", 2, false, {0, 1, 2}, 2, false},
      {"a step beyond the last id completes the tutorial", 3, false, {0, 1, 2}, -1, true},
      {"a completed tutorial starts nothing", 0, true, {0, 1, 2}, -1, true},
      {"a location without scenarios starts nothing", 0, false, {}, -1, false},
      {"scenarios listed out of order are found by id", 1, false, {1, 0, 2}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one slot and the two vectors. Without the reset and the clears, the
    // scenarios of an earlier case would be checked against this case's startedId.
    tutorialSlot->ResetData();
    tutorialSlot->TutorialStep = c.step;
    tutorialSlot->IsTutorialCompleted = c.completed;
    scenarios.clear();
    events.clear();
    TutorialController& controller = Build(c.ids);
    controller.Init();
    EXPECT_EQ(controller.ScenarioId(), c.startedId);
    EXPECT_EQ(tutorialSlot->IsTutorialCompleted, c.endsCompleted);
    // Init leaves the step as it was saved, even when it completes the tutorial: 3 stays 3.
    EXPECT_EQ(tutorialSlot->TutorialStep, c.step);
    for (const StepScenario* scenario : scenarios) {
      // With startedId -1 no id matches, so this demands that no scenario has started.
      EXPECT_EQ(scenario->IsStarted(), scenario->Id() == c.startedId) << "scenario " << scenario->Id();
    }
  }
}

TEST_F(TutorialControllerTest, AScenarioThatCannotStartWaitsForItsRetry) {
  TutorialController& controller = Build({0});
  scenarios[0]->Ready = false;
  controller.Init();
  // A waiting scenario is not yet the current one, so the id reads -1 just as it does after the
  // end.
  EXPECT_EQ(controller.ScenarioId(), -1);
  EXPECT_TRUE(scenarios[0]->IsWaitingForRetry());

  // A retry while still not ready subscribes once more, not twice.
  scenarios[0]->Retry.Invoke();
  // Init made the first try and this retry the second. A doubled subscription could make the next
  // Invoke count two, giving 4 instead of 3.
  EXPECT_EQ(scenarios[0]->Tries, 2);
  scenarios[0]->Ready = true;
  scenarios[0]->Retry.Invoke();
  EXPECT_EQ(scenarios[0]->Tries, 3);
  EXPECT_EQ(controller.ScenarioId(), 0);
  EXPECT_FALSE(scenarios[0]->IsWaitingForRetry());
  // The started scenario has dropped its retry subscription, so the count stays at 3.
  scenarios[0]->Retry.Invoke();
  EXPECT_EQ(scenarios[0]->Tries, 3);
}

// Step 1 lies below the highest id, 2, so a missing id 1 is a hole and not the end of the
// tutorial. The controller faults, logs one error and leaves the slot alone, where a step past the
// last id would have completed it.
TEST_F(TutorialControllerTest, AGapInTheIdsIsAnAuthoringFaultThatStopsTheTutorial) {
  TestSupport::LogCapture log(app.GetLogger());
  tutorialSlot->TutorialStep = 1;
  TutorialController& controller = Build({0, 2});
  controller.Init();
  EXPECT_TRUE(controller.IsFaulted());
  EXPECT_EQ(controller.ScenarioId(), -1);
  EXPECT_FALSE(scenarios[0]->IsStarted());
  EXPECT_FALSE(scenarios[1]->IsStarted());
  EXPECT_FALSE(tutorialSlot->IsTutorialCompleted);
  EXPECT_EQ(tutorialSlot->TutorialStep, 1);
  // An assertion that stops the test, because the next line indexes the first error.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("No tutorial scenario with id 1"), std::string::npos) << log.Errors()[0];
}

TEST_F(TutorialControllerTest, AnyMergeIsRecordedOnce) {
  auto& drag = Make("Merge Ground").AddComponent<Game::Merge::ViewController::MergeDragViewController>();
  TutorialController& controller = Build({0, 1, 2, 3, 4});
  controller.SetMergeDragViewController(&drag);
  controller.Init();
  EXPECT_FALSE(tutorialSlot->IsMerged());
  // The merge comes while scenario 0 is current, so recording it does not depend on the step
  // reached.
  drag.OnMergedEvent().Invoke();
  EXPECT_TRUE(tutorialSlot->IsMerged());
  // The controller stopped listening: a later merge marks nothing dirty.
  CleanSlot();
  drag.OnMergedEvent().Invoke();
  EXPECT_EQ(tutorialSlot->DirtyBits(), 0);
}

}  // namespace TutorialControllerTests
