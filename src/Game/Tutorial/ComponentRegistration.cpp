/*
 * Ties the tutorial's controller, scenario and link types to the names given to the component
 * registry. One call passes the caller's registry through every binding in turn, and no state is
 * kept here. A name must stay the same as long as scene files use it.
 */
#include "Game/Tutorial/ComponentRegistration.h"

#include "Engine/Scene/ComponentRegistry.h"
#include "Game/Tutorial/Controller/AssignScenario.h"
#include "Game/Tutorial/Controller/BuildScenario.h"
#include "Game/Tutorial/Controller/HireScenario.h"
#include "Game/Tutorial/Controller/MergeScenario.h"
#include "Game/Tutorial/Controller/SpawnScenario.h"
#include "Game/Tutorial/Controller/TutorialController.h"
#include "Game/Tutorial/Controller/TutorialLinks.h"
#include "Game/Tutorial/Controller/UpgradeLimitScenario.h"

namespace Game::Tutorial {

void RegisterComponents(Engine::ComponentRegistry& registry) {
  registry.Register<Controller::TutorialController>("TutorialController");
  registry.Register<Controller::BuildScenario>("BuildScenario");
  registry.Register<Controller::HireScenario>("HireScenario");
  registry.Register<Controller::AssignScenario>("AssignScenario");
  registry.Register<Controller::SpawnScenario>("SpawnScenario");
  registry.Register<Controller::MergeScenario>("MergeScenario");
  registry.Register<Controller::UpgradeLimitScenario>("UpgradeLimitScenario");
  // The links are components as well, so a scenario's untyped Engine::Component reference can hold
  // one and reach the real window or panel through it.
  registry.Register<Controller::UpgradeWindowLink>("UpgradeWindowLink");
  registry.Register<Controller::LimitsPopupLink>("LimitsPopupLink");
  registry.Register<Controller::SpawnPanelLink>("SpawnPanelLink");
}

}  // namespace Game::Tutorial
