#pragma once
// MainController: a location's flow. It starts the location's systems, waits for the battle to
// report the location won, then moves the progress on, clears the per-location slots and goes
// through the location-choosing scene, which opens the next location.
//
//  1. Inject: the storage, the balance registry, the analytics and the battle controller.
//  2. Start (Init): the last location is the Location of the wave table's last entry; the
//     progress slot is taken; on the installation's first start the location-started event is
//     reported once (IsFirstStart is saved false); the tycoon starts (Init), then the tutorial
//     (Init, when the location has one); then it listens to the battle's OnLocationDoneEvent.
//  3. Location done: it stops listening and calls LoadNextLocation.
//  4. OnDestroy: stops listening, so a battle outliving the scene never calls it.
//
// LoadNextLocation / LoadPrevLocation (also the cheats'): completed event for the location
// left, the progress slot moved (wave 0, no attempts), started event for the new one, the
// battle, economy, merge and tycoon slots reset in that order (progress and tutorial are
// kept), and the scene "SceneLoader" is loaded. A move past the last or before the first
// location does nothing: the player stays in the finished last location. Every slot change is
// made before the scene load starts, and the storage saves across the change.
//
// tycoonController is authored ("tycoonController": "/Camp:TycoonController"); left empty, the
// location's own TycoonController is used, and a location without a camp starts none. The
// tutorial controller likewise ("tutorialController"); a location without one starts no tutorial.

#include <tuple>

#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Tutorial/Controller/TutorialController.h"
#include "Game/Tycoon/Controller/TycoonController.h"

namespace Core::Analytics {
class AnalyticsController;
}
namespace Quillfern::Persistence {
class Storage;
}
namespace Game::Battle::Controller {
class BattleController;
}
namespace Game::Data {
class ProgressSlot;
}

namespace Game::Core::Controller {

class Balance;

class MainController : public Engine::Component {
 public:
  static constexpr const char* LocationChoosingScene = "SceneLoader";

  void Construct(Engine::DI::Resolver& resolver);

  void Init();
  void LoadNextLocation();
  void LoadPrevLocation();
  // The four per-location slots, in the order battle, economy, merge, tycoon.
  void ResetData();

  // 0 before Init, or when the wave table has no locations.
  int LocationCount() const { return locationCount; }
  Data::ProgressSlot* GetProgressSlot() const { return progressSlot; }
  Tycoon::Controller::TycoonController* GetTycoonController() const { return tycoonController.Get(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("tycoonController", &MainController::tycoonController),
                      Engine::Field("tutorialController", &MainController::tutorialController)};
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnLocationDone();
  // The move both loaders share, once the bound is checked.
  void MoveLocation(bool forward);

  Engine::Ref<Tycoon::Controller::TycoonController> tycoonController;
  Engine::Ref<Tutorial::Controller::TutorialController> tutorialController;
  Quillfern::Persistence::Storage* storage = nullptr;
  Balance* balance = nullptr;
  ::Core::Analytics::AnalyticsController* analyticsController = nullptr;
  Battle::Controller::BattleController* battleController = nullptr;
  Data::ProgressSlot* progressSlot = nullptr;
  int locationCount = 0;
  bool listening = false;
};

}  // namespace Game::Core::Controller
