#pragma once
// A small tycoon scene of its own over the booted game (storage, balance and catalogue from
// the shipped application scope): a location scope, the coin panel and flying labels, and
// an idle area (places in a row at z 0), the workers controller, and four buildings under one
// TycoonController, each with three rank looks, three work places (z 5, 7 and 9 in front of
// it, so figures reach them at different times) and an unload point:
//
//   Farm    coin, levels 0..20 (Amount 10+level, Time 5+level, level price coin=10+level);
//           ranks 0..4 at levels 0, 5, 10, 15, 20 (prices coin=10; coin=50,wood=5; coin=100;
//           coin=150; coin=200);
//   Mill    wood, levels 0..20 (Amount 3, Time 6, level price coin=5+level); ranks 0 (coin=20)
//           and 1 (coin=60) at levels 0 and 3: rank 2 has no record and runs to level 20;
//   Broken  gem, levels 0..20 and no rank records at all (a table fault);
//   Ghost   a building of the scene the table does not have.
//
// The table replaces the shipped buildings table's records; the tycoon and economy slots start
// empty. Tests set the saved state they need, then Start() loads the scene and runs the
// tycoon start.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/DI/Scope.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Game/Economy/Data/EconomySlot.h"
#include "Game/GameComponents.h"
#include "Game/Scopes/LocationScopeContext.h"
#include "Game/Tycoon/Controller/BuildingController.h"
#include "Game/Tycoon/Controller/BuildingsController.h"
#include "Game/Tycoon/Controller/TycoonController.h"
#include "Game/Tycoon/Controller/WorkersController.h"
#include "Game/Tycoon/Data/BuildingsInfo.h"
#include "Game/Tycoon/Data/TycoonSlot.h"
#include "Game/Tycoon/UI/BuildingUI.h"
#include "Quillfern/Persistence/Storage.h"
#include "Support/SceneFixture.h"

namespace TycoonTesting {

using Quillfern::Helpers::Utils::TableRow;
using Quillfern::Helpers::Utils::TableRows;

struct Block {
  std::string Id;
  std::string Product;
  // Per data row: level, level price, amount, time; then rank and rank price (blank for none).
  std::vector<std::vector<std::string>> Rows;
};

inline TableRows SheetOf(const std::vector<Block>& blocks) {
  std::size_t rows = 0;
  for (const Block& block : blocks) rows = std::max(rows, block.Rows.size());
  const std::size_t width = blocks.size() * 10;
  TableRows sheet;
  TableRow marker(width);
  marker[0] = "Location";
  marker[1] = "1";
  sheet.push_back(marker);
  sheet.push_back(TableRow(width, "title"));
  for (std::size_t r = 0; r < rows; ++r) {
    TableRow row(width);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      const Block& block = blocks[b];
      if (r == 0) {
        row[b * 10] = block.Id;
        row[b * 10 + 1] = "1";
        row[b * 10 + 2] = block.Product;
        row[b * 10 + 3] = block.Id + "Upgrade";
      }
      if (r < block.Rows.size()) {
        for (std::size_t c = 0; c < block.Rows[r].size(); ++c) row[b * 10 + 4 + c] = block.Rows[r][c];
      }
    }
    sheet.push_back(row);
  }
  return sheet;
}

inline std::vector<Block> FixtureBlocks() {
  Block farm{"Farm", "coin", {}};
  const std::vector<std::string> farmRanks{"coin=10", "coin=50,wood=5", "coin=100", "coin=150", "coin=200"};
  for (int level = 0; level <= 20; ++level) {
    std::vector<std::string> row{std::to_string(level), "coin=" + std::to_string(10 + level),
                                 std::to_string(10 + level), std::to_string(5 + level)};
    if (level % 5 == 0) {
      row.push_back(std::to_string(level / 5));
      row.push_back(farmRanks[static_cast<std::size_t>(level / 5)]);
    }
    farm.Rows.push_back(row);
  }
  // Every block fills every data row: the parse gives each building one level per row.
  Block mill{"Mill", "wood", {}};
  Block broken{"Broken", "gem", {}};
  for (int level = 0; level <= 20; ++level) {
    std::vector<std::string> row{std::to_string(level), "coin=" + std::to_string(5 + level), "3", "6"};
    if (level == 0) row.insert(row.end(), {"0", "coin=20"});
    if (level == 3) row.insert(row.end(), {"1", "coin=60"});
    mill.Rows.push_back(row);
    broken.Rows.push_back({std::to_string(level), "coin=1", "1", "1"});
  }
  return {farm, mill, broken};
}

// One building of the scene: its object with view, controller, work process, rank looks and
// places.
inline std::string BuildingObject(const std::string& id, float x) {
  const std::string path = "Tycoon/Buildings/" + id;
  std::string places;
  for (int i = 0; i < 3; ++i) {
    // Positions are the building's own (it stands at z 12).
    places += R"({"name": "Place )" + std::to_string(i) + R"(", "transform": {"position": [0, 0, )" +
              std::to_string(-7 + 2 * i) + R"(]}, "components": [{"type": "WorkerPlaceView"}]},)";
  }
  return R"({"name": ")" + id + R"(", "transform": {"position": [)" + std::to_string(x) + R"(, 0, 12]},
    "components": [
      {"type": "BuildingView", "id": ")" + id + R"(", "rankViews": [")" + path + R"(/Lot", ")" + path +
         R"(/Rank 1", ")" + path + R"(/Rank 2"], "pointsController": ")" + path + R"(/Places:WorkerPlacesController"},
      {"type": "WorkProcessController"},
      {"type": "BuildingController", "buildingView": ")" + path + R"(:BuildingView",
       "workProcessController": ")" + path + R"(:WorkProcessController",
       "buildingsOverlaysParent": "Canvas/Buildings Overlays:Transform", "unitsOverlaysParent": "Canvas/Units Overlays:Transform"}
    ],
    "children": [{"name": "Lot"}, {"name": "Rank 1"}, {"name": "Rank 2"},
      {"name": "Places", "components": [{"type": "WorkerPlacesController",
        "points": [")" + path + R"(/Places/Place 0", ")" + path + R"(/Places/Place 1", ")" + path + R"(/Places/Place 2"],
        "unloadPoint": ")" + path + R"(/Places/Unload"}],
       "children": [)" + places + R"({"name": "Unload", "transform": {"position": [0, 0, -1]},
         "components": [{"type": "WorkerPlaceView"}]}]}]})";
}

inline std::string IdleArea(int places) {
  std::string points;
  std::string objects;
  for (int i = 0; i < places; ++i) {
    const std::string name = "Idle " + std::to_string(i);
    points += std::string(i > 0 ? ", " : "") + "\"Tycoon/Idle Area/" + name + "\"";
    objects += std::string(i > 0 ? ", " : "") + R"({"name": ")" + name + R"(", "transform": {"position": [)" +
               std::to_string(-8 + 2 * i) + R"(, 0, 0]}, "components": [{"type": "WorkerPlaceView"}]})";
  }
  return R"({"name": "Idle Area", "components": [{"type": "WorkerPlacesController", "points": [)" + points +
         R"(]}], "children": [)" + objects + "]}";
}

inline std::string FixtureScene(int idlePlaces) {
  return R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 20, -14], "rotation": [55, 0, 0]},
     "components": [{"type": "Camera", "fieldOfView": 40}]},
    {"name": "LocationScope", "components": [{"type": "LocationScopeContext", "locationCamera": "Main Camera:Camera",
      "flyingResourcesController": "Canvas/Resources Overlay:FlyingResourcesController"}]},
    {"name": "Canvas", "layer": 5, "components": [{"type": "RectTransform"},
      {"type": "Canvas", "renderMode": "ScreenSpaceOverlay"},
      {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [540, 960], "screenMatchMode": "Expand"},
      {"type": "GraphicRaycaster"}],
     "children": [
      {"template": "Economy/ResourcesOverlay"},
      {"name": "Buildings Overlays", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
      {"name": "Units Overlays", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}
     ]},
    {"name": "Floor", "components": [{"type": "NavMeshSurface", "areas": [{"min": [-40, -20], "max": [40, 40]}]}]},
    {"name": "Tycoon", "components": [{"type": "TycoonController", "buildingsController": "Tycoon/Buildings:BuildingsController",
       "workersController": "Tycoon/Workers:WorkersController"}],
     "children": [
      )" + IdleArea(idlePlaces) + R"(,
      {"name": "Workers", "components": [{"type": "WorkersController", "workerTemplate": "Tycoon/Worker",
        "workerParent": "Tycoon/Workers:Transform", "freePointsController": "Tycoon/Idle Area:WorkerPlacesController"}]},
      {"name": "Buildings", "components": [{"type": "BuildingsController", "buildings": [
         "Tycoon/Buildings/Farm:BuildingController", "Tycoon/Buildings/Ghost:BuildingController",
         "Tycoon/Buildings/Mill:BuildingController", "Tycoon/Buildings/Broken:BuildingController"]}],
       "children": [)" +
         BuildingObject("Farm", -6) + ",\n" + BuildingObject("Ghost", -2) + ",\n" + BuildingObject("Mill", 2) + ",\n" +
         BuildingObject("Broken", 6) + R"(]}
     ]}
  ]})";
}

class TycoonLocation : public testing::Test {
 protected:
  static constexpr float Frame = 1.0f / 60.0f;

  TycoonLocation()
      : app(TestSupport::SettingsFor(std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data", data.Path())) {
    Game::RegisterGameTypes(app);
  }
  ~TycoonLocation() override { app.Quitting.Invoke(); }

  void SetUp() override {
    ASSERT_TRUE(app.Scenes().LoadSceneNow("Boot").Loaded);
    for (int frame = 0; frame < 30 && app.Scenes().GetActiveScene().GetName() != "Location_1"; ++frame) {
      app.Step(Frame);
    }
    ASSERT_EQ(app.Scenes().GetActiveScene().GetName(), "Location_1");
    auto* root = app.Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
    ASSERT_NE(root, nullptr);
    storage = root->GetScope()->TryResolve<Quillfern::Persistence::Storage>();
    ASSERT_NE(storage, nullptr);
    auto* balance = root->GetScope()->TryResolve<Game::Core::Controller::Balance>();
    ASSERT_NE(balance, nullptr);
    buildingsTable = balance->Get<Game::Tycoon::Data::BuildingsInfo>();
    ASSERT_NE(buildingsTable, nullptr);
    buildingsTable->OnData(SheetOf(FixtureBlocks()));
    tycoonSlot = storage->Get<Game::Tycoon::Data::TycoonSlot>();
    economySlot = storage->Get<Game::Economy::Data::EconomySlot>();
    ASSERT_TRUE(tycoonSlot != nullptr && economySlot != nullptr);
    tycoonSlot->ResetData();
    economySlot->ResetData();
  }

  // Loads the fixture scene and runs the tycoon start, the log captured from here on.
  void Start(int idlePlaces = 9) {
    log.emplace(app.GetLogger());
    const Engine::SceneLoadResult loaded =
        app.Scenes().LoadSceneFromText("Tycoon_Fixture", FixtureScene(idlePlaces), "Tycoon_Fixture.json");
    ASSERT_TRUE(loaded.Loaded) << loaded.Error;
    ASSERT_TRUE(loaded.Problems.empty()) << testing::PrintToString(loaded.Problems);
    auto* context = app.Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
    ASSERT_NE(context, nullptr);
    resources = context->GetScope()->TryResolve<Game::Economy::Controller::ResourcesController>();
    ASSERT_NE(resources, nullptr);
    tycoon = app.Scenes().FindObjectOfType<Game::Tycoon::Controller::TycoonController>(true);
    ASSERT_NE(tycoon, nullptr);
    workers = tycoon->GetWorkersController();
    ASSERT_NE(workers, nullptr);
    tycoon->Init();
  }

  Game::Tycoon::Controller::BuildingController& Building(const std::string& id) {
    auto* object = app.Scenes().Find("Tycoon/Buildings/" + id);
    EXPECT_NE(object, nullptr) << id;
    return *object->GetComponent<Game::Tycoon::Controller::BuildingController>();
  }
  Game::Tycoon::UI::BuildingUI& Panel(const std::string& id) {
    Game::Tycoon::UI::BuildingUI* panel = Building(id).BuildingUI();
    EXPECT_NE(panel, nullptr) << id;
    return *panel;
  }

  // Saves a building record as the controllers would have left it.
  void SaveBuilding(const std::string& id, int rank, int level, float progress = 0) {
    auto record = std::make_shared<Game::Tycoon::Data::BuildingData>(id);
    record->Rank = rank;
    record->RankProgress = progress;
    record->Upgrades.Add(std::make_shared<Game::Tycoon::Data::UpgradeData>(id + "Upgrade", level));
    tycoonSlot->Buildings.Buildings.GetOrCreate().Add(record);
  }

  // Saved workers 1..count; the first ones on the given buildings, the rest free.
  void SaveWorkers(int count, const std::vector<std::string>& buildingIds = {}) {
    for (int index = 1; index <= count; ++index) {
      tycoonSlot->Workers.AddWorker(index);
      if (static_cast<std::size_t>(index) <= buildingIds.size()) {
        (*tycoonSlot->Workers.Workers.Get())[index - 1]->BuildingId = buildingIds[static_cast<std::size_t>(index) - 1];
      }
    }
  }
  Game::Tycoon::View::WorkerView* Figure(int index) const {
    const auto& figures = workers->CurrentWorkerViews();
    return index >= 1 && index <= static_cast<int>(figures.size()) ? figures[static_cast<std::size_t>(index) - 1].Get()
                                                                   : nullptr;
  }
  // Steps frames until done() holds, at most seconds long; whether it held.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (float elapsed = 0; elapsed < seconds; elapsed += Frame) {
      if (done()) return true;
      app.Step(Frame);
    }
    return done();
  }

  void Run(float seconds) {
    for (float elapsed = 0; elapsed + Frame / 2 < seconds; elapsed += Frame) app.Step(Frame);
  }

  TestSupport::TempDir data;
  Engine::Application app;
  std::optional<TestSupport::LogCapture> log;
  Quillfern::Persistence::Storage* storage = nullptr;
  Game::Tycoon::Data::BuildingsInfo* buildingsTable = nullptr;
  Game::Tycoon::Data::TycoonSlot* tycoonSlot = nullptr;
  Game::Economy::Data::EconomySlot* economySlot = nullptr;
  Game::Economy::Controller::ResourcesController* resources = nullptr;
  Game::Tycoon::Controller::TycoonController* tycoon = nullptr;
  Game::Tycoon::Controller::WorkersController* workers = nullptr;
};

}  // namespace TycoonTesting
