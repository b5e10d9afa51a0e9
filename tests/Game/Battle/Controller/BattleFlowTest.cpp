#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "Core/Analytics/AnalyticsController.h"
#include "Core/Analytics/MemoryAnalyticsClient.h"
#include "Engine/Camera/Camera.h"
#include "Engine/Object/GameObject.h"
#include "Game/Battle/Controller/BattleController.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Battle/Data/BattleWavesInfo.h"
#include "Game/Battle/Data/UnitsOnLocationsInfo.h"
#include "Game/Battle/ViewController/EnemyPosition.h"
#include "Game/Battle/ViewController/EnemyPositionContainer.h"
#include "Game/Battle/ViewController/EntityBaseStateMachine.h"
#include "Game/Camera/Controller/CameraMoveController.h"
#include "Game/Camera/ViewController/CameraMoveArea.h"
#include "Game/Camera/ViewController/CameraMoveAreaDirectTransitionHolder.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Merge/Controller/MergeGridUnitsController.h"
#include "Game/Merge/ViewController/MergeGridViewController.h"
#include "Quillfern/Persistence/SlotBase.h"
#include "Support/BattleHarness.h"

namespace BattleFlowTests {

using Core::Analytics::MissionEvent;
using Core::Analytics::MissionEventKind;
using Game::Battle::Controller::BattleController;
using Game::Battle::Data::BattleEntityInfo;
using Game::Battle::ViewController::BattleEntity;
using Game::Battle::ViewController::EnemyPosition;
using Game::Battle::ViewController::EnemyPositionContainer;
using Game::Battle::ViewController::EntityState;
using Game::Battle::ViewController::EntityType;
using Game::Camera::Data::CameraMoveAreaType;
using Game::Merge::Controller::MergeGridUnitsController;

std::string ShippedText(const std::string& relative) {
  std::ifstream in(std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data" / relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

BattleEntityInfo Row(float hitPoints, float attack, float attackRate) {
  BattleEntityInfo row;
  row.Speed = 20;
  row.HP = hitPoints;
  row.Attack = attack;
  row.AttackRate = attackRate;
  row.AttackRange = 1.5f;
  return row;
}

struct WaveEnd {
  bool Won;
  int Wave;
  friend bool operator==(const WaveEnd&, const WaveEnd&) = default;
};
void PrintTo(const WaveEnd& end, std::ostream* out) { *out << "(" << end.Won << ", " << end.Wave << ")"; }

// Location 1 of two in the harness: strong spiders on a 3 x 1 merge grid at the front (z -6),
// two formation columns of two places at the back (z 10, 12) and the spawner behind them
// (z 14). Skeletons die at the first blow, golems kill a spider with each of theirs. The camera
// has a battle and a merge area, so its moves are heard.
class BattleFlow : public testing::Test {
 protected:
  BattleFlow() {
    battle.content.Write("templates/Merge/MergeCellHighlight.json", ShippedText("templates/Merge/MergeCellHighlight.json"));
    Define(EntityType::Spider, false, Row(100, 50, 0.3f));
    Define(EntityType::Skeleton, true, Row(10, 1, 1));
    Define(EntityType::Golem, true, Row(10000, 1000, 0.3f));
    kinds.OnData(std::string("Location\tCollection\n1\tSpider\n\tSlime\n2\tSpider\n\tSlime\n\tImp\n"));
    battle.balance.SetTables({&battle.entitiesInfo, &battle.objects, &waves, &kinds});

    Engine::GameObject& formation = battle.app.Scenes().CreateGameObject("Enemy Positions");
    positions = &formation.AddComponent<EnemyPositionContainer>();
    for (int x = 0; x < 2; ++x) {
      EnemyPositionContainer::Column column;
      for (int y = 0; y < 2; ++y) {
        Engine::GameObject& slot = battle.app.Scenes().CreateGameObject("Slot", &formation.GetTransform());
        slot.GetTransform().SetPosition(SlotPosition(x, y));
        column.List().emplace_back(&slot.AddComponent<EnemyPosition>());
      }
      positions->Rows().List().push_back(std::move(column));
    }
    Engine::GameObject& spawner = battle.app.Scenes().CreateGameObject("Enemy Spawner");
    spawner.GetTransform().SetPosition(Spawner);
    positions->SetEnemySpawner(&spawner.GetTransform());

    Engine::GameObject& gridObject = battle.app.Scenes().CreateGameObject("Grid");
    gridObject.GetTransform().SetPosition({0, 0, -6});
    auto* grid = &gridObject.AddComponent<Game::Merge::ViewController::MergeGridViewController>();
    grid->SetSize(3, 1, {2, 2});
    MergeGridUnitsController::Services units;
    units.BattleEntityController = battle.controller;
    units.Balance = &battle.balance;
    units.BattleSlot = battleSlot.get();
    units.MergeGrid = grid;
    mergeUnits = std::make_unique<MergeGridUnitsController>(std::move(units));
    mergeUnits->Start();

    Engine::GameObject& view = battle.app.Scenes().CreateGameObject("Camera");
    camera = std::make_unique<Game::Camera::Controller::CameraMoveController>(&view.AddComponent<Engine::Camera>());
    AddArea("Battle Area", CameraMoveAreaType::Battle);
    AddArea("Merge Area", CameraMoveAreaType::Merge);
    camera->OnCameraMoveAreaTypeChangedEvent().Add([this](CameraMoveAreaType type) { cameraMoves.push_back(type); });
    battle.log.messages.clear();
  }

  static glm::vec3 SlotPosition(int x, int y) { return {-2.0f + 4.0f * x, 0, 10.0f + 2.0f * y}; }

  void Define(EntityType type, bool enemy, const BattleEntityInfo& row) {
    TestSupport::BattleHarness::EntityKind kind(type);
    kind.WithRow(row);
    if (enemy) kind.AsEnemy();
    battle.Define(kind);
  }

  void AddArea(const std::string& name, CameraMoveAreaType type) {
    Engine::GameObject& object = battle.app.Scenes().CreateGameObject(name);
    object.SetActive(false);
    auto& area = object.AddComponent<Game::Camera::ViewController::CameraMoveArea>();
    area.SetAreaType(type);
    area.SetAreaCameraPlace(&battle.app.Scenes().CreateGameObject("Camera Place", &object.GetTransform()).GetTransform());
    auto& holder = object.AddComponent<Game::Camera::ViewController::CameraMoveAreaDirectTransitionHolder>();
    holder.SetMovement(0, Engine::Ease::Linear);
    object.SetActive(true);
    camera->AddCameraDirectTransitionHolder(holder);
  }

  // The location's waves, one line per enemy: "wave kind level x y".
  void Waves(const std::vector<std::string>& rows) {
    std::string text = "Location\tWave\tCollection\tLevel\tX\tY\n";
    bool first = true;
    int lastWave = -1;
    for (const std::string& row : rows) {
      std::istringstream cells(row);
      int wave = 0;
      std::string kind, level, x, y;
      cells >> wave >> kind >> level >> x >> y;
      text += (first ? "1" : "") + std::string("\t") + (wave != lastWave ? std::to_string(wave) : "") + "\t" + kind +
              "\t" + level + "\t" + x + "\t" + y + "\n";
      first = false;
      lastWave = wave;
    }
    waves.OnData(text);
  }

  BattleController& Make() {
    BattleController::Services services;
    services.Balance = &battle.balance;
    services.Analytics = &analytics;
    services.BattleEntities = battle.controller;
    services.MergeGridUnits = mergeUnits.get();
    services.CameraMove = camera.get();
    services.EnemyPositions = positions;
    services.Routines = &battle.app.Routines();
    services.Progress = progress.get();
    controller = std::make_unique<BattleController>(services);
    controller->OnWaveBattleEndEvent.Add([this](bool won, int wave) { waveEnds.push_back({won, wave}); });
    controller->OnBattleStartEvent.Add([this] { ++battleStarts; });
    controller->OnBattleEndEvent.Add([this](bool won) { battleEnds.push_back(won); });
    controller->OnLastWaveWinEvent.Add([this](const std::vector<std::string>& added) { lastWaveKinds.push_back(added); });
    controller->Initialize();
    return *controller;
  }

  void SpawnUnits(int count) {
    for (int i = 0; i < count; ++i) mergeUnits->TrySpawnUnit(EntityType::Spider, 1);
  }

  // Frames until the wave-end count reaches ends (or about 20 s pass); ticks the battle as the
  // location scope would, after the frame's updates.
  bool RunUntilWaveEnds(std::size_t ends) {
    for (int frame = 0; frame < 1200 && waveEnds.size() < ends; ++frame) Frame();
    return waveEnds.size() >= ends;
  }
  void Frame() {
    battle.Step();
    controller->Tick();
  }

  std::vector<MissionEvent> WaveEvents() const {
    std::vector<MissionEvent> events;
    for (const MissionEvent& event : client.Events()) {
      if (event.Type == "Wave") events.push_back(event);
    }
    return events;
  }
  static MissionEvent Wave(MissionEventKind kind, int wave, int attempt, bool tutorial = true) {
    return Core::Analytics::AnalyticsController::MakeEvent(kind, "Wave", wave, attempt, tutorial);
  }

  static constexpr glm::vec3 Spawner{0, 0, 14};
  TestSupport::BattleHarness battle;
  Game::Battle::Data::BattleWavesInfo waves;
  Game::Battle::Data::UnitsOnLocationsInfo kinds;
  Core::Analytics::MemoryAnalyticsClient client;
  Core::Analytics::AnalyticsController analytics{&client};
  std::unique_ptr<Game::Data::ProgressSlot> progress = Quillfern::Persistence::MakeSlot<Game::Data::ProgressSlot>();
  std::unique_ptr<Game::Battle::Data::BattleSlot> battleSlot =
      Quillfern::Persistence::MakeSlot<Game::Battle::Data::BattleSlot>();
  EnemyPositionContainer* positions = nullptr;
  std::unique_ptr<MergeGridUnitsController> mergeUnits;
  std::unique_ptr<Game::Camera::Controller::CameraMoveController> camera;
  std::unique_ptr<BattleController> controller;
  std::vector<WaveEnd> waveEnds;
  int battleStarts = 0;
  std::vector<bool> battleEnds;
  std::vector<std::vector<std::string>> lastWaveKinds;
  std::vector<CameraMoveAreaType> cameraMoves;
};

// The current wave stands ready from the start: each enemy appears at the spawner facing -z
// with its two orders (walk to its place, then turn to face -z), and walks there.
TEST_F(BattleFlow, TheCurrentWaveWaitsInFormation) {
  Waves({"0 Skeleton 1 0 0", "0 Skeleton 1 1 1", "1 Golem 1 0 0"});
  progress->CurrentWave = 0;
  BattleController& flow = Make();
  ASSERT_EQ(flow.Enemies().size(), 2u);
  EXPECT_EQ(flow.GetWavesCount(), 2);
  EXPECT_FALSE(flow.IsWaveInProgress().Value());
  const glm::vec3 places[] = {SlotPosition(0, 0), SlotPosition(1, 1)};
  for (std::size_t i = 0; i < 2; ++i) {
    BattleEntity* enemy = flow.Enemies()[i].Get();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->Type(), EntityType::Skeleton);
    EXPECT_LT(glm::length(enemy->GetTransform().Position() - Spawner), 1e-4f);
    EXPECT_LT(glm::length(enemy->GetTransform().Forward() - glm::vec3(0, 0, -1)), 1e-4f);
    const auto& orders = enemy->StateMachine()->Orders();
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].State, EntityState::GoingToPosition);
    EXPECT_LT(glm::length(*orders[0].Position - places[i]), 1e-4f);
    EXPECT_EQ(orders[1].State, EntityState::LookAtPosition);
    EXPECT_LT(glm::length(*orders[1].Position - (places[i] + glm::vec3(0, 0, -1))), 1e-4f);
    EXPECT_FALSE(enemy->StateMachine()->EntityInBattle);
  }
  for (int frame = 0; frame < 120; ++frame) Frame();
  for (std::size_t i = 0; i < 2; ++i) {
    const glm::vec3 at = flow.Enemies()[i]->GetTransform().Position();
    EXPECT_LT(glm::length(glm::vec3(at.x, 0, at.z) - places[i]), 0.2f) << i;
  }
  EXPECT_TRUE(waveEnds.empty()) << "nothing is fought before the start";
}

// The start button's state follows the grid's units; starting takes every unit off the grid.
TEST_F(BattleFlow, TheStartButtonFollowsTheUnitsOnTheGrid) {
  Waves({"0 Golem 1 0 0"});
  BattleController& flow = Make();
  EXPECT_FALSE(flow.StartBattleButtonState().Value()) << "an empty grid";
  EXPECT_TRUE(flow.AutoEnableStartBattleButton().Value());
  SpawnUnits(1);
  EXPECT_TRUE(flow.StartBattleButtonState().Value());
  SpawnUnits(1);
  EXPECT_TRUE(flow.StartBattleButtonState().Value());
  flow.StartWave();
  EXPECT_FALSE(flow.StartBattleButtonState().Value()) << "the units left the grid";
  EXPECT_EQ(flow.UnitCount(), 2);
  EXPECT_EQ(flow.Units().size(), 2u);
  for (const auto& unit : flow.Units()) EXPECT_TRUE(unit->StateMachine()->EntityInBattle);
  EXPECT_EQ(mergeUnits->UnitsCount().Value(), 0);
  EXPECT_EQ(mergeUnits->SpawnedUnitsCount().Value(), 0) << "the spawn buttons refill";
  EXPECT_TRUE(flow.IsWaveInProgress().Value());
  EXPECT_EQ(battleStarts, 1);
  EXPECT_EQ(progress->WaveAttemptsCount.Value(), 1);

  // A second press during the fight changes nothing: the army stays the one that left the grid.
  SpawnUnits(1);
  flow.StartWave();
  EXPECT_EQ(flow.UnitCount(), 2);
  EXPECT_EQ(mergeUnits->UnitsCount().Value(), 1);
  EXPECT_EQ(battleStarts, 1);
  EXPECT_EQ(progress->WaveAttemptsCount.Value(), 1);
}

// Three waves won in a row: each win spawns the next wave and sends it into the fight in the
// same frame, with the surviving units and no battle start or end event; the last win ends the
// location, and 2 s of real time later (even with the game paused) the next location's new
// kinds are announced.
TEST_F(BattleFlow, ThreeWavesWonInARow) {
  Waves({"0 Skeleton 1 0 0", "1 Skeleton 1 1 0", "1 Skeleton 1 0 1", "2 Skeleton 1 1 1"});
  BattleController& flow = Make();
  SpawnUnits(2);
  flow.StartWave();
  EXPECT_EQ(cameraMoves, std::vector<CameraMoveAreaType>{CameraMoveAreaType::Battle});

  ASSERT_TRUE(RunUntilWaveEnds(1));
  EXPECT_EQ(waveEnds.back(), (WaveEnd{true, 1}));
  // Wave 1 joined the fight in that frame: its enemies at the spawner, already in battle.
  EXPECT_EQ(progress->CurrentWave.Value(), 1);
  EXPECT_EQ(progress->WaveAttemptsCount.Value(), 0);
  ASSERT_EQ(flow.Enemies().size(), 2u);
  EXPECT_EQ(flow.EnemyCount(), 2);
  for (const auto& enemy : flow.Enemies()) {
    ASSERT_NE(enemy.Get(), nullptr);
    EXPECT_TRUE(enemy->StateMachine()->EntityInBattle);
    EXPECT_LT(glm::length(enemy->GetTransform().Position() - Spawner), 1e-4f);
  }
  EXPECT_TRUE(flow.IsWaveInProgress().Value());
  EXPECT_EQ(flow.UnitCount(), 2);

  ASSERT_TRUE(RunUntilWaveEnds(3));
  EXPECT_EQ(waveEnds, (std::vector<WaveEnd>{{true, 1}, {true, 2}, {true, 3}}));
  EXPECT_EQ(battleStarts, 1);
  EXPECT_EQ(battleEnds, std::vector<bool>{true});
  EXPECT_TRUE(flow.IsLocationDone());
  EXPECT_TRUE(flow.IsWaveInProgress().Value());
  EXPECT_EQ(progress->CurrentWave.Value(), 2) << "the last wave is not passed";
  EXPECT_EQ(progress->BattleCount, 0);
  // Every wave started sends the camera to the field again; it never goes back.
  EXPECT_EQ(cameraMoves, std::vector<CameraMoveAreaType>(3, CameraMoveAreaType::Battle));
  EXPECT_EQ(WaveEvents(), (std::vector<MissionEvent>{Wave(MissionEventKind::Started, 0, 1),
                                                     Wave(MissionEventKind::Completed, 0, 1),
                                                     Wave(MissionEventKind::Started, 1, 0),
                                                     Wave(MissionEventKind::Completed, 1, 0),
                                                     Wave(MissionEventKind::Started, 2, 0)}))
      << "no wave event for the last wave's end";

  // The ticks stop: nothing more is ended, even with no enemies left.
  battle.app.GetTime().SetTimeScale(0);
  for (int frame = 0; frame < 110; ++frame) Frame();
  EXPECT_EQ(waveEnds.size(), 3u);
  EXPECT_TRUE(lastWaveKinds.empty()) << "not before 2 s";
  for (int frame = 0; frame < 20; ++frame) Frame();
  EXPECT_EQ(lastWaveKinds, (std::vector<std::vector<std::string>>{{"Imp"}}));
}

// A lost wave 1: its enemies go, the same wave stands up again at the spawner, the camera goes
// back to the merge grid, one more battle is counted, and the wave stays 1.
TEST_F(BattleFlow, ALostWaveIsSetUpAgain) {
  Waves({"0 Skeleton 1 0 0", "1 Golem 1 0 0"});
  BattleController& flow = Make();
  SpawnUnits(2);
  flow.StartWave();
  ASSERT_TRUE(RunUntilWaveEnds(2));
  EXPECT_EQ(waveEnds, (std::vector<WaveEnd>{{true, 1}, {false, 2}}));
  EXPECT_EQ(battleEnds, std::vector<bool>{false});
  EXPECT_EQ(battleStarts, 1);
  EXPECT_FALSE(flow.IsWaveInProgress().Value());
  EXPECT_FALSE(flow.IsLocationDone());
  EXPECT_EQ(progress->CurrentWave.Value(), 1);
  EXPECT_EQ(progress->BattleCount, 1);
  EXPECT_EQ(cameraMoves, (std::vector<CameraMoveAreaType>{CameraMoveAreaType::Battle, CameraMoveAreaType::Battle,
                                                          CameraMoveAreaType::Merge}));
  EXPECT_EQ(WaveEvents(), (std::vector<MissionEvent>{Wave(MissionEventKind::Started, 0, 1),
                                                     Wave(MissionEventKind::Completed, 0, 1),
                                                     Wave(MissionEventKind::Started, 1, 0),
                                                     Wave(MissionEventKind::Failed, 1, 0)}));
  // The golem that won was despawned; a new one waits at the spawner with its orders, out of
  // the fight, and is the only entity left.
  ASSERT_EQ(flow.Enemies().size(), 1u);
  BattleEntity* golem = flow.Enemies()[0].Get();
  ASSERT_NE(golem, nullptr);
  EXPECT_LT(glm::length(golem->GetTransform().Position() - Spawner), 1e-4f);
  EXPECT_EQ(golem->StateMachine()->Orders().size(), 2u);
  EXPECT_FALSE(golem->StateMachine()->EntityInBattle);
  EXPECT_EQ(battle.controller->Entities().Count(), 1);

  // The next start is a second attempt at wave 1.
  SpawnUnits(1);
  flow.StartWave();
  EXPECT_EQ(progress->WaveAttemptsCount.Value(), 1);
  EXPECT_EQ(WaveEvents().back(), Wave(MissionEventKind::Started, 1, 1)) << "one battle counted: still a tutorial wave";
  SpawnUnits(1);
  ASSERT_TRUE(RunUntilWaveEnds(3));
  EXPECT_EQ(waveEnds.back(), (WaveEnd{false, 2}));
  flow.StartWave();
  EXPECT_EQ(WaveEvents().back(), Wave(MissionEventKind::Started, 1, 2, false)) << "two battles counted";
}

// A start with no units and a wave none of whose enemies could spawn: both sides are empty at
// the next tick, which counts as lost.
TEST_F(BattleFlow, BothSidesEmptyCountsAsLost) {
  Waves({"0 Unknown 1 0 0"});
  BattleController& flow = Make();
  EXPECT_TRUE(flow.Enemies().empty());
  flow.StartWave();
  EXPECT_EQ(flow.EnemyCount(), 0);
  EXPECT_EQ(flow.UnitCount(), 0);
  flow.Tick();
  EXPECT_EQ(waveEnds, (std::vector<WaveEnd>{{false, 1}}));
  EXPECT_EQ(battleEnds, std::vector<bool>{false});
  EXPECT_EQ(progress->CurrentWave.Value(), 0);
  flow.Tick();
  EXPECT_EQ(waveEnds.size(), 1u) << "a lost wave waits for the next start";
}

// Bad wave data is logged and skipped; the wave keeps what could spawn.
TEST_F(BattleFlow, SpawnWaveSkipsWhatItCannotSpawn) {
  Waves({"0 Skeleton 1 0 0", "0 Dragon 1 0 1", "0 skeleton 1 1 0", "0 Skeleton 1 2 0", "0 Skeleton 1 0 2",
         "0 Skeleton 1 -1 0", "0 Spider 1 1 1", "0 Ninja 1 1 0", "0 Skeleton 1 1 1"});
  BattleController& flow = Make();
  EXPECT_EQ(battle.log.Errors(),
            (std::vector<std::string>{"Unknown entity type 'Dragon'.", "Unknown entity type 'skeleton'.",
                                      "Try spawn 'Spider', but this entity is not enemy.",
                                      "Try spawn entity type = 'Ninja', level = '1', but entity not found."}));
  ASSERT_EQ(flow.Enemies().size(), 2u) << "the first and the last row";
  battle.Step();
  EXPECT_EQ(battle.controller->Entities().Count(), 2) << "the spider was despawned again";

  EXPECT_FALSE(flow.SpawnWave(1)) << "past the last wave";
  EXPECT_FALSE(flow.IsWaveInProgress().Value());
  battle.log.messages.clear();
  battle.balance.SetTables({&battle.entitiesInfo, &waves, &kinds});
  EXPECT_FALSE(flow.SpawnWave(0));
  EXPECT_EQ(battle.log.Errors(), std::vector<std::string>{"BattleEntityObjectsContainer not found."});
}

// The kinds the next location adds: its list less one occurrence of each kind of the current
// one; none in the last location.
TEST_F(BattleFlow, TheNextLocationsNewKinds) {
  struct Case {
    std::string Table;
    int Location;
    bool Found;
    std::vector<std::string> New;
  };
  const std::string twoLocations = "Location\tCollection\n1\tSpider\n\tSlime\n2\tSpider\n\tSlime\n\tImp\n";
  const Case cases[] = {
      {twoLocations, 1, true, {"Imp"}},
      {twoLocations, 2, false, {}},
      {"Location\tCollection\n1\tSpider\n2\tSpider\n\tSpider\n\tDruid\n", 1, true, {"Spider", "Druid"}},
      {"Location\tCollection\n1\tSpider\n\tSlime\n2\tSlime\n", 1, true, {}},
  };
  Waves({"0 Skeleton 1 0 0"});
  for (const Case& each : cases) {
    kinds.OnData(each.Table);
    progress->CurrentLocation = each.Location;
    BattleController flow(BattleController::Services{.Balance = &battle.balance, .Progress = progress.get()});
    flow.Initialize();
    std::vector<std::string> found{"stale"};
    EXPECT_EQ(flow.TryGetNewWarriorsList(found), each.Found) << each.Table << each.Location;
    EXPECT_EQ(found, each.New) << each.Table << each.Location;
    flow.Dispose();
  }
}

}  // namespace BattleFlowTests
