#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "Engine/Animation/Animator.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Game/Tycoon/Controller/WorkersScene.h"
#include "Support/AllocationCounter.h"

namespace WorkProcessTests {

using WorkersTesting::FixtureBuilding;
using WorkersTesting::WorkersScene;
using WorkersTesting::WorkerView;
using WorkersTesting::WorkProcess;

class WorkCircle : public WorkersScene {
 protected:
  // One saved worker assigned to a sawmill (wood, 3 per delivery, 1 s circles), stepped until
  // the figure has started working.
  WorkerView& StartWorking() {
    MakeWorkers(3);
    SaveWorkers(1);
    StartTycoon();
    sawmill = &MakeBuilding("sawmill", 0);
    WorkerView* figure = sawmill->Assign();
    EXPECT_NE(figure, nullptr);
    EXPECT_TRUE(RunUntil([this] { return !sawmill->Starts.empty(); }, 10));
    return *figure;
  }
  bool AnimatorBool(WorkerView& figure, const char* name) const { return figure.GetAnimator()->GetBool(name); }
  WorkProcess* ProcessOf(const WorkerView& figure) const {
    WorkProcess* process = nullptr;
    sawmill->Processes->TryGetWorkProcess(figure.Index(), process);
    return process;
  }
  // Seconds stepped until done() holds.
  float TimeUntil(const std::function<bool()>& done, float limit) {
    float elapsed = 0;
    while (!done() && elapsed < limit) {
      app.Step(Frame);
      elapsed += Frame;
    }
    return elapsed;
  }

  FixtureBuilding* sawmill = nullptr;
};

TEST_F(WorkCircle, AFigureWorksCarriesDeliversAndComesBack) {
  WorkerView& figure = StartWorking();
  WorkProcess* process = ProcessOf(figure);
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(process->Id(), 1);
  EXPECT_EQ(process->CurrentProcessDuration(), 1.0f);
  EXPECT_TRUE(AnimatorBool(figure, WorkProcess::IsWorkingParameter));
  EXPECT_FALSE(AnimatorBool(figure, WorkProcess::IsUnloadingParameter));
  WorkersTesting::WorkerUI* bubble = sawmill->Bubble(1);
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->Index(), 1);
  EXPECT_EQ(bubble->Icon()->Sprite(), "wood");
  EXPECT_EQ(bubble->GetWorldAnchor()->Anchor(), &figure.GetTransform());

  Run(0.5f);
  EXPECT_NEAR(sawmill->LastProgress[1], 0.5f, 0.02f);
  EXPECT_NEAR(bubble->Process()->FillAmount(), 0.5f, 0.02f);
  EXPECT_TRUE(sawmill->Dones.empty());

  ASSERT_TRUE(RunUntil([this] { return !sawmill->Dones.empty(); }, 1));
  EXPECT_EQ(sawmill->Bubble(1), nullptr) << "the bubble goes when the circle is done";
  EXPECT_TRUE(figure.IsUnloading());
  EXPECT_TRUE(AnimatorBool(figure, WorkProcess::IsUnloadingParameter));
  EXPECT_FALSE(AnimatorBool(figure, WorkProcess::IsWorkingParameter));
  ASSERT_NE(figure.CarriedLoad(), nullptr);
  EXPECT_TRUE(figure.CarriedLoad()->ActiveSelf());
  EXPECT_EQ(resources->GetResource("wood"), 0.0) << "nothing is delivered before the unload point";

  ASSERT_TRUE(RunUntil([this] { return !sawmill->Deliveries.empty(); }, 5));
  EXPECT_EQ(resources->GetResource("wood"), 3.0);
  EXPECT_LT(glm::distance(figure.GetTransform().Position(), sawmill->Places->UnloadPoint()->GetPosition()),
            WorkerView::ReachDistance);
  EXPECT_FALSE(AnimatorBool(figure, WorkProcess::IsUnloadingParameter));
  EXPECT_FALSE(figure.IsUnloading());
  EXPECT_FALSE(figure.CarriedLoad()->ActiveSelf());
  EXPECT_TRUE(figure.IsReadyToWork());

  // Back at the work place the same process starts its next circle.
  ASSERT_TRUE(RunUntil([this] { return sawmill->Starts.size() == 2; }, 5));
  EXPECT_EQ(ProcessOf(figure), process);
  EXPECT_EQ(sawmill->Processes->WorkProcessList().size(), 1u);
  EXPECT_TRUE(AnimatorBool(figure, WorkProcess::IsWorkingParameter));
  EXPECT_NE(sawmill->Bubble(1), nullptr);
  EXPECT_TRUE(log->Problems().empty()) << testing::PrintToString(log->Problems());
}

struct RemovalCase {
  const char* Name;
  int DoneCircles;  // remove once this many circles are done ...
  int Delivered;    // ... and this many deliveries made
};

void PrintTo(const RemovalCase& removal, std::ostream* out) { *out << removal.Name; }

class RemovedFigure : public WorkCircle, public testing::WithParamInterface<RemovalCase> {};

// Whatever the figure is doing when it is taken off, it walks back to the idle area, its
// process ends, and the trip in progress delivers nothing.
TEST_P(RemovedFigure, DeliversNothingMoreAndGoesIdle) {
  const RemovalCase& removal = GetParam();
  WorkerView& figure = StartWorking();
  ASSERT_TRUE(RunUntil(
      [&] {
        return static_cast<int>(sawmill->Dones.size()) == removal.DoneCircles &&
               static_cast<int>(sawmill->Deliveries.size()) == removal.Delivered;
      },
      10));
  ASSERT_EQ(sawmill->Remove(), &figure);
  ASSERT_TRUE(RunUntil([&] { return figure.HasReached(); }, 10));
  Run(3);

  EXPECT_EQ(static_cast<int>(sawmill->Deliveries.size()), removal.Delivered);
  EXPECT_EQ(resources->GetResource("wood"), 3.0 * removal.Delivered);
  EXPECT_EQ(sawmill->Starts.size(), 1u) << "no circle starts again";
  EXPECT_TRUE(sawmill->Processes->WorkProcessList().empty());
  EXPECT_EQ(sawmill->Bubble(1), nullptr);
  EXPECT_FALSE(AnimatorBool(figure, WorkProcess::IsWorkingParameter));
  EXPECT_FALSE(AnimatorBool(figure, WorkProcess::IsUnloadingParameter));
  EXPECT_FALSE(figure.CarriedLoad()->ActiveSelf());
  EXPECT_EQ(figure.CurrentPointView(), idleArea->Points()[0].Get());
  EXPECT_LT(glm::distance(figure.GetTransform().Position(), idleArea->Points()[0]->GetPosition()),
            WorkerView::ReachDistance);
  EXPECT_TRUE(tycoon->Workers.HasFreeWorker());
}

const RemovalCase Removals[] = {
    {"WhileWorking", 0, 0},
    {"WhileCarrying", 1, 0},
    {"WhileReturning", 1, 1},
};

INSTANTIATE_TEST_SUITE_P(WorkCircle, RemovedFigure, testing::ValuesIn(Removals),
                         [](const testing::TestParamInfo<RemovalCase>& param) { return std::string(param.param.Name); });

TEST_F(WorkCircle, TwoFiguresAtOneBuildingRunTheirOwnCirclesAndBubbles) {
  MakeWorkers(4);
  SaveWorkers(2);
  StartTycoon();
  sawmill = &MakeBuilding("sawmill", 0);
  sawmill->CycleTime = 2;
  WorkerView* first = sawmill->Assign();
  ASSERT_NE(first, nullptr);
  Run(0.5f);
  WorkerView* second = sawmill->Assign();
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(RunUntil([this] { return sawmill->Starts.size() == 2; }, 10));
  EXPECT_EQ(sawmill->Starts, (std::vector<int>{1, 2}));
  Run(0.25f);

  ASSERT_EQ(sawmill->Processes->WorkProcessList().size(), 2u);
  EXPECT_NE(ProcessOf(*first), ProcessOf(*second));
  EXPECT_GT(sawmill->LastProgress[1], sawmill->LastProgress[2] + 0.05f);
  ASSERT_NE(sawmill->Bubble(1), nullptr);
  ASSERT_NE(sawmill->Bubble(2), nullptr);
  EXPECT_FLOAT_EQ(sawmill->Bubble(1)->Process()->FillAmount(), sawmill->LastProgress[1]);
  EXPECT_FLOAT_EQ(sawmill->Bubble(2)->Process()->FillAmount(), sawmill->LastProgress[2]);
  EXPECT_EQ(sawmill->Bubble(2)->GetWorldAnchor()->Anchor(), &second->GetTransform());

  // Taking the first off leaves the second's circle running.
  ASSERT_EQ(sawmill->Remove(), first);
  ASSERT_TRUE(RunUntil([this] { return !sawmill->Deliveries.empty(); }, 10));
  EXPECT_EQ(sawmill->Deliveries, std::vector<int>{2});
  EXPECT_EQ(sawmill->Bubble(1), nullptr);
}

// A level change while a figure works: its circle keeps the time it started with, its next
// delivery brings the new amount, and only a figure that starts afterwards gets the new time.
TEST_F(WorkCircle, TheCircleTimeIsFixedWhenTheFigureStarts) {
  MakeWorkers(3);
  SaveWorkers(2);
  StartTycoon();
  sawmill = &MakeBuilding("sawmill", 0);
  WorkerView* first = sawmill->Assign();
  ASSERT_TRUE(RunUntil([this] { return !sawmill->Starts.empty(); }, 10));
  sawmill->CycleTime = 3;
  sawmill->Amount = 10;
  // Asking again while it works changes nothing.
  sawmill->Processes->StartWork(*first, 3);
  EXPECT_EQ(sawmill->Processes->WorkProcessList().size(), 1u);

  EXPECT_NEAR(TimeUntil([this] { return !sawmill->Dones.empty(); }, 5), 1.0f, 2 * Frame);
  ASSERT_TRUE(RunUntil([this] { return !sawmill->Deliveries.empty(); }, 5));
  EXPECT_EQ(resources->GetResource("wood"), 10.0);
  ASSERT_TRUE(RunUntil([this] { return sawmill->Starts.size() == 2; }, 5));
  EXPECT_NEAR(TimeUntil([this] { return sawmill->Dones.size() == 2; }, 5), 1.0f, 2 * Frame);

  WorkerView* second = sawmill->Assign();
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(RunUntil([&] { return ProcessOf(*second) != nullptr; }, 10));
  EXPECT_EQ(ProcessOf(*second)->CurrentProcessDuration(), 3.0f);
  EXPECT_EQ(ProcessOf(*first)->CurrentProcessDuration(), 1.0f);
}

struct ActionCase {
  const char* Name;
  bool Override;       // the building brings its own work clip "Chop" (0.4 s, action at 0.1 s)
  const char* Clip;    // the clip the figure works with
  float ActionTime;    // when its action event fires
};

void PrintTo(const ActionCase& action, std::ostream* out) { *out << action.Name; }

class WorkAction : public WorkCircle, public testing::WithParamInterface<ActionCase> {};

// The work clip's action event (the figure's own, or the one of the building's work
// animations) plays the work place's own action.
TEST_P(WorkAction, TheWorkClipsActionPlaysThePlacesAction) {
  const ActionCase& action = GetParam();
  MakeWorkers(3);
  SaveWorkers(1);
  StartTycoon();
  sawmill = &MakeBuilding("sawmill", 0);
  sawmill->CycleTime = 100;
  if (action.Override) {
    Engine::AnimationClip chop;
    chop.Name = "Chop";
    chop.Length = 0.4f;
    chop.Loop = true;
    chop.Events.push_back(Engine::AnimationEvent{0.1f, "OnAction", "", 0, 0});
    sawmill->Processes->SetAnimatorOverride(Engine::AnimatorOverride{"Sawmill", {{"Work", chop}}});
  }
  WorkersTesting::WorkerPlaceView* place = sawmill->Places->Points()[0].Get();
  auto& placeAnimator = place->GetGameObject().AddComponent<Engine::Animator>();
  Engine::AnimatorController saw;
  saw.Parameters.push_back(Engine::AnimatorParameter{"Action", Engine::AnimatorParameterType::Trigger});
  saw.States.push_back(Engine::AnimatorState{"Still", "", 1, "", {}});
  placeAnimator.SetController(saw);
  place->SetAnimator(&placeAnimator);

  WorkerView* figure = sawmill->Assign();
  ASSERT_EQ(figure->CurrentPointView(), place);
  ASSERT_TRUE(RunUntil([this] { return !sawmill->Starts.empty(); }, 10));
  Run(action.ActionTime - 0.05f);
  EXPECT_EQ(figure->GetAnimator()->CurrentStateName(), "Work");
  EXPECT_EQ(figure->GetAnimator()->CurrentClipName(), action.Clip);
  EXPECT_FALSE(placeAnimator.GetTrigger("Action"));
  Run(0.1f);
  EXPECT_TRUE(placeAnimator.GetTrigger("Action"));
  EXPECT_TRUE(log->Warnings().empty()) << testing::PrintToString(log->Warnings());
}

const ActionCase Actions[] = {
    {"TheFiguresOwnWorkClip", false, "Work", 0.5f},
    {"TheBuildingsWorkAnimations", true, "Chop", 0.1f},
};

INSTANTIATE_TEST_SUITE_P(WorkCircle, WorkAction, testing::ValuesIn(Actions),
                         [](const testing::TestParamInfo<ActionCase>& param) { return std::string(param.param.Name); });

TEST_F(WorkCircle, TheSpeedParameterFollowsTheWalk) {
  MakeWorkers(3);
  SaveWorkers(1);
  StartTycoon();
  sawmill = &MakeBuilding("sawmill", 0);
  sawmill->CycleTime = 100;
  WorkerView* figure = sawmill->Assign();
  Run(0.75f);
  EXPECT_GT(figure->GetAnimator()->GetFloat(WorkerView::SpeedParameter), 1.5f);
  EXPECT_EQ(figure->GetAnimator()->CurrentStateName(), "Walk");
  // A figure marked for debugging reports its agent's speed every frame.
  figure->SetDebug(true);
  Run(2 * Frame);
  figure->SetDebug(false);
  EXPECT_EQ(log->Errors(), (std::vector<std::string>{"agent.velocity.magnitude = 3", "agent.velocity.magnitude = 3"}));
  ASSERT_TRUE(RunUntil([&] { return figure->HasReached(); }, 10));
  Run(1);
  EXPECT_LT(figure->GetAnimator()->GetFloat(WorkerView::SpeedParameter), 0.05f);
  EXPECT_EQ(figure->GetAnimator()->CurrentStateName(), "Work");
}

// Nine figures at three buildings: a second in which they only walk, or only work, allocates
// no more than a second of the location without them (its saving loop allocates a little once
// a second; the saves of the assignments are written before the measured frames). A pass is
// written on a worker and taken in a frame or two later: each window takes in the pass before
// it outside and its own inside.
TEST_F(WorkCircle, NineWalkingOrWorkingFiguresAllocateNothingPerFrame) {
  const auto allocationsOverASecond = [this] {
    storage->FinishSaving();
    Support::AllocationScope scope;
    Run(1);
    storage->FinishSaving();
    return scope.Count();
  };
  Run(1);
  const std::uint64_t empty = allocationsOverASecond();
  MakeWorkers(9);
  SaveWorkers(9);
  StartTycoon();
  std::vector<FixtureBuilding*> sites;
  for (int i = 0; i < 3; ++i) {
    FixtureBuilding& site = MakeBuilding("site " + std::to_string(i), 5.0f * static_cast<float>(i), 3, 20);
    site.CycleTime = 5;
    sites.push_back(&site);
  }
  for (FixtureBuilding* site : sites) {
    for (int i = 0; i < 3; ++i) ASSERT_NE(site->Assign(), nullptr);
  }
  const auto started = [&sites] {
    std::size_t count = 0;
    for (const FixtureBuilding* site : sites) count += site->Starts.size();
    return count;
  };
  Run(2);
  ASSERT_EQ(started(), 0u) << "the walk must outlast the measured frames";
  EXPECT_EQ(allocationsOverASecond(), empty) << "walking";
  ASSERT_EQ(started(), 0u);
  ASSERT_TRUE(RunUntil([&] { return started() == 9; }, 15));
  Run(1.5f);
  EXPECT_EQ(allocationsOverASecond(), empty) << "working";
  for (const FixtureBuilding* site : sites) EXPECT_TRUE(site->Dones.empty());
}

}  // namespace WorkProcessTests
