#pragma once
// BuildingsController: the location's buildings (an authored list of BuildingControllers)
// and their saved records. Init, called once by the tycoon start:
//
//   1. takes the economy and tycoon slots from the storage and the buildings table from the
//      balance (no tycoon slot: a slot of its own is used, and "BuildingsController:
//      BuildingsData is null. Create new." is logged);
//   2. reads the current location from the progress slot;
//   3. on the location's first start (no saved buildings) saves one record per building in
//      list order: its id, rank 0, no progress and one upgrade track (the table's
//      UpgradeType, level 0). A building the table does not have for this location is left
//      out ("Not found building with Id = <id> in Balance!");
//   4. marks the tycoon slot dirty;
//   5. starts every building that has both a table record and a saved record; a missing one
//      is logged ("Not find BuildingInfo for Id = <id>", "Not find BuildingData for Id =
//      <id>") and that building alone stays idle.
//
// Every message goes to the engine's console at error level.

#include <memory>
#include <tuple>
#include <vector>

#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"
#include "Game/Tycoon/Controller/BuildingController.h"

namespace Quillfern::Persistence {
class Storage;
}
namespace Game::Core::Controller {
class Balance;
}
namespace Game::Tycoon::Data {
class BuildingsData;
class BuildingsInfo;
}  // namespace Game::Tycoon::Data

namespace Game::Tycoon::Controller {

class BuildingsController : public Engine::Component {
 public:
  BuildingsController();
  ~BuildingsController() override;

  void Init(Game::Core::Controller::Balance* balance, Quillfern::Persistence::Storage* storage,
            WorkersController* workersController, Economy::Data::ResourcesInfo* resourcesInfo,
            Economy::Controller::ResourcesController* resourcesController);

  const std::vector<Engine::Ref<BuildingController>>& Buildings() const { return buildings; }
  // The building with that id (its view's), or null.
  BuildingController* TryGetBuilding(const std::string& buildingId) const;
  int CurrentLocation() const { return currentLocation; }

  static constexpr auto Fields() { return std::tuple{Engine::Field("buildings", &BuildingsController::buildings)}; }

 private:
  std::vector<Engine::Ref<BuildingController>> buildings;
  Data::TycoonSlot* tycoonSlot = nullptr;
  // Stands in for the storage's slot when there is none, so the buildings still work.
  std::unique_ptr<Data::TycoonSlot> ownTycoonSlot;
  Economy::Data::EconomySlot* economySlot = nullptr;
  Data::BuildingsData* buildingsData = nullptr;
  const Data::BuildingsInfo* buildingsInfo = nullptr;
  WorkersController* workersController = nullptr;
  Economy::Data::ResourcesInfo* resourcesInfo = nullptr;
  Economy::Controller::ResourcesController* resourcesController = nullptr;
  int currentLocation = 0;
};

}  // namespace Game::Tycoon::Controller
