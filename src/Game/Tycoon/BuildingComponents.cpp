/*
 * Registers the building component types under strings equal to their class names.
 * RegisterComponents in ComponentRegistration.cpp lists the same five, so a new building component
 * has to be added in both to be known through either.
 */
#include "Game/Tycoon/BuildingComponents.h"

#include "Engine/Scene/ComponentRegistry.h"
#include "Game/Tycoon/Controller/BuildingController.h"
#include "Game/Tycoon/Controller/BuildingsController.h"
#include "Game/Tycoon/Controller/TycoonController.h"
#include "Game/Tycoon/UI/BuildingUI.h"
#include "Game/Tycoon/View/BuildingView.h"

namespace Game::Tycoon {

void RegisterBuildingComponents(Engine::ComponentRegistry& registry) {
  registry.Register<Controller::TycoonController>("TycoonController");
  registry.Register<Controller::BuildingsController>("BuildingsController");
  registry.Register<Controller::BuildingController>("BuildingController");
  registry.Register<View::BuildingView>("BuildingView");
  registry.Register<UI::BuildingUI>("BuildingUI");
}

}  // namespace Game::Tycoon
