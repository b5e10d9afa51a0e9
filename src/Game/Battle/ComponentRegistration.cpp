/*
 * Ties the names used for battle components to their C++ types in the registry it is handed. One
 * function makes the entries: first the entities' state machines, movement, attack and effects,
 * then the battle area, then the unit upgrade and warrior limit UI; last, it passes the same
 * registry on to the HUD's own registration. It keeps no state of its own.
 */
#include "Game/Battle/ComponentRegistration.h"

#include "Engine/Scene/ComponentRegistry.h"
#include "Game/Battle/UI/HudComponentRegistration.h"
#include "Game/Battle/UI/UpgradeUnitsPanel.h"
#include "Game/Battle/UI/UpgradeUnitsWindow.h"
#include "Game/Battle/UI/WarriorLimitsPanel.h"
#include "Game/Battle/UI/WarriorsLimitUpgradeButton.h"
#include "Game/Battle/UI/WarriorsLimitsPopup.h"
#include "Game/Battle/ViewController/AttackAnimationHandler.h"
#include "Game/Battle/ViewController/BattleArea.h"
#include "Game/Battle/ViewController/EnemyStateMachine.h"
#include "Game/Battle/ViewController/EntityAbility.h"
#include "Game/Battle/ViewController/EntityAnimatorViewController.h"
#include "Game/Battle/ViewController/EntityAttack.h"
#include "Game/Battle/ViewController/EntityMovement.h"
#include "Game/Battle/ViewController/ProjectileAttackAnim.h"
#include "Game/Battle/ViewController/SpellEffect.h"
#include "Game/Battle/ViewController/UnitStateMachine.h"

namespace Game::Battle {

void RegisterComponents(Engine::ComponentRegistry& registry) {
  // The quoted string is the key that scene and template files use, so renaming a class must leave
  // its string alone unless those files change with it. A new battle component needs an entry
  // before a file can name it.
  registry.Register<ViewController::UnitStateMachine>("UnitStateMachine");
  registry.Register<ViewController::EnemyStateMachine>("EnemyStateMachine");
  registry.Register<ViewController::EntityMovement>("EntityMovement");
  registry.Register<ViewController::EntityAttack>("EntityAttack");
  registry.Register<ViewController::EntityAbility>("EntityAbility");
  registry.Register<ViewController::ProjectileAttackAnim>("ProjectileAttackAnim");
  registry.Register<ViewController::SpellEffect>("SpellEffect");
  registry.Register<ViewController::EntityAnimatorViewController>("EntityAnimatorViewController");
  registry.Register<ViewController::AttackAnimationHandler>("AttackAnimationHandler");
  registry.Register<ViewController::BattleArea>("BattleArea");
  registry.Register<UI::UpgradeUnitsPanel>("UpgradeUnitsPanel");
  registry.Register<UI::UpgradeUnitsWindow>("UpgradeUnitsWindow");
  registry.Register<UI::WarriorLimitsPanel>("WarriorLimitsPanel");
  registry.Register<UI::WarriorsLimitsPopup>("WarriorsLimitsPopup");
  registry.Register<UI::WarriorsLimitUpgradeButton>("WarriorsLimitUpgradeButton");
  UI::RegisterHudComponents(registry);
}

}  // namespace Game::Battle
