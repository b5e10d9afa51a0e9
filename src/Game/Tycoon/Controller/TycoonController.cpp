/*
 * Collects the services from the scope and uses them to start the stock, the workers and the
 * buildings in a fixed order. Construct has to run before Init, because Init reads the pointers it
 * stored.
 */
#include "Game/Tycoon/Controller/TycoonController.h"

#include "Engine/Log/Logger.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Game/Economy/Data/ResourcesInfo.h"
#include "Game/Tycoon/Controller/BuildingsController.h"
#include "Quillfern/Persistence/Storage.h"

namespace Game::Tycoon::Controller {

void TycoonController::Construct(Engine::DI::Resolver& resolver) {
  balance = resolver.TryResolve<Game::Core::Controller::Balance>();
  storage = resolver.TryResolve<Quillfern::Persistence::Storage>();
  resourcesInfo = resolver.TryResolve<Economy::Data::ResourcesInfo>();
  resourcesController = resolver.TryResolve<Economy::Controller::ResourcesController>();
}

void TycoonController::Init() {
  Engine::Logger& log = GetLogger();
  if (resourcesController != nullptr) {
    resourcesController->TryAddResource("coin", 0);
  } else {
    log.LogError("TycoonController: no ResourcesController in the scope", this);
  }
  WorkersController* workers = workersController.Get();
  if (workers != nullptr) {
    workers->PreInit(balance, storage);
  } else {
    log.LogError("TycoonController: no workersController", this);
  }
  if (BuildingsController* buildings = buildingsController.Get()) {
    // The workers pointer may be null here and is still passed on, as are the balance and storage,
    // which BuildingsController::Init checks itself.
    buildings->Init(balance, storage, workers, resourcesInfo, resourcesController);
  } else {
    log.LogError("TycoonController: no buildingsController", this);
  }
  // Comes after the buildings' start, and runs even when the buildings controller is missing.
  if (workers != nullptr) workers->Init();
}

}  // namespace Game::Tycoon::Controller
