/*
 * Ties the component classes of the console's user interface to text names in the registry it is
 * handed, with one template call per class. It keeps no state of its own, so the result of the
 * calls lives entirely in that registry.
 */
#include "Quillfern/TestingGameplay/ComponentRegistration.h"

#include "Engine/Scene/ComponentRegistry.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteConsole.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteButton.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteButtonsContainer.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteCheatButtonPanel.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteConsolePanel.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteLogInfoViewPopup.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteLogItemView.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteLogItemsManager.h"
#include "Quillfern/TestingGameplay/GameplayTestSuitePopup.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteTabButton.h"
#include "Quillfern/TestingGameplay/QuillfernGameplayTestSuite.h"

namespace Quillfern::TestingGameplay {

// The names are written out rather than derived from the C++ types. Renaming a class therefore
// leaves existing data files valid, while editing a string cuts off the files that still use the
// old one. A new component needs its own line here before a file can name it.
void RegisterComponents(Engine::ComponentRegistry& registry) {
  registry.Register<QuillfernGameplayTestSuite>("QuillfernGameplayTestSuite");
  registry.Register<GameplayTestSuitePopup>("GameplayTestSuitePopup");
  registry.Register<GameplayTestSuiteCheatButtonPanel>("GameplayTestSuiteCheatButtonPanel");
  registry.Register<GameplayTestSuiteTabButton>("GameplayTestSuiteTabButton");
  registry.Register<GameplayTestSuiteButton>("GameplayTestSuiteButton");
  registry.Register<GameplayTestSuiteButtonsContainer>("GameplayTestSuiteButtonsContainer");
  registry.Register<GameplayTestSuiteConsolePanel>("GameplayTestSuiteConsolePanel");
  registry.Register<GameplayTestSuiteLogItemsManager>("GameplayTestSuiteLogItemsManager");
  registry.Register<GameplayTestSuiteLogItemView>("GameplayTestSuiteLogItemView");
  registry.Register<GameplayTestSuiteLogInfoViewPopup>("GameplayTestSuiteLogInfoViewPopup");
}

}  // namespace Quillfern::TestingGameplay
