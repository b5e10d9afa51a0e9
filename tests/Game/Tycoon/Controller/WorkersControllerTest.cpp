/*
 * Runs the workers controller in a booted location and compares three records of the same workers:
 * the saved data, the figures in the scene and the busy flags of the places. A test makes the idle
 * area and saves workers first, then calls StartTycoon, which starts the controller on that state,
 * and adds buildings afterwards. Walking takes simulated frames, so arrivals are checked after
 * RunUntil has stepped the application. Refused operations mostly show up as logged errors, which
 * is why several tests clear the log before the call they examine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Game/Economy/Controller/ResourcesController.h"
#include "Game/Tycoon/Controller/WorkersScene.h"

namespace WorkersControllerTests {

using WorkersTesting::FixtureBuilding;
using WorkersTesting::WorkersScene;
using WorkersTesting::WorkerPlaceView;
using WorkersTesting::WorkerView;

class Workers : public WorkersScene {};

// A quaternion and its negative describe the same rotation, hence the absolute value. For unit
// quaternions the dot product is the cosine of half the angle between them, so this limit accepts
// a difference of about 1.6 degrees.
bool SameWay(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-4f; }

TEST_F(Workers, NineSavedWorkersStandInTheIdleAreaAndTheNextPriceIsZero) {
  MakeWorkers(9);
  SaveWorkers(9);
  StartTycoon();
  EXPECT_EQ(workers->WorkersCount(), 9);
  EXPECT_TRUE(workers->IsWorkersUpgradeMax());
  EXPECT_EQ(workers->WorkerCoinsNextPrice(), 0.0f);
  EXPECT_EQ(workers->CurrentPrice(), nullptr) << "no price was read at the maximum";
  ASSERT_EQ(workers->CurrentWorkerViews().size(), 9u);
  // Worker indices start at 1 and place indices at 0, so worker 1 stands on place 0 and worker 9
  // on place 8.
  for (int index = 1; index <= 9; ++index) {
    WorkerView* figure = Figure(index);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->Index(), index);
    EXPECT_TRUE(figure->BuildingId().empty());
    // Each on its own idle place, facing its way.
    const auto* place = idleArea->Points()[static_cast<std::size_t>(index - 1)].Get();
    EXPECT_EQ(place->Index(), index - 1);
    EXPECT_EQ(figure->CurrentPointView(), place);
    EXPECT_LT(glm::distance(figure->GetTransform().Position(), place->GetPosition()), 1e-4f);
    EXPECT_TRUE(SameWay(figure->GetTransform().Rotation(), place->GetRotation()));
  }
  // Nine figures fill the nine idle places, yet the workers still count as free because none has a
  // building.
  EXPECT_FALSE(workers->HasFreePointsForWorker());
  EXPECT_TRUE(workers->HasFreeWorker());
  EXPECT_TRUE(log->Errors().empty()) << testing::PrintToString(log->Errors());
}

TEST_F(Workers, AWorkerPricedInCoinAndWoodShowsTheCoinsAndTakesBoth) {
  MakeWorkers(9);
  StartTycoon();
  // A fresh location has no workers: reading the count says so.
  EXPECT_EQ(Errors("HasWorkers(): You has no workers!"), 1);
  EXPECT_EQ(workers->WorkersCount(), 0);
  std::vector<int> counts;
  auto listener = Engine::Subscribe(workers->OnWorkersCountChangedEvent, [&counts](int count) { counts.push_back(count); });
  // The first worker costs 50 coins and 5 wood, so 60 and 7 leave 10 and 2 after the purchase.
  ASSERT_TRUE(resources->TryAddResource("coin", 60));
  ASSERT_TRUE(resources->TryAddResource("wood", 7));

  // This price carries the coin part alone, while CurrentPrice holds both entries.
  EXPECT_EQ(workers->WorkerCoinsNextPrice(), 50.0f);
  ASSERT_NE(workers->CurrentPrice(), nullptr);
  EXPECT_EQ(workers->CurrentPrice()->size(), 2u);
  EXPECT_TRUE(workers->HasEnoughResourcesForUpgrade());
  workers->OnBuyClick();

  EXPECT_EQ(resources->GetResource("coin"), 10.0);
  EXPECT_EQ(resources->GetResource("wood"), 2.0);
  // Raised once, with the new count as its argument.
  EXPECT_EQ(counts, std::vector<int>{1});
  EXPECT_EQ(workers->WorkersCount(), 1);
  ASSERT_EQ(tycoon->Workers.Workers.Count(), 1);
  EXPECT_EQ(tycoon->Workers.Workers.Get()->operator[](0)->Index, 1);
  EXPECT_TRUE(tycoon->Workers.Workers.Get()->operator[](0)->BuildingId.empty());
  EXPECT_TRUE(tycoon->DirtyBits() != 0);
  ASSERT_NE(Figure(1), nullptr);
  EXPECT_EQ(Figure(1)->CurrentPointView(), idleArea->Points()[0].Get());
  EXPECT_EQ(idleArea->BusyCount(), 1);
  // The second worker costs 20 coins; 10 do not buy it.
  EXPECT_EQ(workers->WorkerCoinsNextPrice(), 20.0f);
  EXPECT_FALSE(workers->HasEnoughResourcesForUpgrade());
}

// One reason for a purchase to be turned down. Errors is the exact list of messages the click
// logs, in order, so an empty list means a silent refusal.
struct RefusedPurchase {
  const char* Name;
  int IdlePlaces;
  int Saved;
  const char* Prices;  // null: the default table
  std::vector<std::string> Errors;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case name
// instead of the raw bytes of the struct.
void PrintTo(const RefusedPurchase& refused, std::ostream* out) { *out << refused.Name; }

// With one worker saved the next is worker 2, which has no row in this table.
constexpr const char* OnlyTheFirstWorker = "Location\tWorkerIndex\tPrice\n1\t1\tcoin=1\n";

// Each case leaves a single obstacle, given 1000 coins and 4 wood. The first worker needs 5 wood.
// With two places and two saved workers, the third is affordable at 30 coins but has nowhere to
// stand. The last case has 12 places and the default table prices a tenth worker at 100 coins, so
// it is the limit of nine that refuses.
const RefusedPurchase RefusedPurchases[] = {
    {"NotEnoughWood", 9, 0, nullptr, {"not enough resources or workers count is MAX"}},
    {"IdleAreaFull", 2, 2, nullptr, {}},
    {"NoPriceForTheNextWorker",
     9,
     1,
     OnlyTheFirstWorker,
     {"LocationWorkersInfo: You has no WorkerInfo data", "Worker Price is NOT correct ",
      "not enough resources or workers count is MAX"}},
    {"NineWorkersAlready", 12, 9, nullptr, {"not enough resources or workers count is MAX"}},
};

class RefusedPurchaseTest : public WorkersScene, public testing::WithParamInterface<RefusedPurchase> {};

// A refused purchase spends nothing, saves nothing, makes no figure and raises nothing.
TEST_P(RefusedPurchaseTest, ChangesNothing) {
  const RefusedPurchase& refused = GetParam();
  // SetUp has already loaded the default prices; a case with its own table replaces them before
  // the controller starts.
  if (refused.Prices != nullptr) SetPrices(refused.Prices);
  MakeWorkers(refused.IdlePlaces);
  SaveWorkers(refused.Saved);
  StartTycoon();
  ASSERT_TRUE(resources->TryAddResource("coin", 1000));
  ASSERT_TRUE(resources->TryAddResource("wood", 4));
  const std::size_t figures = workers->CurrentWorkerViews().size();
  int raised = 0;
  auto listener = Engine::Subscribe(workers->OnWorkersCountChangedEvent, [&raised](int) { ++raised; });
  // Starting with no saved workers logs an error of its own, so the log is emptied to leave just
  // what the click writes.
  log->messages.clear();

  workers->OnBuyClick();
  EXPECT_EQ(log->Errors(), refused.Errors);
  EXPECT_EQ(resources->GetResource("coin"), 1000.0);
  EXPECT_EQ(resources->GetResource("wood"), 4.0);
  EXPECT_EQ(tycoon->Workers.Workers.Count(), refused.Saved);
  EXPECT_EQ(workers->CurrentWorkerViews().size(), figures);
  EXPECT_EQ(raised, 0);
}

// The returned text becomes part of the test's name, so each Name must be unique and made of
// characters GoogleTest accepts there, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(Workers, RefusedPurchaseTest, testing::ValuesIn(RefusedPurchases),
                         [](const testing::TestParamInfo<RefusedPurchase>& param) { return std::string(param.param.Name); });

TEST_F(Workers, AnAssignedFigureWalksToItsPlaceAndARemovedOneWalksBackToAFreeIdlePlace) {
  MakeWorkers(3);
  SaveWorkers(2);
  StartTycoon();
  FixtureBuilding& sawmill = MakeBuilding("sawmill", 0);
  sawmill.CycleTime = 100;  // stays at work for the whole test
  WorkerView* figure = sawmill.Assign();
  ASSERT_EQ(figure, Figure(1));
  EXPECT_EQ(figure->BuildingId(), "sawmill");
  EXPECT_EQ(workers->GetWorkersCountOnBuilding("sawmill"), 1);
  EXPECT_EQ(tycoon->Workers.Workers.Get()->operator[](0)->BuildingId, "sawmill");
  // Readiness comes with the assignment and not with the arrival: the figure has not taken a step
  // yet.
  EXPECT_TRUE(figure->IsReadyToWork());
  EXPECT_FALSE(figure->IsUnloading());
  EXPECT_EQ(figure->UnloadPointView(), sawmill.Places->UnloadPoint());
  // The idle place the figure left is free again.
  EXPECT_FALSE(idleArea->Points()[0]->IsBusy());
  EXPECT_TRUE(idleArea->Points()[1]->IsBusy());

  WorkerPlaceView* workPlace = figure->CurrentPointView();
  ASSERT_TRUE(RunUntil([&] { return figure->HasReached(); }, 10));
  // A walk ends within ReachDistance of the place and not exactly on it, so the tight tolerance
  // used for figures placed at start-up would not fit here.
  EXPECT_LT(glm::distance(figure->GetTransform().Position(), workPlace->GetPosition()), WorkerView::ReachDistance);
  EXPECT_TRUE(SameWay(figure->GetTransform().Rotation(), workPlace->GetRotation()));
  // The building's arrival handler starts the circle, and does so just for a figure that is ready
  // to work and not unloading.
  EXPECT_EQ(sawmill.Starts, std::vector<int>{1});
  const std::vector<std::string> infos = log->Texts(Engine::LogType::Log);
  EXPECT_NE(std::find(infos.begin(), infos.end(), "Has Reached!"), infos.end());

  WorkerView* removed = sawmill.Remove();
  ASSERT_EQ(removed, figure);
  EXPECT_TRUE(figure->BuildingId().empty());
  EXPECT_FALSE(figure->IsReadyToWork());
  EXPECT_EQ(figure->CurrentPointView(), idleArea->Points()[0].Get());
  EXPECT_EQ(workers->GetWorkersCountOnBuilding("sawmill"), 0);
  EXPECT_TRUE(tycoon->Workers.Workers.Get()->operator[](0)->BuildingId.empty());
  // Remove has taken the building's arrival handler off the figure, so the turn checked below does
  // not come from FixtureBuilding.
  ASSERT_TRUE(RunUntil([&] { return figure->HasReached(); }, 10));
  // Turned to the idle place's way on arrival.
  EXPECT_TRUE(SameWay(figure->GetTransform().Rotation(), idleArea->Points()[0]->GetRotation()));
  // The circle of 100 seconds was far from done; it is gone because Remove stopped it.
  EXPECT_TRUE(sawmill.Processes->WorkProcessList().empty());
  EXPECT_TRUE(log->Errors().empty()) << testing::PrintToString(log->Errors());
}

// Figures that come back from two buildings in the other order stand on swapped places; the
// next assignment frees the place of the figure that leaves, so a new figure never lands on an
// idle one.
TEST_F(Workers, IdleFiguresAndBusyIdlePlacesStayPaired) {
  MakeWorkers(3);
  SaveWorkers(2);
  StartTycoon();
  FixtureBuilding& sawmill = MakeBuilding("sawmill", 0);
  FixtureBuilding& mine = MakeBuilding("mine", 6);
  sawmill.CycleTime = mine.CycleTime = 100;
  WorkerView* first = sawmill.Assign();
  WorkerView* second = mine.Assign();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(RunUntil([&] { return first->HasReached() && second->HasReached(); }, 10));
  // Figure 2 left idle place 1 but comes back first, so it gets place 0, the first free one.
  // Figure 1 then gets place 1.
  ASSERT_EQ(mine.Remove(), second);
  ASSERT_TRUE(RunUntil([&] { return second->HasReached(); }, 10));
  ASSERT_EQ(sawmill.Remove(), first);
  ASSERT_TRUE(RunUntil([&] { return first->HasReached(); }, 10));
  EXPECT_EQ(second->CurrentPointView(), idleArea->Points()[0].Get());
  EXPECT_EQ(first->CurrentPointView(), idleArea->Points()[1].Get());

  // Figure 1 is chosen again and now stands on place 1, so that is the place to free. Freeing the
  // first busy place instead would open place 0 while figure 2 still stands on it.
  ASSERT_EQ(sawmill.Assign(), first);
  EXPECT_FALSE(idleArea->Points()[1]->IsBusy());
  EXPECT_TRUE(idleArea->Points()[0]->IsBusy());
  // Two workers are saved, so the next is the third at 30 coins, which 20 and then 10 meet
  // exactly.
  ASSERT_TRUE(resources->TryAddResource("coin", 20));
  EXPECT_EQ(workers->WorkerCoinsNextPrice(), 30.0f);
  ASSERT_TRUE(resources->TryAddResource("coin", 10));
  workers->OnBuyClick();
  ASSERT_NE(Figure(3), nullptr);
  EXPECT_EQ(Figure(3)->CurrentPointView(), idleArea->Points()[1].Get());
  // Idle places are 1.5 apart, so a distance above 1 shows that the two figures do not share one.
  EXPECT_GT(glm::distance(Figure(3)->GetTransform().Position(), second->GetTransform().Position()), 1.0f);
}

TEST_F(Workers, AssignmentsAndRemovalsThatCannotBeDoneLogAndChangeNothing) {
  MakeWorkers(2);
  SaveWorkers(1);
  StartTycoon();
  FixtureBuilding& sawmill = MakeBuilding("sawmill", 0);
  log->messages.clear();
  WorkerView* figure = nullptr;

  // Nobody works at the sawmill yet.
  EXPECT_FALSE(workers->TryRemoveWorkerOnBuilding("sawmill", figure));
  EXPECT_EQ(figure, nullptr);
  EXPECT_EQ(Errors("TryRemoveWorkerOnBuilding is failed"), 1);

  // No place to send the figure to.
  EXPECT_FALSE(workers->TrySetWorkerOnBuilding("sawmill", nullptr, nullptr, true, figure));
  EXPECT_EQ(Errors("TrySetWorkerOnBuilding is failed"), 1);

  // Succeeds only if the failed call above left the worker unassigned.
  ASSERT_NE(sawmill.Assign(), nullptr);
  // The only figure is at work: a second assignment finds no idle figure and keeps the data.
  EXPECT_EQ(sawmill.Assign(), nullptr);
  EXPECT_EQ(Errors("TrySetWorkerOnBuilding is failed"), 2);
  EXPECT_EQ(workers->GetWorkersCountOnBuilding("sawmill"), 1);
  EXPECT_FALSE(workers->HasFreeWorker());

  // Restoring saved assignments (useData false) needs an idle figure too.
  WorkerPlaceView* place = sawmill.Places->Points()[2].Get();
  EXPECT_FALSE(workers->TrySetWorkerOnBuilding("sawmill", place, nullptr, false, figure));
  EXPECT_EQ(Errors("TrySetWorkerOnBuilding is failed"), 3);
}

// Three idle places for five saved workers: two get no figure, and their assignment fails,
// while the three figures keep delivering.
TEST_F(Workers, SavedWorkersBeyondTheIdlePlacesGetNoFigure) {
  MakeWorkers(3);
  SaveWorkers(5);
  StartTycoon();
  EXPECT_EQ(workers->CurrentWorkerViews().size(), 3u);
  EXPECT_EQ(workers->WorkersCount(), 5);
  ASSERT_EQ(log->Warnings().size(), 1u);
  EXPECT_EQ(log->Warnings()[0], "WorkersController: 2 saved workers have no place in the idle area and get no figure");

  // Five work places for three figures, so the fourth assignment fails for want of a figure and
  // not of a place.
  FixtureBuilding& sawmill = MakeBuilding("sawmill", 0, 5);
  for (int i = 0; i < 3; ++i) ASSERT_NE(sawmill.Assign(), nullptr);
  EXPECT_EQ(sawmill.Assign(), nullptr);
  EXPECT_EQ(Errors("TrySetWorkerOnBuilding is failed"), 1);
  EXPECT_EQ(workers->GetWorkersCountOnBuilding("sawmill"), 3);
  // The saved data still lists workers 4 and 5 without a building, although neither has a figure
  // to send.
  EXPECT_TRUE(tycoon->Workers.HasFreeWorker());

  // Each delivery adds the building's Amount of 3, so three of them give 9 wood, whichever figures
  // brought them.
  ASSERT_TRUE(RunUntil([&] { return sawmill.Deliveries.size() >= 3; }, 20));
  EXPECT_EQ(resources->GetResource("wood"), 9.0);
}

TEST_F(Workers, ADestinationOffTheFloorIsRefused) {
  MakeWorkers(1);
  SaveWorkers(1);
  StartTycoon();
  WorkerView* figure = Figure(1);
  ASSERT_NE(figure, nullptr);
  const glm::vec3 before = figure->GetTransform().Position();
  log->messages.clear();
  // The fixture's floor reaches 200 units from its centre, so 1000 lies far outside it.
  figure->GoToPosition({1000, 0, 1000}, true, false);
  EXPECT_EQ(Errors("Destination is not correct!"), 1);
  // Frames are stepped so that a figure which had been given a path would have moved. A refused
  // destination does not count as reached either.
  Run(1);
  EXPECT_FALSE(figure->HasReached());
  EXPECT_LT(glm::distance(figure->GetTransform().Position(), before), 1e-4f);
}

}  // namespace WorkersControllerTests
