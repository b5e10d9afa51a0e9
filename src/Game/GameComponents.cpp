/*
 * Fills the application's registries with the game's types, each under a text name. Components
 * come first, partly through the registration functions of the feature modules and partly one by
 * one, and the asset types follow. In between, the settings window is also entered in a separate
 * type registry and the sound generators are handed to the audio service. The calls pass types and
 * names rather than finished objects.
 */
#include "Game/GameComponents.h"

#include "Core/CoreComponents.h"
#include "Core/Serialization/TypeRegistry.h"
#include "Engine/Application.h"
#include "Engine/Assets/AssetRegistry.h"
#include "Engine/Audio/GeneratedAudioClips.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Game/Audio/SoundContent.h"
#include "Game/Battle/ComponentRegistration.h"
#include "Game/Battle/Data/BattleEntitiesInfo.h"
#include "Game/Battle/Data/BattleEntityObjectsContainer.h"
#include "Game/Battle/Data/BattleUnitsSpawnCountInfo.h"
#include "Game/Battle/Data/BattleWavesInfo.h"
#include "Game/Battle/Data/UnitBuffsInfo.h"
#include "Game/Battle/Data/UnitIconsInfo.h"
#include "Game/Battle/Data/UnitStatUpgradesInfo.h"
#include "Game/Battle/Data/UnitsOnLocationsInfo.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EnemyPosition.h"
#include "Game/Battle/ViewController/EnemyPositionContainer.h"
#include "Game/Battle/ViewController/EntityBuff.h"
#include "Game/Battle/ViewController/EntityDefence.h"
#include "Game/Battle/ViewController/EntityHitPoints.h"
#include "Game/Battle/ViewController/EntityStatsModifier.h"
#include "Game/Battle/ViewController/UnitStatsModifier.h"
#include "Game/Camera/ComponentRegistration.h"
#include "Game/Common/UI/ComponentRegistration.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Core/Controller/DisplayInitializer.h"
#include "Game/Core/Controller/Initializer.h"
#include "Game/Core/Controller/MainController.h"
#include "Game/Core/Controller/SceneLoader.h"
#include "Game/Core/UI/SaveFailureNotice.h"
#include "Game/Modal/UI/SettingsModal.h"
#include "Game/Core/Utils/TablesRefetchKey.h"
#include "Game/Core/Utils/Balancer.h"
#include "Game/Core/Utils/BalancerSnapshot.h"
#include "Game/Economy/Controller/FlyingResourcesController.h"
#include "Game/Economy/Data/ResourcesInfo.h"
#include "Game/Economy/UI/ResourceUI.h"
#include "Game/Economy/UI/ResourcesInfoPanel.h"
#include "Game/Merge/ComponentRegistration.h"
#include "Game/Scopes/LocationScopeContext.h"
#include "Game/Scopes/ProjectRootScopeContext.h"
#include "Game/Tutorial/ComponentRegistration.h"
#include "Game/Tycoon/ComponentRegistration.h"
#include "Game/Tycoon/Data/BuildingsInfo.h"
#include "Game/Tycoon/Data/WorkersInfo.h"

namespace Game {

// The application must already offer its component and asset registries and the
// GeneratedAudioClips service, since all three are fetched from it here. Inside this namespace a
// plain Core means Game::Core, so the leading colons in ::Core are needed to reach the engine-side
// namespace of the same name.
void RegisterGameTypes(Engine::Application& app) {
  Engine::ComponentRegistry& components = app.Components();
  ::Core::RegisterCoreAssets(app.Assets());
  // These modules keep their own lists, so a new component of theirs belongs in the module's
  // registration function and needs no include here.
  Common::UI::RegisterComponents(components);
  Camera::RegisterComponents(components);
  Merge::RegisterComponents(components);
  Tycoon::RegisterComponents(components);
  Tutorial::RegisterComponents(components);
  // The name is a literal, separate from the C++ identifier: renaming a class leaves its
  // registered name as it was until the text is changed too. Each name given in this function
  // equals the class name without its namespace.
  components.Register<Scopes::ProjectRootScopeContext>("ProjectRootScopeContext");
  components.Register<Scopes::LocationScopeContext>("LocationScopeContext");
  components.Register<Core::Controller::DisplayInitializer>("DisplayInitializer");
  components.Register<Core::Controller::Initializer>("Initializer");
  components.Register<Core::Controller::SceneLoader>("SceneLoader");
  components.Register<Core::Controller::MainController>("MainController");
  components.Register<Core::UI::SaveFailureNotice>("SaveFailureNotice");
  // SettingsModal is registered twice for two different lookups: here by name as a component, and
  // below in the type registry together with its bases Component and Object.
  components.Register<Modal::UI::SettingsModal>("SettingsModal");
  // So a button can ask the modal registry for the window that carries it.
  ::Core::Serialization::TypeRegistry::Loaded().Register<Modal::UI::SettingsModal, Engine::Component, Engine::Object>(
      "Game.Modal");
  // Generators only: a clip is synthesised when the window's backend first plays it.
  Audio::SoundContent::Add(app.Services().Get<Engine::GeneratedAudioClips>());
  components.Register<Core::Utils::TablesRefetchKey>("TablesRefetchKey");
  components.Register<Core::Utils::Balancer>("Balancer");
  components.Register<Core::Utils::BalancerSnapshot>("BalancerSnapshot");
  components.Register<Battle::ViewController::BattleEntity>("BattleEntity");
  components.Register<Battle::ViewController::EntityStatsModifier>("EntityStatsModifier");
  components.Register<Battle::ViewController::EntityHitPoints>("EntityHitPoints");
  components.Register<Battle::ViewController::EntityDefence>("EntityDefence");
  components.Register<Battle::ViewController::EntityBuff>("EntityBuff");
  components.Register<Battle::ViewController::UnitStatsModifier>("UnitStatsModifier");
  // Battle components come from two places, the direct lines around this call and the module's own
  // function, so look in both before adding one.
  Battle::RegisterComponents(components);
  components.Register<Battle::ViewController::EnemyPosition>("EnemyPosition");
  components.Register<Battle::ViewController::EnemyPositionContainer>("EnemyPositionContainer");
  // ResourcesController has no line here because it is not a component; ResourcesInfoPanel gets it
  // from the resolver instead.
  components.Register<Economy::Controller::FlyingResourcesController>("FlyingResourcesController");
  components.Register<Economy::UI::ResourceUI>("ResourceUI");
  components.Register<Economy::UI::ResourcesInfoPanel>("ResourcesInfoPanel");

  // The same asset registry that received the core assets at the top; the game's own asset types
  // are added to it.
  Engine::AssetRegistry& assets = app.Assets();
  assets.Register<Core::Controller::Balance>("Balance");
  assets.Register<Battle::Data::BattleEntitiesInfo>("BattleEntitiesInfo");
  assets.Register<Battle::Data::BattleWavesInfo>("BattleWavesInfo");
  assets.Register<Battle::Data::BattleUnitsSpawnCountInfo>("BattleUnitsSpawnCountInfo");
  assets.Register<Battle::Data::UnitBuffsInfo>("UnitBuffsInfo");
  assets.Register<Battle::Data::UnitsOnLocationsInfo>("UnitsOnLocationsInfo");
  assets.Register<Battle::Data::UnitStatUpgradesInfo>("UnitStatUpgradesInfo");
  assets.Register<Battle::Data::UnitIconsInfo>("UnitIconsInfo");
  assets.Register<Battle::Data::BattleEntityObjectsContainer>("BattleEntityObjectsContainer");
  // Only the catalogue is registered; its ResourceInfo entries are plain structs held in its
  // resources field and are not assets themselves.
  assets.Register<Economy::Data::ResourcesInfo>("ResourcesInfo");
  assets.Register<Tycoon::Data::BuildingsInfo>("BuildingsInfo");
  assets.Register<Tycoon::Data::WorkersInfo>("WorkersInfo");
}

}  // namespace Game
