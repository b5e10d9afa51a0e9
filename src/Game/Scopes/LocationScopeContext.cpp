/*
 * Fills a location's container with its services, then with the scene components, and has the
 * services made once the container is built. A component missing from the scene costs a warning
 * and its own registration, while the rest of the scope is still set up. The build callback at the
 * end repeats the order of the service registrations, so the two lists have to be kept in step.
 */
#include "Game/Scopes/LocationScopeContext.h"

#include "Core/Logger/Log.h"
#include "Engine/Application.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Battle/Controller/BattleController.h"
#include "Game/Battle/Controller/BattleEntityController.h"
#include "Game/Battle/Controller/DamageController.h"
#include "Game/Battle/ViewController/BattleArea.h"
#include "Game/Battle/Controller/UnitBuffController.h"
#include "Game/Battle/Controller/UnitStatsController.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Game/Camera/Controller/CameraMoveController.h"
#include "Game/Cheats/Controller/CheatsController.h"
#include "Game/Merge/Controller/MergeGridUnitsController.h"
#include "Game/Merge/ViewController/MergeGridViewController.h"

namespace Game::Scopes {

void LocationScopeContext::Configure(Engine::DI::ContainerBuilder& builder) { RegisterServices(builder); }

void LocationScopeContext::RegisterServices(Engine::DI::ContainerBuilder& builder) {
  // The location services in the order they are made and resolved: camera moves, battle
  // entities, battle, damage, resources, unit stats, unit buffs, the merge grid, cheats; then
  // their scene components. Each joins at its place as it is written.
  builder.Register<Camera::Controller::CameraMoveController>().AsImplementedInterfaces().AsSelf();
  builder.Register<Battle::Controller::BattleEntityController>()
      .AsImplementedInterfaces<Battle::Controller::IBattleEntityRegistry>()
      .AsSelf();
  // One registration answers for three types: the battle start interface, the wave interface and
  // the class itself, which the build callback asks for.
  builder.Register<Battle::Controller::BattleController>()
      .AsImplementedInterfaces<Battle::Controller::IBattleStartController, Battle::Controller::IWaveController>()
      .AsSelf();
  builder.Register<Battle::Controller::DamageController>().AsImplementedInterfaces().AsSelf();
  // The wallet interface is declared on the battle side and the economy controller is registered
  // under it, so battle code can ask for a wallet without naming an economy type.
  builder.Register<Economy::Controller::ResourcesController>()
      .As<Battle::Controller::IUpgradeWallet>()
      .AsEntryPoint()
      .AsSelf();
  builder.Register<Battle::Controller::UnitStatsController>().AsImplementedInterfaces().AsSelf();
  builder.Register<Battle::Controller::UnitBuffController>().AsImplementedInterfaces().AsSelf();
  // The clip is an authored field of this context, not a registered service, so it is handed over
  // as a parameter under the name "mergeSound".
  builder.Register<Merge::Controller::MergeGridUnitsController>()
      .AsImplementedInterfaces<Merge::Controller::IMergeUnitsController>()
      .AsSelf()
      .WithParameter("mergeSound", mergeSound);
  builder.Register<Cheats::Controller::CheatsController>().AsImplementedInterfaces().AsSelf();
  // The five authored references from here to mainController follow one pattern: register what the
  // scene supplies, else warn with the field's name and go on. They may come after the services
  // because the callback that resolves those runs only when the container is built.
  if (Engine::Camera* camera = locationCamera.Get()) {
    builder.RegisterComponent(camera).AsSelf();
  } else {
    ::Core::Logger::Log::TraceWarning(::Core::Logger::LogTag::DI, this, "The location has no locationCamera.");
  }
  if (auto* grid = mergeGridViewController.Get()) {
    // The grid is the one authored component offered under an interface as well; the other four
    // are found by their class alone.
    builder.RegisterComponent(grid).AsImplementedInterfaces<Merge::ViewController::IMergeCellsController>().AsSelf();
  } else {
    ::Core::Logger::Log::TraceWarning(::Core::Logger::LogTag::DI, this, "The location has no mergeGridViewController.");
  }
  if (auto* flying = flyingResourcesController.Get()) {
    builder.RegisterComponent(flying).AsSelf();
  } else {
    ::Core::Logger::Log::TraceWarning(::Core::Logger::LogTag::DI, this, "The location has no flyingResourcesController.");
  }
  if (auto* enemyPositions = enemyPositionContainer.Get()) {
    builder.RegisterComponent(enemyPositions).AsSelf();
  } else {
    ::Core::Logger::Log::TraceWarning(::Core::Logger::LogTag::DI, this, "The location has no enemyPositionContainer.");
  }
  if (auto* main = mainController.Get()) {
    builder.RegisterComponent(main).AsSelf();
  } else {
    ::Core::Logger::Log::TraceWarning(::Core::Logger::LogTag::DI, this, "The location has no mainController.");
  }
  // Targeting sees only entities inside the battlefield; a location without one fights nowhere.
  if (auto* area = GetApplication().Scenes().FindObjectOfType<Battle::ViewController::BattleArea>(true)) {
    // Found by a search of the scenes, not through an authored field, so nothing has to be wired
    // in the context, but the object has to be there when Configure runs.
    builder.RegisterComponent(area).AsSelf();
  } else {
    ::Core::Logger::Log::TraceWarning(::Core::Logger::LogTag::DI, this, "The location has no BattleArea.");
  }
  // The battle's real-time delay after the last wave runs on the application's timers.
  builder.RegisterInstance(GetApplication().Routines()).AsSelf();
  // Every service exists before the first frame, made in the order above.
  builder.RegisterBuildCallback([](Engine::DI::Resolver& resolver) {
    // The results are dropped, since making the services is the point. Each is asked for by its
    // class, which works because all nine are registered with AsSelf; a service registered above
    // but not listed here is not requested by this callback. If one of them resolves another while
    // it is being made, that other one comes first, whatever its place in this list.
    resolver.Resolve<Camera::Controller::CameraMoveController>();
    resolver.Resolve<Battle::Controller::BattleEntityController>();
    resolver.Resolve<Battle::Controller::BattleController>();
    resolver.Resolve<Battle::Controller::DamageController>();
    resolver.Resolve<Economy::Controller::ResourcesController>();
    resolver.Resolve<Battle::Controller::UnitStatsController>();
    resolver.Resolve<Battle::Controller::UnitBuffController>();
    resolver.Resolve<Merge::Controller::MergeGridUnitsController>();
    resolver.Resolve<Cheats::Controller::CheatsController>();
  });
}

}  // namespace Game::Scopes
