#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Game/Economy/UI/ResourceUI.h"
#include "Game/Tycoon/Controller/WorkProcess.h"
#include "Game/Tycoon/Controller/WorkProcessController.h"
#include "Game/Tycoon/TycoonLocation.h"
#include "Game/Tycoon/UI/WorkerUI.h"
#include "Game/Tycoon/View/WorkerView.h"
#include "Support/AllocationCounter.h"

namespace BuildingWorkersTests {

using Game::Tycoon::Controller::BuildingController;
using Game::Tycoon::Controller::WorkProcess;
using Game::Tycoon::Controller::WorkProcessController;
using Game::Tycoon::View::WorkerView;

class BuildingWorkers : public TycoonTesting::TycoonLocation {
 protected:
  int SavedOn(const std::string& id) const { return tycoonSlot->Workers.GetWorkersCountOnBuilding(id); }
  WorkProcess* ProcessOf(const std::string& id, int figure) {
    WorkProcess* process = nullptr;
    Building(id).GetWorkProcessController()->TryGetWorkProcess(figure, process);
    return process;
  }
};

TEST_F(BuildingWorkers, SavedWorkersReturnToWorkAndSetTheSpeed) {
  SaveBuilding("Farm", 1, 0);
  SaveWorkers(3, {"Farm", "Farm"});
  ASSERT_NO_FATAL_FAILURE(Start());
  BuildingController& farm = Building("Farm");
  // Amount 10 every 5 s by two workers.
  EXPECT_FLOAT_EQ(farm.CurrentSpeed(), 240);
  EXPECT_EQ(Panel("Farm").SpeedLabel()->GetText(), "+240/min");
  EXPECT_EQ(Panel("Farm").WorkersLabel()->GetText(), "2/3");
  // The saved data is left alone; the first two figures walk to the farm's places.
  EXPECT_EQ(SavedOn("Farm"), 2);
  ASSERT_NE(Figure(3), nullptr);
  EXPECT_EQ(Figure(1)->BuildingId(), "Farm");
  EXPECT_EQ(Figure(2)->BuildingId(), "Farm");
  EXPECT_EQ(Figure(3)->BuildingId(), "");
  EXPECT_TRUE(RunUntil([this] { return ProcessOf("Farm", 1) != nullptr && ProcessOf("Farm", 2) != nullptr; }, 10));
  EXPECT_FLOAT_EQ(ProcessOf("Farm", 1)->CurrentProcessDuration(), 5);
}

// More saved workers than idle places: the figures there are go to work, the missing one is
// reported, and the building runs with the others.
TEST_F(BuildingWorkers, SavedWorkersBeyondTheIdlePlacesAreReportedAndTheRestWork) {
  SaveBuilding("Farm", 1, 0);
  SaveWorkers(3, {"Farm", "Farm", "Farm"});
  ASSERT_NO_FATAL_FAILURE(Start(2));
  EXPECT_THAT(log->Errors(), testing::Contains("TrySetWorkerOnBuilding is failed"));
  EXPECT_EQ(Figure(1)->BuildingId(), "Farm");
  EXPECT_EQ(Figure(2)->BuildingId(), "Farm");
  EXPECT_TRUE(RunUntil([this] { return resources->GetResource("coin") >= 20; }, 20));
  // The farm's third place stays free for a figure that comes later.
  EXPECT_TRUE(Building("Farm").GetBuildingView()->HasFreePoints());
}

TEST_F(BuildingWorkers, PlusAndMinusMoveOneWorkerAndReportTheCount) {
  SaveBuilding("Farm", 1, 0);
  SaveWorkers(2);
  ASSERT_NO_FATAL_FAILURE(Start());
  std::vector<int> counts;
  Building("Farm").OnWorkersCountChangedEvent().Add([&counts](int count) { counts.push_back(count); });

  Panel("Farm").OnWorkerPlusClick();
  EXPECT_EQ(SavedOn("Farm"), 1);
  EXPECT_EQ(Figure(1)->BuildingId(), "Farm");
  EXPECT_EQ(Panel("Farm").WorkersLabel()->GetText(), "1/3");
  EXPECT_EQ(Panel("Farm").SpeedLabel()->GetText(), "+120/min");
  Panel("Farm").OnWorkerPlusClick();
  EXPECT_EQ(SavedOn("Farm"), 2);
  // No idle figure is left: a third plus changes nothing.
  Panel("Farm").OnWorkerPlusClick();
  EXPECT_EQ(SavedOn("Farm"), 2);

  Panel("Farm").OnWorkerMinusClick();
  EXPECT_EQ(SavedOn("Farm"), 1);
  EXPECT_EQ(Figure(1)->BuildingId(), "");
  EXPECT_EQ(Panel("Farm").WorkersLabel()->GetText(), "1/3");
  EXPECT_THAT(counts, testing::ElementsAre(1, 2, 1));
}

TEST_F(BuildingWorkers, PlusDoesNothingAtTheBuildingsMaximum) {
  SaveBuilding("Farm", 1, 0);
  SaveWorkers(4, {"Farm", "Farm", "Farm"});
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_EQ(Building("Farm").CurrentWorkersCount(), 3);
  ASSERT_TRUE(workers->HasFreeWorker());
  int raised = 0;
  Building("Farm").OnWorkersCountChangedEvent().Add([&raised](int) { ++raised; });
  Panel("Farm").OnWorkerPlusClick();
  EXPECT_EQ(SavedOn("Farm"), 3);
  EXPECT_EQ(Figure(4)->BuildingId(), "");
  EXPECT_EQ(raised, 0);
}

TEST_F(BuildingWorkers, MinusDoesNothingWithoutAFreeIdlePlace) {
  SaveBuilding("Farm", 1, 0);
  SaveWorkers(2, {"Farm"});
  // Two idle places: figure 1 leaves its place for the farm, a third worker bought takes it.
  ASSERT_NO_FATAL_FAILURE(Start(2));
  ASSERT_TRUE(resources->TryAddResource("coin", 10000));
  ASSERT_TRUE(resources->TryAddResource("wood", 10000));
  workers->OnBuyClick();
  ASSERT_NE(Figure(3), nullptr);
  ASSERT_FALSE(workers->HasFreePointsForWorker());
  int raised = 0;
  Building("Farm").OnWorkersCountChangedEvent().Add([&raised](int) { ++raised; });
  Panel("Farm").OnWorkerMinusClick();
  EXPECT_EQ(SavedOn("Farm"), 1);
  EXPECT_EQ(Figure(1)->BuildingId(), "Farm");
  EXPECT_EQ(Building("Farm").CurrentWorkersCount(), 1);
  EXPECT_EQ(raised, 0);
}

// Two figures at one building: each bubble follows its own figure's circle.
TEST_F(BuildingWorkers, EachBubbleShowsItsOwnFiguresProgress) {
  SaveBuilding("Farm", 1, 0);
  SaveWorkers(2, {"Farm", "Farm"});
  ASSERT_NO_FATAL_FAILURE(Start());
  BuildingController& farm = Building("Farm");
  ASSERT_TRUE(RunUntil([&farm] { return farm.WorkerUIList().size() == 2; }, 10));
  Run(1);
  std::map<int, float> shown;
  for (const auto& entry : farm.WorkerUIList()) {
    ASSERT_NE(entry.Get(), nullptr);
    shown[entry->Index()] = entry->Process()->FillAmount();
  }
  ASSERT_EQ(shown.size(), 2u);
  for (int figure : {1, 2}) {
    ASSERT_NE(ProcessOf("Farm", figure), nullptr) << figure;
    EXPECT_FLOAT_EQ(shown[figure], ProcessOf("Farm", figure)->Progress()) << figure;
  }
  // The second figure's place is further away: it started later.
  EXPECT_GT(shown[1], shown[2] + 0.05f);
  EXPECT_EQ(farm.WorkerUIList()[0]->GetWorldAnchor()->Anchor(), &Figure(1)->GetTransform());
}

// The level rises while a figure works: its circle keeps the time it started with, the next
// delivery brings the new level's amount, and a figure assigned afterwards works at the new time.
TEST_F(BuildingWorkers, ALevelChangeKeepsTheRunningTimeAndDeliversTheNewAmount) {
  SaveBuilding("Farm", 1, 0);
  SaveWorkers(2, {"Farm"});
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(RunUntil([this] { return ProcessOf("Farm", 1) != nullptr; }, 10));
  ASSERT_TRUE(resources->TryAddResource("coin", 10));
  Panel("Farm").OnButtonClick();
  ASSERT_EQ(Building("Farm").CurrentLevel(), 1);
  EXPECT_FLOAT_EQ(ProcessOf("Farm", 1)->CurrentProcessDuration(), 5);

  std::vector<double> deliveries;
  const Engine::ListenerId listener = resources->OnResourceChanged().Add([&deliveries, this](const std::string& id, double) {
    if (id == "coin") deliveries.push_back(resources->GetResource("coin"));
  });
  ASSERT_TRUE(RunUntil([&deliveries] { return !deliveries.empty(); }, 15));
  resources->OnResourceChanged().Remove(listener);
  // Level 1 delivers 11 (level 0 would have delivered 10).
  EXPECT_EQ(deliveries.front(), 11);
  ASSERT_TRUE(RunUntil([this] { return ProcessOf("Farm", 1)->IsCircleRunning(); }, 10));
  EXPECT_FLOAT_EQ(ProcessOf("Farm", 1)->CurrentProcessDuration(), 5);

  Panel("Farm").OnWorkerPlusClick();
  ASSERT_TRUE(RunUntil([this] { return ProcessOf("Farm", 2) != nullptr; }, 10));
  EXPECT_FLOAT_EQ(ProcessOf("Farm", 2)->CurrentProcessDuration(), 6);
}

// A delivery adds the amount to the stock, updates the panel and flies a label from the figure.
TEST_F(BuildingWorkers, ADeliveryFillsTheStockAndFliesALabel) {
  SaveBuilding("Mill", 1, 0);
  SaveWorkers(1, {"Mill"});
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(RunUntil([this] { return resources->GetResource("wood") > 0; }, 20));
  EXPECT_EQ(resources->GetResource("wood"), 3);
  EXPECT_EQ(Panel("Mill").AmountLabel()->GetText(), "3");
  const Game::Economy::UI::ResourceUI* label = app.Scenes().FindObjectOfType<Game::Economy::UI::ResourceUI>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Resource(), "wood");
  EXPECT_EQ(label->Amount(), 3);
  EXPECT_TRUE(Building("Mill").WorkerUIList().empty()) << "the bubble goes when the circle is done";
}

// A finished circle's bubble is hidden, not destroyed, and the figure's next circle shows the
// same one again, anchored to it and empty.
TEST_F(BuildingWorkers, TheNextCircleShowsTheHiddenBubbleAgain) {
  SaveBuilding("Mill", 1, 0);
  SaveWorkers(1, {"Mill"});
  ASSERT_NO_FATAL_FAILURE(Start());
  BuildingController& mill = Building("Mill");
  ASSERT_TRUE(RunUntil([&mill] { return !mill.WorkerUIList().empty(); }, 10));
  Engine::Ref<Game::Tycoon::UI::WorkerUI> bubble = mill.WorkerUIList().front();
  ASSERT_TRUE(RunUntil([&mill] { return mill.WorkerUIList().empty(); }, 20));
  ASSERT_TRUE(bubble.IsAlive());
  EXPECT_FALSE(bubble->GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(app.Scenes().FindObjectsOfType<Game::Tycoon::UI::WorkerUI>(false).empty());

  ASSERT_TRUE(RunUntil([&mill] { return !mill.WorkerUIList().empty(); }, 20));
  ASSERT_EQ(mill.WorkerUIList().size(), 1u);
  EXPECT_EQ(mill.WorkerUIList().front().Get(), bubble.Get());
  EXPECT_TRUE(bubble->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(bubble->Index(), Figure(1)->Index());
  EXPECT_EQ(bubble->GetWorldAnchor()->Anchor(), &Figure(1)->GetTransform());
  EXPECT_LT(bubble->Process()->FillAmount(), 0.1f) << "the new circle starts empty";
  EXPECT_EQ(app.Scenes().FindObjectsOfType<Game::Tycoon::UI::WorkerUI>(true).size(), 1u);
}

// Destroying a building mid-circle leaves no listener behind: the figure walks on, the
// work process keeps raising, and nothing reaches the destroyed building.
TEST_F(BuildingWorkers, ADestroyedBuildingLeavesNoListenerBehind) {
  SaveBuilding("Mill", 1, 0);
  SaveWorkers(1, {"Mill"});
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(RunUntil([this] { return ProcessOf("Mill", 1) != nullptr; }, 10));
  ASSERT_TRUE(RunUntil([this] { return !Building("Mill").WorkerUIList().empty(); }, 10));
  WorkerView* figure = Figure(1);
  Engine::Ref<Game::Tycoon::UI::BuildingUI> panel(&Panel("Mill"));
  Engine::Ref<Game::Tycoon::UI::WorkerUI> bubble = Building("Mill").WorkerUIList().front();
  Engine::Object::Destroy(&Building("Mill"));
  Run(15);
  EXPECT_EQ(resources->GetResource("wood"), 0);
  EXPECT_EQ(figure->OnDestinationReachedEvent.Count(), 0);
  EXPECT_FALSE(panel.IsAlive());
  EXPECT_FALSE(bubble.IsAlive());
}

// Three figures working at a building: a second of their circles (bubbles filling, no
// delivery) allocates no more than a second of the same scene with the figures idle.
TEST_F(BuildingWorkers, WorkingFiguresAndTheirBubblesAllocateNothingPerFrame) {
  // Rank 2, level 7: circles of 12 s, so no delivery falls into the measured second.
  SaveBuilding("Farm", 2, 7);
  SaveWorkers(3);
  ASSERT_NO_FATAL_FAILURE(Start());
  // The save pass of the second writes on a worker and is taken in a frame or two later: each
  // window takes in the pass before it outside and its own inside, so the windows compare.
  const auto allocationsOverASecond = [this] {
    storage->FinishSaving();
    Support::AllocationScope scope;
    Run(1);
    storage->FinishSaving();
    return scope.Count();
  };
  Run(2);
  const std::uint64_t idle = allocationsOverASecond();
  for (int i = 0; i < 3; ++i) Panel("Farm").OnWorkerPlusClick();
  ASSERT_EQ(SavedOn("Farm"), 3);
  ASSERT_TRUE(RunUntil([this] { return Building("Farm").WorkerUIList().size() == 3; }, 15));
  Run(1);
  EXPECT_EQ(allocationsOverASecond(), idle);
  EXPECT_EQ(Building("Farm").WorkerUIList().size(), 3u);
  EXPECT_EQ(resources->GetResource("coin"), 0) << "a delivery fell into the measured second";
}

}  // namespace BuildingWorkersTests
