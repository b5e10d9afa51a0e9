/*
 * Registers the battle HUD's component types with the engine's component registry, each under a
 * string name.
 */
#include "Game/Battle/UI/HudComponentRegistration.h"

#include "Engine/Scene/ComponentRegistry.h"
#include "Game/Battle/UI/BattleUIFXController.h"
#include "Game/Battle/UI/EndBattleInfoLabel.h"
#include "Game/Battle/UI/EntityInfoBar.h"
#include "Game/Battle/UI/EntityInfoBarsOverlayHolder.h"
#include "Game/Battle/UI/LevelCompletePopup.h"
#include "Game/Battle/UI/StartBattleButton.h"
#include "Game/Battle/UI/WavePanel.h"

namespace Game::Battle::UI {

void RegisterHudComponents(Engine::ComponentRegistry& registry) {
  // The name is a plain string, separate from the C++ type, so renaming a class leaves its
  // registered name unchanged until the string is edited too.
  registry.Register<StartBattleButton>("StartBattleButton");
  registry.Register<WavePanel>("WavePanel");
  registry.Register<EntityInfoBar>("EntityInfoBar");
  registry.Register<EntityInfoBarsOverlayHolder>("EntityInfoBarsOverlayHolder");
  registry.Register<EndBattleInfoLabel>("EndBattleInfoLabel");
  registry.Register<BattleUIFXController>("BattleUIFXController");
  registry.Register<LevelCompletePopup>("LevelCompletePopup");
}

}  // namespace Game::Battle::UI
