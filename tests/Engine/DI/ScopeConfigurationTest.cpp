// The two scopes the game builds, with stand-in services: an application scope of configuration
// assets and run-long controllers, and a location scope that is its child.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/DI/ContainerBuilder.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace ScopeConfigurationTests {

using namespace Engine::DI;

// Both scopes' services write here: BuildRoot registers this one object and a location reaches it
// through its parent. Made lists constructions in order, Calls the lifecycle calls as
// "name.method", and tests clear them between phases so that each expectation covers one phase
// only.
struct Journal {
  std::vector<std::string> Made;
  std::vector<std::string> Calls;
  std::vector<std::string> Warnings;
};

class Recorded {
 protected:
  // Runs as a base constructor, so the name is noted before the derived class resolves its own
  // members. A service that is the first to ask for another therefore appears ahead of it in Made.
  Recorded(Resolver& resolver, std::string id) : journal(resolver.Resolve<Journal>()), name(std::move(id)) {
    journal.Made.push_back(name);
  }
  void Record(const char* what) { journal.Calls.push_back(name + "." + what); }

 private:
  Journal& journal;
  std::string name;
};

// Configuration assets.
class Asset {
 public:
  // Makes Asset polymorphic, so the concrete type can still be found from the plain Asset pointers
  // that BuildRoot registers.
  virtual ~Asset() = default;
};
// The common base by which BuildRoot sorts assets: UnitsInfo and WavesInfo derive from it and are
// listed as RemoteData, while Storage and Balance do not and are left out.
class RemoteData : public Asset {
 public:
  virtual std::string Address() const = 0;
};
class Storage : public Asset {};
class Balance : public Asset {};
class UnitsInfo : public RemoteData {
 public:
  std::string Address() const override { return "units"; }
};
class WavesInfo : public RemoteData {
 public:
  std::string Address() const override { return "waves"; }
};

class IModalsController {
 public:
  virtual ~IModalsController() = default;
  virtual int Depth() const = 0;
};
class ModalsController : Recorded, public IModalsController, public IStartable {
 public:
  explicit ModalsController(Resolver& resolver) : Recorded(resolver, "Modals") {}
  int Depth() const override { return 0; }
  void Start() override { Record("Start"); }
};

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
};
class AnalyticsController : Recorded, public IAnalytics {
 public:
  explicit AnalyticsController(Resolver& resolver) : Recorded(resolver, "Analytics") {}
};

// A component of an object made from a template; the object survives scene loads when kept.
class AudioController {
 public:
  // Set by a build callback in BuildRoot, so a true value shows that the callback ran on this very
  // object.
  bool KeptAcrossScenes = false;
};

// Infos may contain null entries, and its order is the order in which ResolveAll later lists the
// remote tables. The pointers are not owned here.
struct RootContext {
  std::vector<Asset*> Infos;
  std::function<AudioController*()> AudioTemplate;
};

// Registers the assets first, then the controllers, then two callbacks that force creation. The
// callbacks have run by the time the scope is returned. The journal is held by reference, so it
// has to outlive the scope.
std::unique_ptr<Scope> BuildRoot(const RootContext& context, Journal& journal) {
  ContainerBuilder builder;
  builder.RegisterInstance(journal);
  for (Asset* info : context.Infos) {
    // A missing asset costs one warning and only its own registration; the loop goes on, so the
    // entries behind it are still registered.
    if (info == nullptr) {
      journal.Warnings.push_back("Missing info in root scope context.");
      continue;
    }
    // The static type here is just Asset. The runtime type makes Resolve<WavesInfo>() work, and
    // the second call adds RemoteData only for assets that derive from it.
    builder.RegisterInstance(*info).AsRuntimeType().AsIfInstanceOf<RemoteData>();
  }
  builder.RegisterEntryPoint<ModalsController>().As<IModalsController>().AsSelf();
  builder.Register<AnalyticsController>().AsImplementedInterfaces<IAnalytics>().AsSelf();
  builder.RegisterComponentFromTemplate<AudioController>(context.AudioTemplate).AsSelf();
  // Comes before the callback that resolves the controllers, which is why "Audio" leads the Made
  // list although it is registered last.
  builder.RegisterBuildCallback([&journal](Resolver& r) {
    r.Resolve<AudioController>().KeptAcrossScenes = true;
    journal.Made.push_back("Audio");
  });
  // Resolving is what creates the two controllers during the build, in this order; the returned
  // references are not needed.
  builder.RegisterBuildCallback([](Resolver& r) {
    r.Resolve<IModalsController>();
    r.Resolve<AnalyticsController>();
  });
  return builder.Build();
}

// Location services.
class CameraMoveController : Recorded, public ITickable {
 public:
  explicit CameraMoveController(Resolver& resolver) : Recorded(resolver, "CameraMove") {}
  void Tick() override { Record("Tick"); }
};
class BattleEntityController : Recorded {
 public:
  explicit BattleEntityController(Resolver& resolver) : Recorded(resolver, "BattleEntity") {}
};
class BattleController : Recorded, public IInitializable, public ITickable {
 public:
  // Initialisation follows base, then member order: "Battle" is recorded, then the entities come
  // from the location scope and the modals from its parent, the root.
  explicit BattleController(Resolver& resolver)
      : Recorded(resolver, "Battle"),
        Entities(resolver.Resolve<BattleEntityController>()),
        Modals(resolver.Resolve<IModalsController>()) {}
  void Initialize() override { Record("Initialize"); }
  void Tick() override { Record("Tick"); }
  BattleEntityController& Entities;
  IModalsController& Modals;
};
class DamageController : Recorded {
 public:
  explicit DamageController(Resolver& resolver) : Recorded(resolver, "Damage") {}
};
class ResourcesController : Recorded, public IInitializable {
 public:
  // Storage is registered only in the root, so this lookup has to pass from the location to its
  // parent.
  explicit ResourcesController(Resolver& resolver) : Recorded(resolver, "Resources"), TheStorage(resolver.Resolve<Storage>()) {}
  void Initialize() override { Record("Initialize"); }
  Storage& TheStorage;
};
class UnitStatsController : Recorded, public IInitializable, public IStartable {
 public:
  // The result is dropped: the call only requires that Balance can be reached from a location,
  // since Resolve throws for an unregistered type.
  explicit UnitStatsController(Resolver& resolver) : Recorded(resolver, "UnitStats") { resolver.Resolve<Balance>(); }
  void Initialize() override { Record("Initialize"); }
  void Start() override { Record("Start"); }
};
class UnitBuffController : Recorded {
 public:
  explicit UnitBuffController(Resolver& resolver) : Recorded(resolver, "UnitBuff") {}
};
struct AudioClip {
  std::string Name;
};
class MergeGridUnitsController : Recorded, public IStartable {
 public:
  // The clip is looked up by name as well as type, so the string and the const AudioClip* must
  // both agree with the WithParameter call in BuildLocation.
  explicit MergeGridUnitsController(Resolver& resolver)
      : Recorded(resolver, "MergeGridUnits"), MergeSound(resolver.Parameter<const AudioClip*>("mergeSound")) {}
  void Start() override { Record("Start"); }
  const AudioClip* MergeSound;
};
class CheatsController : Recorded, public IStartable {
 public:
  explicit CheatsController(Resolver& resolver) : Recorded(resolver, "Cheats") {}
  void Start() override { Record("Start"); }
};

// Scene components of a location.
class IMergeGrid {
 public:
  virtual ~IMergeGrid() = default;
};
class MergeGridViewController : public IMergeGrid {
 public:
  // Scene components exist before the scope does, so they get their services through this method
  // instead of a constructor. The scope keeps ownership of what Units points to.
  void Inject(Resolver& resolver) { Units = &resolver.Resolve<MergeGridUnitsController>(); }
  MergeGridUnitsController* Units = nullptr;
};
class FlyingResourcesController {};
class LocationCamera {};
class EnemyPositionContainer {};
class MainController {
 public:
  void Inject(Resolver& resolver) { Battle = &resolver.Resolve<BattleController>(); }
  BattleController* Battle = nullptr;
};
class BattleArea {};

// Stands for the objects already present in a loaded scene. BuildLocation registers the components
// by address, so tests can compare what the scope resolves with these members.
struct LocationScene {
  MergeGridViewController MergeGrid;
  FlyingResourcesController FlyingResources;
  LocationCamera Camera;
  EnemyPositionContainer EnemyPositions;
  MainController Main;
  BattleArea Area;
  AudioClip MergeSound{"merge"};
};

// Builds a child of root in three steps: service registrations, a callback that creates the
// services, then the scene components that are injected with them. Moving the components ahead of
// the callback would let their injection decide the creation order.
std::unique_ptr<Scope> BuildLocation(Scope& root, LocationScene& scene) {
  ContainerBuilder builder;
  builder.Register<CameraMoveController>().AsImplementedInterfaces().AsSelf();
  builder.Register<BattleEntityController>().AsImplementedInterfaces().AsSelf();
  builder.Register<BattleController>().AsImplementedInterfaces().AsSelf();
  builder.Register<DamageController>().AsImplementedInterfaces().AsSelf();
  builder.Register<ResourcesController>().AsImplementedInterfaces().AsSelf();
  builder.Register<UnitStatsController>().AsImplementedInterfaces().AsSelf();
  builder.Register<UnitBuffController>().AsImplementedInterfaces().AsSelf();
  // The cast turns the address of a non-const clip into const AudioClip*, the type the constructor
  // asks for under this name.
  builder.Register<MergeGridUnitsController>()
      .AsImplementedInterfaces()
      .AsSelf()
      .WithParameter("mergeSound", static_cast<const AudioClip*>(&scene.MergeSound));
  builder.Register<CheatsController>().AsImplementedInterfaces().AsSelf();
  // Ahead of the scene components, so their injection finds these services made in this order
  // instead of making the ones it needs first.
  builder.RegisterBuildCallback([](Resolver& r) {
    r.Resolve<CameraMoveController>();
    // Has to precede BattleController. That class records itself before it resolves its entities,
    // so without this line Made would read "Battle", "BattleEntity".
    r.Resolve<BattleEntityController>();
    r.Resolve<BattleController>();
    r.Resolve<DamageController>();
    r.Resolve<ResourcesController>();
    r.Resolve<UnitStatsController>();
    r.Resolve<UnitBuffController>();
    r.Resolve<MergeGridUnitsController>();
    r.Resolve<CheatsController>();
  });
  builder.RegisterComponent(&scene.MergeGrid).AsImplementedInterfaces<IMergeGrid>().AsSelf();
  builder.RegisterComponent(&scene.FlyingResources).AsImplementedInterfaces().AsSelf();
  builder.RegisterComponent(&scene.Camera);
  builder.RegisterComponent(&scene.EnemyPositions);
  builder.RegisterComponent(&scene.Main);
  // Given a function that finds the component instead of the component itself; the lambda refers
  // to scene, so scene must exist when it is called.
  builder.RegisterComponentInScene<BattleArea>([&scene] { return &scene.Area; }).AsSelf();
  return builder.Build(root);
}

// Members are destroyed in reverse order, so root, declared last, goes before the journal, assets
// and audio controller it refers to.
class GameScopes : public testing::Test {
 protected:
  GameScopes() {
    // The null sits in the middle on purpose of coverage: there are assets before it and remote
    // tables after it, so both sides of the gap can be checked.
    context.Infos = {&storage, &balance, nullptr, &units, &waves};
    // Hands out the fixture's own controller instead of a copy, which lets tests check its flag
    // and address directly.
    context.AudioTemplate = [this] { return &audio; };
    root = BuildRoot(context, journal);
  }

  Journal journal;
  Storage storage;
  Balance balance;
  UnitsInfo units;
  WavesInfo waves;
  AudioController audio;
  RootContext context;
  std::unique_ptr<Scope> root;
};

TEST_F(GameScopes, RootRegistersAssetsAndCreatesItsControllersAtOnce) {
  EXPECT_EQ(journal.Warnings, std::vector<std::string>{"Missing info in root scope context."});
  EXPECT_EQ(&root->Resolve<Storage>(), &storage);
  EXPECT_EQ(&root->Resolve<Balance>(), &balance);
  // Entries after the missing one are still there, as their own type and as remote tables.
  EXPECT_EQ(&root->Resolve<WavesInfo>(), &waves);
  std::vector<std::string> addresses;
  // Four assets were registered, but only two are remote tables; they come back in the order of
  // Infos.
  for (RemoteData* table : root->ResolveAll<RemoteData>()) addresses.push_back(table->Address());
  EXPECT_EQ(addresses, (std::vector<std::string>{"units", "waves"}));

  EXPECT_EQ(journal.Made, (std::vector<std::string>{"Audio", "Modals", "Analytics"}));
  EXPECT_TRUE(audio.KeptAcrossScenes);
  // Two registered types lead to one object, not to one object each.
  EXPECT_EQ(&root->Resolve<IModalsController>(), &root->Resolve<ModalsController>());
  EXPECT_NE(root->TryResolve<IAnalytics>(), nullptr);

  root->Tick();
  // The first tick runs the pending Start. ModalsController is not tickable, so nothing else is
  // recorded.
  EXPECT_EQ(journal.Calls, std::vector<std::string>{"Modals.Start"});
}

TEST_F(GameScopes, LocationResolvesItsServicesInOrderThenDrivesThem) {
  // Uses up the root's Modals.Start before the lists are cleared, so it cannot mix with the
  // location's calls below.
  root->Tick();
  journal.Made.clear();
  journal.Calls.clear();
  LocationScene scene;
  auto location = BuildLocation(*root, scene);

  EXPECT_EQ(journal.Made, (std::vector<std::string>{"CameraMove", "BattleEntity", "Battle", "Damage", "Resources",
                                                    "UnitStats", "UnitBuff", "MergeGridUnits", "Cheats"}));
  // Initialize has already run during the build, for the three services that implement it and in
  // the order they were made. Start and Tick wait for the first location tick.
  EXPECT_EQ(journal.Calls,
            (std::vector<std::string>{"Battle.Initialize", "Resources.Initialize", "UnitStats.Initialize"}));

  EXPECT_EQ(scene.MergeGrid.Units, &location->Resolve<MergeGridUnitsController>());
  EXPECT_EQ(&location->Resolve<IMergeGrid>(), &scene.MergeGrid);
  EXPECT_EQ(scene.Main.Battle, &location->Resolve<BattleController>());
  EXPECT_EQ(&location->Resolve<BattleArea>(), &scene.Area);
  EXPECT_EQ(&location->Resolve<LocationCamera>(), &scene.Camera);
  EXPECT_EQ(location->Resolve<MergeGridUnitsController>().MergeSound, &scene.MergeSound);
  EXPECT_EQ(&location->Resolve<BattleController>().Modals, &root->Resolve<IModalsController>());
  EXPECT_EQ(&location->Resolve<ResourcesController>().TheStorage, &storage);

  journal.Calls.clear();
  // Two frames tell once-only calls from repeated ones: three Starts, then two Ticks per frame,
  // give 3 + 2 * 2 = 7 entries. The root's ticks add none.
  for (int frame = 0; frame < 2; ++frame) {
    root->Tick();
    location->Tick();
  }
  EXPECT_EQ(journal.Calls, (std::vector<std::string>{"UnitStats.Start", "MergeGridUnits.Start", "Cheats.Start",
                                                     "CameraMove.Tick", "Battle.Tick", "CameraMove.Tick",
                                                     "Battle.Tick"}));
}

TEST_F(GameScopes, NextLocationGetsFreshServicesAndTheRootIsUntouched) {
  LocationScene first;
  auto location = BuildLocation(*root, first);
  BattleController* firstBattle = &location->Resolve<BattleController>();
  location.reset();
  // The battle controller belonged to the location alone, so the root cannot find it once that
  // scope is gone.
  EXPECT_EQ(root->TryResolve<BattleController>(), nullptr);

  journal.Made.clear();
  LocationScene second;
  location = BuildLocation(*root, second);
  EXPECT_EQ(journal.Made.size(), 9u);  // none of the root's controllers was made again
  // The second scene gets the new scope's controller. Freshness is shown by the count of nine
  // above, as a new object may reuse a freed address.
  EXPECT_EQ(second.Main.Battle, &location->Resolve<BattleController>());
  EXPECT_NE(first.Main.Battle, nullptr);
  // Building the second location does not touch the first scene's component. The old pointer is
  // only compared here, not followed.
  EXPECT_EQ(first.Main.Battle, firstBattle);
  EXPECT_EQ(&root->Resolve<AudioController>(), &audio);
}

}  // namespace
