/*
 * Links three records of the same workers: the saved data in the tycoon slot, the figures in
 * currentWorkerViews and the busy flags of the idle area. An empty building id marks a figure as
 * idle, and an idle figure is expected to hold one busy idle place. Buying adds to all three,
 * while assigning and removing move a figure between the idle area and a building and keep the
 * flags in step. PreInit has to run before the rest, because it fetches the slots and makes the
 * figures.
 */
#include "Game/Tycoon/Controller/WorkersController.h"

#include <string_view>

#include "Engine/Log/Logger.h"
#include "Engine/Object/GameObject.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Economy/Controller/PriceMessages.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Game/Economy/Data/EconomySlot.h"
#include "Game/Tycoon/Data/TycoonSlot.h"
#include "Game/Tycoon/Data/WorkersInfo.h"
#include "Quillfern/Helpers/Extensions/ExtensionsString.h"
#include "Quillfern/Persistence/Storage.h"

namespace Game::Tycoon::Controller {

using Economy::Controller::PriceMessages;
using Economy::Controller::ResourcesController;
using View::WorkerPlaceView;
using View::WorkerView;

void WorkersController::Construct(Engine::DI::Resolver& resolver) {
  resourcesController = resolver.TryResolve<ResourcesController>();
}

void WorkersController::PreInit(Game::Core::Controller::Balance* balanceAsset,
                                Quillfern::Persistence::Storage* storageService) {
  balance = balanceAsset;
  storage = storageService;
  if (storage != nullptr) {
    tycoonSlot = storage->Get<Data::TycoonSlot>();
    economySlot = storage->Get<Economy::Data::EconomySlot>();
    progressSlot = storage->Get<Game::Data::ProgressSlot>();
  }
  // A missing slot or table is logged but does not end the setup; later calls test for null
  // themselves. The economy slot is not reported, since HasEnoughResources can ask the
  // ResourcesController instead.
  workersInfo = balance != nullptr ? balance->Get<Data::WorkersInfo>() : nullptr;
  if (tycoonSlot == nullptr) LogError("WorkersController: TycoonSlot not found.");
  if (workersInfo == nullptr) LogError("WorkersController: WorkersInfo not found in Balance.");
  if (WorkerPlacesController* idleArea = freePointsController.Get()) idleArea->Init();
  // Comes last because it needs both the tycoon slot, for the number of saved workers, and the
  // idle area.
  InitWorkers();
}

void WorkersController::Init() {
  if (progressSlot != nullptr) currentLocation = progressSlot->CurrentLocation;
  RefreshPrice();
}

void WorkersController::RefreshPrice() {
  currentCount = tycoonSlot != nullptr ? tycoonSlot->Workers.GetWorkersCount() : 0;
}

// Does more than answer a number: it refills currentPrice and hasPrice, which HasEnoughResources
// and OnBuyClick then use. With 3 workers it reads the price of the 4th; if that is 100 coins and
// 5 of another item, it returns 100 while currentPrice keeps both.
float WorkersController::WorkerCoinsNextPrice() {
  if (currentCount >= workersCountMax) return 0;
  hasPrice = workersInfo != nullptr && workersInfo->TryGetPrice(currentLocation, currentCount + 1, currentPrice);
  if (!hasPrice) {
    // Emptied so that no items of an earlier price remain to be paid.
    currentPrice.clear();
    return 0;
  }
  float coins = 0;
  for (const auto& item : currentPrice) {
    if (Quillfern::Helpers::Extensions::ExtensionsString::EqualsIgnoreCase(item.Id, CoinId)) coins += item.Value;
  }
  return coins;
}

bool WorkersController::HasEnoughResources() const {
  // An empty price counts as an error, not as a free worker, so the purchase is refused.
  if (!hasPrice || currentPrice.empty()) {
    LogError("Worker Price is NOT correct ");
    return false;
  }
  for (const auto& item : currentPrice) {
    const bool covered = economySlot != nullptr
                             ? economySlot->HasResource(item.Id, item.Value)
                             : resourcesController != nullptr && resourcesController->HasEnoughResource(item.Id, item.Value);
    if (!covered) return false;
  }
  return true;
}

void WorkersController::OnBuyClick() {
  WorkerPlacesController* idleArea = freePointsController.Get();
  if (idleArea == nullptr || !idleArea->HasFreePoints()) return;
  if (resourcesController == nullptr || tycoonSlot == nullptr) {
    LogError("WorkersController: no ResourcesController or TycoonSlot to buy a worker with.");
    return;
  }
  WorkerCoinsNextPrice();
  // The maximum is tested first, so at the limit HasEnoughResources is not run and logs nothing
  // about a price that was not read. TryPayPrice is called even when the answer is no, with that
  // answer passed along.
  const bool allowed = !IsWorkersUpgradeMax() && HasEnoughResources();
  resourcesController->TryPayPrice(currentPrice, PriceMessages::Worker, allowed, [this] {
    tycoonSlot->Workers.AddWorker(currentCount + 1);
    tycoonSlot->SetDirty();
    // Must follow AddWorker, because it takes the count from the saved data; the event below then
    // carries the new number.
    RefreshPrice();
    TryCreateFreeWorker();
    OnWorkersCountChangedEvent.Invoke(currentCount);
  });
}

int WorkersController::GetWorkersCountOnBuilding(const std::string& buildingsId) const {
  return tycoonSlot != nullptr ? tycoonSlot->Workers.GetWorkersCountOnBuilding(buildingsId) : 0;
}

bool WorkersController::TrySetWorkerOnBuilding(const std::string& buildingsId, WorkerPlaceView* pointView,
                                               WorkerPlaceView* unloadPoint, bool useData, WorkerView*& workerView) {
  workerView = nullptr;
  WorkerPlacesController* idleArea = freePointsController.Get();
  // Everything is checked first, so a failure leaves the saved data as it was.
  bool possible = pointView != nullptr && idleArea != nullptr && idleArea->HasBusyPoints() &&
                  FirstFigureOn({}) != nullptr;
  // Only a call that changes the saved data needs a free saved worker. Restoring passes useData as
  // false, as its workers are already assigned there.
  if (possible && useData) possible = tycoonSlot != nullptr && tycoonSlot->Workers.HasFreeWorker();
  if (!possible) {
    LogError("TrySetWorkerOnBuilding is failed");
    return false;
  }
  if (useData) {
    tycoonSlot->Workers.TrySetWorkerOnBuilding(buildingsId);
    tycoonSlot->SetDirty();
  }
  return TrySetWorker(buildingsId, *pointView, unloadPoint, workerView);
}

// Moves the first idle figure in creation order, which need not stand on the first busy place. Say
// figures 1 and 2 both went to work, and 2 came back first: it took place 0 and figure 1 then took
// place 1. The next assignment picks figure 1, and freeing the first busy place would release
// place 0 under figure 2.
bool WorkersController::TrySetWorker(const std::string& buildingsId, WorkerPlaceView& pointView,
                                     WorkerPlaceView* unloadPoint, WorkerView*& workerView) {
  WorkerView* figure = FirstFigureOn({});
  WorkerPlacesController* idleArea = freePointsController.Get();
  WorkerPlaceView* freed = nullptr;
  if (figure == nullptr || idleArea == nullptr) return false;
  // The place the figure leaves, so that the idle figures and the busy places stay paired and a
  // figure made later never lands on one that still stands; the first busy place otherwise.
  if (!idleArea->TryFreePoint(figure->CurrentPointView()) && !idleArea->TrySetBusyPosition(false, freed)) return false;
  // The figure may still be walking back to the idle area with this listener attached; left on, it
  // would fire on arrival at the building.
  figure->OnDestinationReachedEvent.Remove(this, &WorkersController::OnFreeWorkerReached);
  figure->SetBuildingId(buildingsId);
  figure->GoToPosition(pointView.GetPosition(), true, false);
  figure->SetWorkerPlaceView(&pointView);
  figure->SetWorkerUnloadPoint(unloadPoint);
  workerView = figure;
  return true;
}

bool WorkersController::TryRemoveWorkerOnBuilding(const std::string& buildingsId, WorkerView*& workerView) {
  workerView = nullptr;
  WorkerPlacesController* idleArea = freePointsController.Get();
  // An empty id would match the idle figures, so it is refused instead of searched for.
  WorkerView* figure = buildingsId.empty() ? nullptr : FirstFigureOn(buildingsId);
  std::shared_ptr<Data::WorkerData> saved;
  const bool possible = figure != nullptr && idleArea != nullptr && idleArea->HasFreePoints() &&
                        tycoonSlot != nullptr && tycoonSlot->Workers.Workers.Count() > 0 &&
                        tycoonSlot->Workers.TryGetWorker(buildingsId, saved);
  if (!possible) {
    LogError("TryRemoveWorkerOnBuilding is failed");
    return false;
  }
  tycoonSlot->Workers.TryRemoveWorkerOnBuilding(buildingsId);
  tycoonSlot->SetDirty();
  WorkerPlaceView* place = nullptr;
  // The result needs no check, since HasFreePoints was confirmed above and place is therefore set.
  idleArea->TrySetBusyPosition(true, place);
  figure->SetBuildingId({});
  figure->GoToPosition(place->GetPosition(), false, false);
  figure->SetWorkerPlaceView(place);
  figure->SetWorkerUnloadPoint(nullptr);
  // Removing before adding keeps a figure from carrying this listener twice. It is attached after
  // the place is set, because the handler reads the place to know which way to turn.
  figure->OnDestinationReachedEvent.Remove(this, &WorkersController::OnFreeWorkerReached);
  figure->OnDestinationReachedEvent.Add(this, &WorkersController::OnFreeWorkerReached);
  workerView = figure;
  return true;
}

// Answers from the busy flags and not from the figures, so it is right only while each idle figure
// holds a busy place.
bool WorkersController::HasFreeWorker() const {
  const WorkerPlacesController* idleArea = freePointsController.Get();
  return idleArea != nullptr && idleArea->HasBusyPoints();
}

bool WorkersController::HasFreePointsForWorker() const {
  const WorkerPlacesController* idleArea = freePointsController.Get();
  return idleArea != nullptr && idleArea->HasFreePoints();
}

void WorkersController::OnDestroy() {
  for (const auto& entry : currentWorkerViews) {
    if (WorkerView* figure = entry.Get()) {
      // Figures can outlive this controller, and a listener left on one would call into a
      // destroyed object.
      figure->OnDestinationReachedEvent.Remove(this, &WorkersController::OnFreeWorkerReached);
    }
  }
}

void WorkersController::InitWorkers() {
  // A second PreInit must not make the figures again. The flag is set before the loop, so workers
  // left without a figure are not tried again either.
  if (workersCreated) return;
  workersCreated = true;
  const int saved = tycoonSlot != nullptr ? tycoonSlot->Workers.Workers.Count() : 0;
  int made = 0;
  // Counts all saved workers, including those assigned to buildings: everyone starts as an idle
  // figure and is sent to work afterwards. With 7 saved and 5 idle places, 5 figures are made and
  // the warning reports 2.
  for (int i = 0; i < saved; ++i) {
    if (TryCreateFreeWorker()) ++made;
  }
  if (made < saved) {
    GetLogger().LogWarning("WorkersController: " + std::to_string(saved - made) +
                               " saved workers have no place in the idle area and get no figure",
                           this);
  }
}

bool WorkersController::TryCreateFreeWorker() {
  WorkerPlacesController* idleArea = freePointsController.Get();
  WorkerPlaceView* place = nullptr;
  // The place is claimed before the figure is made, so without a free one nothing is instantiated.
  // The failure branch below has to give it back, or it would stay busy with nobody on it.
  if (idleArea == nullptr || !idleArea->TrySetBusyPosition(true, place)) return false;
  Engine::GameObject* made = Instantiate(workerTemplate, workerParent.Get());
  WorkerView* figure = nullptr;
  if (made != nullptr) {
    figure = made->GetComponent<WorkerView>();
    if (figure == nullptr) figure = made->GetComponentInChildren<WorkerView>(true);
  }
  if (figure == nullptr) {
    if (made != nullptr) Destroy(made);
    place->SetBusy(false);
    LogError("WorkersController: the worker template \"" + workerTemplate + "\" has no WorkerView");
    return false;
  }
  figure->SetToPosition(place->GetPosition(), place->GetRotation());
  figure->SetBuildingId({});
  figure->SetWorkerPlaceView(place);
  currentWorkerViews.emplace_back(figure);
  // The figure is already in the list, so the size gives 1 for the first. Entries are not erased
  // when a figure is destroyed, which keeps numbers from being reused; WorkProcessController finds
  // a figure's process by its index.
  figure->Init(static_cast<int>(currentWorkerViews.size()));
  return true;
}

void WorkersController::OnFreeWorkerReached(WorkerView& figure) {
  // Serves one arrival only; the next walk to the idle area attaches it again.
  figure.OnDestinationReachedEvent.Remove(this, &WorkersController::OnFreeWorkerReached);
  if (WorkerPlaceView* place = figure.CurrentPointView()) figure.SetRotation(place->GetRotation());
}

// Takes the first match in creation order and skips destroyed figures; an empty id finds an idle
// one.
WorkerView* WorkersController::FirstFigureOn(const std::string& buildingsId) const {
  for (const auto& entry : currentWorkerViews) {
    WorkerView* figure = entry.Get();
    if (figure != nullptr && figure->BuildingId() == buildingsId) return figure;
  }
  return nullptr;
}

void WorkersController::LogError(std::string_view message) const { GetLogger().LogError(message, this); }

}  // namespace Game::Tycoon::Controller
