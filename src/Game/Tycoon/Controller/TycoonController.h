#pragma once
// TycoonController: starts the location's production economy. The location start calls
// Init once (after the scope has injected the services), which runs, in this order:
//
//   1. "coin" is made sure to exist in the stock (added with 0), so the coin panel shows 0
//      instead of nothing on a fresh location;
//   2. the workers controller's PreInit: the idle figures of the saved workers appear;
//   3. the buildings controller's Init: the saved buildings (made on a location's first
//      start), their looks, panels and restored workers;
//   4. the workers controller's Init: the current location and the count of saved workers,
//      which the next worker price is read for.
//
// The two controllers are authored references (scene objects of the location); the balance,
// storage, resource catalogue and resources controller come from the scope. A missing one
// is logged and the steps that need it are left out.

#include <tuple>

#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Tycoon/Controller/WorkersController.h"

namespace Quillfern::Persistence {
class Storage;
}
namespace Game::Core::Controller {
class Balance;
}
namespace Game::Economy::Controller {
class ResourcesController;
}
namespace Game::Economy::Data {
class ResourcesInfo;
}

namespace Game::Tycoon::Controller {

class BuildingsController;

class TycoonController : public Engine::Component {
 public:
  void Construct(Engine::DI::Resolver& resolver);

  void Init();

  BuildingsController* GetBuildingsController() const { return buildingsController.Get(); }
  WorkersController* GetWorkersController() const { return workersController.Get(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("buildingsController", &TycoonController::buildingsController),
                      Engine::Field("workersController", &TycoonController::workersController)};
  }

 private:
  Engine::Ref<BuildingsController> buildingsController;
  Engine::Ref<WorkersController> workersController;
  Game::Core::Controller::Balance* balance = nullptr;
  Quillfern::Persistence::Storage* storage = nullptr;
  Economy::Data::ResourcesInfo* resourcesInfo = nullptr;
  Economy::Controller::ResourcesController* resourcesController = nullptr;
};

}  // namespace Game::Tycoon::Controller
