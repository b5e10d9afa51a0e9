/*
 * Fills a component registry with the tycoon's types, tying each C++ class to the string it is
 * looked up by. The strings are spelled out by hand, so renaming a class leaves its key alone,
 * while changing a key cuts off the scene and template files that still use the old one. A
 * component type missing from this list has no name here for such files to refer to.
 */
#include "Game/Tycoon/ComponentRegistration.h"

#include "Engine/Scene/ComponentRegistry.h"
#include "Game/Tycoon/Controller/BuildingController.h"
#include "Game/Tycoon/Controller/BuildingsController.h"
#include "Game/Tycoon/Controller/TycoonController.h"
#include "Game/Tycoon/Controller/WorkProcessController.h"
#include "Game/Tycoon/Controller/WorkerPlacesController.h"
#include "Game/Tycoon/Controller/WorkersController.h"
#include "Game/Tycoon/UI/BuildingUI.h"
#include "Game/Tycoon/UI/WorkerUI.h"
#include "Game/Tycoon/View/BuildingView.h"
#include "Game/Tycoon/View/WorkerAnimatorHandler.h"
#include "Game/Tycoon/View/WorkerPlaceView.h"
#include "Game/Tycoon/View/WorkerView.h"

namespace Game::Tycoon {

void RegisterComponents(Engine::ComponentRegistry& registry) {
  registry.Register<Controller::WorkersController>("WorkersController");
  registry.Register<Controller::WorkerPlacesController>("WorkerPlacesController");
  registry.Register<View::WorkerPlaceView>("WorkerPlaceView");
  registry.Register<View::WorkerView>("WorkerView");
  registry.Register<View::WorkerAnimatorHandler>("WorkerAnimatorHandler");
  registry.Register<Controller::WorkProcessController>("WorkProcessController");
  registry.Register<UI::WorkerUI>("WorkerUI");
  // From here on the entries match those of RegisterBuildingComponents, name for name.
  registry.Register<Controller::TycoonController>("TycoonController");
  registry.Register<Controller::BuildingsController>("BuildingsController");
  registry.Register<Controller::BuildingController>("BuildingController");
  registry.Register<View::BuildingView>("BuildingView");
  registry.Register<UI::BuildingUI>("BuildingUI");
}

}  // namespace Game::Tycoon
