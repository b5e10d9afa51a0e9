#pragma once
// WorkersController: the location's workers: buying them, the idle figures, and handing
// figures to buildings and back. One per location; the tycoon start calls PreInit, then Init.
//
//   1. PreInit(balance, storage): takes the tycoon, economy and progress slots and the
//      workers table, numbers the idle places and makes one idle figure per saved worker,
//      each on the next free idle place, numbered 1, 2, 3 ... in creation order. Saved
//      workers beyond the idle places get no figure (a warning says how many); assigning them
//      later fails with "TrySetWorkerOnBuilding is failed" while the rest keeps working.
//   2. Init: the current location from the progress slot, then RefreshPrice (the saved count).
//
// Price: WorkerCoinsNextPrice reads the next worker's price from the table into currentPrice
// and answers its coins (ids compared ignoring case); other items are paid but not shown.
// 0 at the maximum (currentPrice then stays as it was) and when the table has no price.
//
// Buying (OnBuyClick): nothing without a free idle place; otherwise the next worker's price is
// read again (so a purchase never pays a price read for an earlier worker) and paid through
// the ResourcesController ("not enough resources or workers count is MAX", "OnBuyClick():
// Removing <id> resource problem!"). The limit of workersCountMax is part of that check, so a
// larger idle area cannot take a tenth worker at a stale price. Paid: the worker is saved, the
// count refreshed, its figure made, and OnWorkersCountChangedEvent raised with the count.
//
// Assigning (TrySetWorkerOnBuilding) sends the first idle figure to the building's work place
// and frees the idle place that figure held (the first busy one when it held none of them:
// freeing another could put the next new figure on top of an idle one); with useData the
// first free saved worker is assigned
// too (restoring saved assignments passes false). Removing (TryRemoveWorkerOnBuilding) frees
// the building's first saved worker and walks its first figure to a free idle place, where it
// turns to the place's way on arrival. Both check every condition before changing anything,
// and log "TrySetWorkerOnBuilding is failed" / "TryRemoveWorkerOnBuilding is failed" when one
// fails. Both mark the tycoon slot dirty when they change the saved data.
//
// Services: the ResourcesController comes by injection; balance and storage are handed over by
// the tycoon start.

#include <string>
#include <tuple>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Object/Transform.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Economy/Data/KeyValueItem.h"
#include "Game/Tycoon/Controller/WorkerPlacesController.h"
#include "Game/Tycoon/View/WorkerPlaceView.h"
#include "Game/Tycoon/View/WorkerView.h"

namespace Quillfern::Persistence {
class Storage;
}
namespace Game::Core::Controller {
class Balance;
}
namespace Game::Data {
class ProgressSlot;
}
namespace Game::Economy::Controller {
class ResourcesController;
}
namespace Game::Economy::Data {
class EconomySlot;
}
namespace Game::Tycoon::Data {
class TycoonSlot;
class WorkersInfo;
}  // namespace Game::Tycoon::Data

namespace Game::Tycoon::Controller {

class WorkersController : public Engine::Component {
 public:
  static constexpr const char* CoinId = "coin";

  // The saved worker count after a purchase.
  Engine::Event<int> OnWorkersCountChangedEvent;

  void Construct(Engine::DI::Resolver& resolver);

  void PreInit(Game::Core::Controller::Balance* balance, Quillfern::Persistence::Storage* storage);
  void Init();
  void RefreshPrice();

  int WorkersCount() const { return currentCount; }
  bool IsWorkersUpgradeMax() const { return currentCount >= workersCountMax; }
  bool HasEnoughResourcesForUpgrade() const { return HasEnoughResources(); }
  float WorkerCoinsNextPrice();
  void OnBuyClick();

  int GetWorkersCountOnBuilding(const std::string& buildingsId) const;
  bool TrySetWorkerOnBuilding(const std::string& buildingsId, View::WorkerPlaceView* pointView,
                              View::WorkerPlaceView* unloadPoint, bool useData, View::WorkerView*& workerView);
  bool TryRemoveWorkerOnBuilding(const std::string& buildingsId, View::WorkerView*& workerView);
  // An idle figure stands in the idle area (one of its places is busy).
  bool HasFreeWorker() const;
  // The idle area has a free place.
  bool HasFreePointsForWorker() const;

  int WorkersCountMax() const { return workersCountMax; }
  int CurrentLocation() const { return currentLocation; }
  // The price of the next worker as last read; null when it could not be read (or never was).
  const std::vector<Economy::Data::KeyValueItem>* CurrentPrice() const { return hasPrice ? &currentPrice : nullptr; }
  // The figures in creation order (index 1 first); an entry reads empty once its figure is gone.
  const std::vector<Engine::Ref<View::WorkerView>>& CurrentWorkerViews() const { return currentWorkerViews; }
  WorkerPlacesController* FreePointsController() const { return freePointsController.Get(); }
  Engine::Transform* WorkerParent() const { return workerParent.Get(); }
  const std::string& WorkerTemplate() const { return workerTemplate; }

  // Authored in scenes; set by code that builds a location by hand.
  void SetWorkersCountMax(int value) { workersCountMax = value; }
  void SetWorkerTemplate(std::string value) { workerTemplate = std::move(value); }
  void SetWorkerParent(Engine::Transform* value) { workerParent = value; }
  void SetFreePointsController(WorkerPlacesController* value) { freePointsController = value; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("workersCountMax", &WorkersController::workersCountMax),
                      Engine::Field("workerTemplate", &WorkersController::workerTemplate),
                      Engine::Field("workerParent", &WorkersController::workerParent),
                      Engine::Field("freePointsController", &WorkersController::freePointsController)};
  }

 protected:
  void OnDestroy() override;

 private:
  void InitWorkers();
  bool TryCreateFreeWorker();
  bool HasEnoughResources() const;
  bool TrySetWorker(const std::string& buildingsId, View::WorkerPlaceView& pointView,
                    View::WorkerPlaceView* unloadPoint, View::WorkerView*& workerView);
  void OnFreeWorkerReached(View::WorkerView& figure);
  View::WorkerView* FirstFigureOn(const std::string& buildingsId) const;
  void LogError(std::string_view message) const;

  int workersCountMax = 9;
  std::string workerTemplate = "Tycoon/Worker";
  Engine::Ref<Engine::Transform> workerParent;
  Engine::Ref<WorkerPlacesController> freePointsController;

  Game::Core::Controller::Balance* balance = nullptr;
  Quillfern::Persistence::Storage* storage = nullptr;
  Economy::Controller::ResourcesController* resourcesController = nullptr;
  Data::TycoonSlot* tycoonSlot = nullptr;
  Economy::Data::EconomySlot* economySlot = nullptr;
  Game::Data::ProgressSlot* progressSlot = nullptr;
  Data::WorkersInfo* workersInfo = nullptr;
  int currentLocation = 0;
  int currentCount = 0;
  std::vector<Economy::Data::KeyValueItem> currentPrice;
  bool hasPrice = false;
  std::vector<Engine::Ref<View::WorkerView>> currentWorkerViews;
  bool workersCreated = false;
};

}  // namespace Game::Tycoon::Controller
