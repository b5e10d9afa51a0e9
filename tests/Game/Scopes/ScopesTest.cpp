/*
 * Checks what the root scope and the location scope register, and that their objects really work
 * together once scenes are loaded. One test builds a root scope from hand-written tables, one of
 * them missing; the other two run the shipped content from Boot to Location_1. The lists returned
 * by Describe pin the registrations, and resolving from the scopes then checks the live objects
 * behind them. The order is fixed: types are registered with the application first, loading a
 * scene builds its scope, and stepping frames brings in the location.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Assets/Asset.h"
#include "Engine/DI/ContainerBuilder.h"
#include "Engine/DI/ScopeContext.h"
#include "Engine/Scene/SceneManager.h"
#include "Core/Audio/Controller/AudioController.h"
#include "Engine/Audio/SilentAudioBackend.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Game/Battle/Controller/BattleEntityController.h"
#include "Game/Battle/Controller/DamageController.h"
#include "Game/Battle/Controller/UnitBuffController.h"
#include "Game/Battle/Controller/UnitStatsController.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/GameComponents.h"
#include "Game/Merge/Controller/MergeGridUnitsController.h"
#include "Game/Merge/ViewController/MergeGridViewController.h"
#include "Game/Scopes/LocationScopeContext.h"
#include "Game/Scopes/ProjectRootScopeContext.h"
#include "Quillfern/Persistence/Storage.h"
#include "Support/SceneFixture.h"

namespace ScopesTests {

namespace fs = std::filesystem;

const fs::path ShippedContent = fs::path(MERGECAMP_SOURCE_DIR) / "data";

// Has no tie to Engine::Asset, so resolving it from the scope proves that the table's own
// declaration reached the container.
class IWaveTable {
 public:
  virtual ~IWaveTable() = default;
  virtual int WaveCount() const = 0;
};

// A table asset that declares an interface, as remote tables will.
class WavesTable final : public Engine::Asset, public IWaveTable {
 public:
  int WaveCount() const override { return count; }
  // The registration is typed on Engine::Asset and says nothing of other bases, so the interface
  // has to be named here. This is what lets Resolve<IWaveTable>() find the table in the test
  // below.
  void ExposeInterfaces(Engine::DI::RegistrationBuilder<Engine::Asset>& registration) const override {
    registration.AsIfInstanceOf<IWaveTable>();
  }
  // Ties the key in the asset file to the member, so {"count": 4} makes WaveCount() return 4. The
  // member can stay private because its pointer is taken inside the class.
  static constexpr auto Fields() { return std::tuple{Engine::Field("count", &WavesTable::count)}; }

 private:
  int count = 0;
};

// The plain case beside WavesTable: it declares no interface and is resolved by its own type.
class ShopTable final : public Engine::Asset {
 public:
  int price = 0;
  static constexpr auto Fields() { return std::tuple{Engine::Field("price", &ShopTable::price)}; }
};

// Every entry of infos is registered as its own type and what it declares; a missing one is
// reported and the ones after it still count.
TEST(RootScope, RegistersEachInfoAndReportsTheMissingOne) {
  TestSupport::TempDir content;
  TestSupport::TempDir data;
  fs::create_directories(content.Path() / "settings");
  fs::copy_file(ShippedContent / "settings" / "Storage.json", content.Path() / "settings" / "Storage.json");
  content.Write("assets/Tables/Shop.json", R"({"$type": "ShopTable", "price": 7})");
  content.Write("assets/Tables/Waves.json", R"({"$type": "WavesTable", "count": 4})");
  // The null stands between two good entries on purpose: a scope that stopped at the gap would
  // still have Shop but would lose Waves.
  content.Write("scenes/Root.json", R"({"objects": [{"name": "Scope", "components": [
    {"type": "ProjectRootScopeContext", "infos": ["Tables/Shop", null, "Tables/Waves"]}]}]})");
  Engine::Application app(TestSupport::SettingsFor(content.Path(), data.Path()));
  Game::RegisterGameTypes(app);
  // Both names must match the $type entries of the asset files and be registered before the load,
  // since loading the scene reads the tables.
  app.Assets().Register<WavesTable>("WavesTable");
  app.Assets().Register<ShopTable>("ShopTable");
  // Attached before the scene is loaded, because the warnings checked below are logged while the
  // scope is being built.
  TestSupport::LogCapture log(app.GetLogger());

  ASSERT_TRUE(app.Scenes().LoadSceneNow("Root").Loaded);
  auto* root = app.Scenes().FindObjectOfType<Game::Scopes::ProjectRootScopeContext>(true);
  ASSERT_NE(root, nullptr);
  Engine::DI::Scope& scope = *root->GetScope();
  EXPECT_EQ(scope.Resolve<ShopTable>().price, 7);
  EXPECT_EQ(scope.Resolve<WavesTable>().WaveCount(), 4);
  // IWaveTable is the second base of the table, so its address can differ from that of the whole
  // object. The cast makes both sides the same pointer type, and equality then means one shared
  // instance instead of a second copy.
  EXPECT_EQ(&scope.Resolve<IWaveTable>(), static_cast<IWaveTable*>(&scope.Resolve<WavesTable>()));
  // Storage is not listed in infos, so the scope has to register it by itself; its settings file
  // was copied in above.
  EXPECT_NE(scope.TryResolve<Quillfern::Persistence::Storage>(), nullptr);

  // Whole messages are kept, not just their texts, because the tag and the context are checked as
  // well. Other log types are left out so that they cannot shift the indexes used below.
  std::vector<Engine::LogMessage> warnings;
  for (const auto& message : log.messages) {
    if (message.Type == Engine::LogType::Warning) warnings.push_back(message);
  }
  // Has to be an assert, since the lines after it index into the list. The order is checked too:
  // the missing entry is reported before the absent audio template.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].Message, "Missing info in root scope context.");
  EXPECT_EQ(warnings[0].Tag, "DI");
  // The context is the id of the scope component, which leads from the log entry back to the
  // object whose list has the gap.
  EXPECT_EQ(warnings[0].Context, root->GetId());
  // This scope names no audio template: the game goes on without sound, and says so.
  EXPECT_EQ(warnings[1].Message, "No audioController template in root scope context: the game is silent.");
  EXPECT_EQ(scope.TryResolve<Core::Audio::Controller::AudioController>(), nullptr);
}

// What the shipped scopes register: a service added to either scope shows up here.
TEST(ShippedScopes, RegisterWhatTheyList) {
  TestSupport::TempDir data;
  Engine::Application app(TestSupport::SettingsFor(ShippedContent, data.Path()));
  Game::RegisterGameTypes(app);
  ASSERT_TRUE(app.Scenes().LoadSceneNow("Boot").Loaded);
  auto* root = app.Scenes().FindObjectOfType<Game::Scopes::ProjectRootScopeContext>(true);
  ASSERT_NE(root, nullptr);
  // What a column table resolves as, besides its own type.
  const std::string Column = "Quillfern::Helpers::Utils::RemoteData, Game::Core::Utils::ColumnRemoteData";
  // Each line reads as the registered type, then "as", then the types it can be resolved by.
  // Tables are all registered as Engine::Asset, so their own type shows only after "as".
  // BuildingsInfo is written out because it resolves as RemoteData but not as ColumnRemoteData, so
  // Column does not fit it. The vectors are compared element by element, so a changed order fails
  // just as a missing entry does.
  EXPECT_EQ(root->GetScope()->Describe(),
            (std::vector<std::string>{
                "Quillfern::Persistence::Storage as Quillfern::Persistence::Storage",
                "Engine::Asset as Game::Core::Controller::Balance",
                "Engine::Asset as Core::Modals::ModalsInfo",
                "Engine::Asset as Game::Economy::Data::ResourcesInfo",
                "Engine::Asset as Game::Tycoon::Data::BuildingsInfo, Quillfern::Helpers::Utils::RemoteData",
                "Engine::Asset as Game::Tycoon::Data::WorkersInfo, " + Column,
                "Engine::Asset as Game::Battle::Data::BattleEntitiesInfo, " + Column,
                "Engine::Asset as Game::Battle::Data::BattleWavesInfo, " + Column,
                "Engine::Asset as Game::Battle::Data::BattleUnitsSpawnCountInfo, " + Column,
                "Engine::Asset as Game::Battle::Data::UnitBuffsInfo, " + Column,
                "Engine::Asset as Game::Battle::Data::UnitsOnLocationsInfo, " + Column,
                "Engine::Asset as Game::Battle::Data::UnitStatUpgradesInfo, " + Column,
                "Engine::Asset as Game::Battle::Data::UnitIconsInfo",
                "Engine::Asset as Game::Battle::Data::BattleEntityObjectsContainer",
                "Game::Core::Controller::TablesInitializer as Engine::DI::IInitializable",
                "Core::Modals::ModalsController<Core::Modals::UI::CanvasModal> as Core::Modals::IModalsController, "
                "Core::Modals::ModalsController<Core::Modals::UI::CanvasModal>, Engine::DI::IStartable",
                "Core::Analytics::JsonLinesAnalyticsClient as Core::Analytics::IAnalyticsClient",
                "Core::Analytics::AnalyticsController as Core::Analytics::AnalyticsController",
                "Core::Audio::Controller::AudioController as Core::Audio::Controller::AudioController"}));

  // Boot leads on to the location over the next frames. The loop stops as soon as the location is
  // active, and after 10 frames at the latest.
  for (int frame = 0; frame < 10 && app.Scenes().GetActiveScene().GetName() != "Location_1"; ++frame) {
    app.Step(1.0f / 60.0f);
  }
  auto* location = app.Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
  ASSERT_NE(location, nullptr);
  // The root scope found in Boot is still the parent here, so it has outlived the scene change;
  // the storage is resolved from it again further down.
  EXPECT_EQ(location->GetScope()->Parent(), root->GetScope());
  // The interfaces matter as much as the classes: BattleController must be listed under six types,
  // DamageController only under its own. Dropping an interface from a registration fails here even
  // though the class can still be resolved.
  EXPECT_EQ(location->GetScope()->Describe(),
            (std::vector<std::string>{"Game::Camera::Controller::CameraMoveController as Engine::DI::ITickable, "
                                      "Game::Camera::Controller::CameraMoveController",
                                      "Game::Battle::Controller::BattleEntityController as "
                                      "Game::Battle::Controller::IBattleEntityRegistry, "
                                      "Game::Battle::Controller::BattleEntityController",
                                      "Game::Battle::Controller::BattleController as "
                                      "Game::Battle::Controller::IBattleStartController, "
                                      "Game::Battle::Controller::IWaveController, Engine::DI::IInitializable, "
                                      "Engine::DI::ITickable, Engine::DI::IDisposable, "
                                      "Game::Battle::Controller::BattleController",
                                      "Game::Battle::Controller::DamageController as "
                                      "Game::Battle::Controller::DamageController",
                                      "Game::Economy::Controller::ResourcesController as Game::Battle::Controller::IUpgradeWallet, "
                                      "Engine::DI::IInitializable, Engine::DI::IDisposable, "
                                      "Game::Economy::Controller::ResourcesController",
                                      "Game::Battle::Controller::UnitStatsController as Engine::DI::IInitializable, "
                                      "Engine::DI::IStartable, Game::Battle::Controller::UnitStatsController",
                                      "Game::Battle::Controller::UnitBuffController as "
                                      "Game::Battle::Controller::UnitBuffController",
                                      "Game::Merge::Controller::MergeGridUnitsController as "
                                      "Game::Merge::Controller::IMergeUnitsController, Engine::DI::IStartable, "
                                      "Game::Merge::Controller::MergeGridUnitsController",
                                      "Game::Cheats::Controller::CheatsController as Engine::DI::IStartable, "
                                      "Game::Cheats::Controller::CheatsController",
                                      "Engine::Camera as Engine::Camera",
                                      "Game::Merge::ViewController::MergeGridViewController as "
                                      "Game::Merge::ViewController::IMergeCellsController, "
                                      "Game::Merge::ViewController::MergeGridViewController",
                                      "Game::Economy::Controller::FlyingResourcesController as "
                                      "Game::Economy::Controller::FlyingResourcesController",
                                      "Game::Battle::ViewController::EnemyPositionContainer as "
                                      "Game::Battle::ViewController::EnemyPositionContainer",
                                      "Game::Core::Controller::MainController as Game::Core::Controller::MainController",
                                      "Game::Battle::ViewController::BattleArea as "
                                      "Game::Battle::ViewController::BattleArea",
                                      "Engine::RoutineRunner as Engine::RoutineRunner"}));
  // The unit statistics were made, initialised over the saved battle slot and, with the first
  // frame of the location, started.
  app.Step(1.0f / 60.0f);
  auto* stats = location->GetScope()->TryResolve<Game::Battle::Controller::UnitStatsController>();
  ASSERT_NE(stats, nullptr);
  // An assert, because the price read next relies on an initialised controller.
  ASSERT_TRUE(stats->IsInitialized());
  // The data folder starts out empty, so nothing has been bought yet and this is the price of the
  // first attack upgrade in the shipped tables. A change to that data has to be matched here.
  EXPECT_FLOAT_EQ(stats->AttackUpgrade()->NextPrice(), 100);
  // The slot comes from the storage in the root scope, not from the location's own registrations.
  // Its upgrade entries are expected although the test never adds one.
  auto* battle = root->GetScope()->Resolve<Quillfern::Persistence::Storage>().Get<Game::Battle::Data::BattleSlot>();
  ASSERT_NE(battle, nullptr);
  // The three statistics and the party limit.
  EXPECT_EQ(battle->EntityUpgrades.Count(), 4);
  EXPECT_NE(location->GetScope()->TryResolve<Game::Battle::Controller::DamageController>(), nullptr);
  EXPECT_NE(location->GetScope()->TryResolve<Game::Battle::Controller::UnitBuffController>(), nullptr);
  // The merge grid started with the scene's grid and the shipped party limit of level 0.
  auto* merge = location->GetScope()->TryResolve<Game::Merge::Controller::MergeGridUnitsController>();
  ASSERT_NE(merge, nullptr);
  ASSERT_NE(merge->MergeGrid(), nullptr);
  // Pointer equality: the controller must work on the very grid the location scope holds, not on
  // another one of the same size.
  EXPECT_EQ(merge->MergeGrid(), location->MergeGrid());
  EXPECT_EQ(merge->MergeGrid()->Cells().size(), 15u);
  // The limit of 3 and the price of 50 belong to a fresh save, like the attack price above, so
  // rebalancing the shipped tables changes these numbers without any change in code.
  EXPECT_EQ(merge->MaxUnitCount().Value(), 3);
  EXPECT_FLOAT_EQ(merge->CoinsNextPrice(), 50);
  EXPECT_EQ(location->MergeSound().Name, "merge");
  // The registry the damage rules reach splashes and deaths through, with the scene's field.
  auto* entities = location->GetScope()->TryResolve<Game::Battle::Controller::BattleEntityController>();
  ASSERT_NE(entities, nullptr);
  // The interface and the class must give the same object. Two instances would leave users of the
  // interface looking at a different registry from the one that holds the battle field.
  EXPECT_EQ(location->GetScope()->TryResolve<Game::Battle::Controller::IBattleEntityRegistry>(), entities);
  EXPECT_NE(entities->GetBattleArea(), nullptr);
  app.Quitting.Invoke();
}

// The audio controller is made while the root scope is built, before the first frame, is kept
// across the scene chain, and its music loops from the start through every scene.
TEST(ShippedScopes, KeepTheAudioControllerAndItsMusicAcrossScenes) {
  TestSupport::TempDir data;
  Engine::Application app(TestSupport::SettingsFor(ShippedContent, data.Path()));
  Game::RegisterGameTypes(app);
  ASSERT_TRUE(app.Scenes().LoadSceneNow("Boot").Loaded);
  // No frame has been stepped yet, so finding the controller here shows that loading the scene was
  // enough to create it.
  auto* audio = app.Scenes().FindObjectOfType<Core::Audio::Controller::AudioController>(true);
  ASSERT_NE(audio, nullptr);
  // Living in the scene that is kept across loads is what protects the object when Boot gives way
  // to the next scene.
  EXPECT_EQ(&audio->GetGameObject().GetScene(), &app.Scenes().DontDestroyOnLoadScene());

  for (int frame = 0; frame < 10 && app.Scenes().GetActiveScene().GetName() != "Location_1"; ++frame) {
    app.Step(1.0f / 60.0f);
  }
  ASSERT_EQ(app.Scenes().GetActiveScene().GetName(), "Location_1");
  // The same address as before the scene change means the controller was carried over, not
  // destroyed and made again.
  EXPECT_EQ(app.Scenes().FindObjectOfType<Core::Audio::Controller::AudioController>(true), audio);
  // The cast is to a reference, so an application running on another backend throws std::bad_cast
  // here instead of handing back a null to check.
  const auto& backend = dynamic_cast<Engine::SilentAudioBackend&>(app.AudioBackend());
  // Exactly one: 0 would mean the music stopped on the way, 2 that a later scene started it a
  // second time. The assert also guards the front() calls below against an empty list.
  ASSERT_EQ(backend.PlayingCount("music_loop"), 1);
  EXPECT_TRUE(backend.Playing().front().Loop);
  // A loop at volume 0 would still count as playing, so the volume is checked separately.
  EXPECT_GT(backend.Playing().front().Volume, 0.0f);
  app.Quitting.Invoke();
}

}  // namespace ScopesTests
