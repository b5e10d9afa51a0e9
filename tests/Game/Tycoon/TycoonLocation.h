#pragma once
// A small tycoon scene of its own over the booted game (storage, balance and catalogue from
// the shipped application scope): a location scope, the coin panel and flying labels, and
// four buildings under one TycoonController:
//
//   Farm    coin, levels 0..20 (Amount 10, Time 5, level price coin=10+level); ranks 0..4 at
//           levels 0, 5, 10, 15, 20 (prices coin=10; coin=50,wood=5; coin=100; coin=150;
//           coin=200), three rank looks;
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
    std::vector<std::string> row{std::to_string(level), "coin=" + std::to_string(10 + level), "10", "5"};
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

// One building of the scene: its object with view and controller, rank looks and places.
inline std::string BuildingObject(const std::string& id, float x) {
  const std::string path = "Tycoon/Buildings/" + id;
  return R"({"name": ")" + id + R"(", "transform": {"position": [)" + std::to_string(x) + R"(, 0, 2]},
    "components": [
      {"type": "BuildingView", "id": ")" + id + R"(", "rankViews": [")" + path + R"(/Lot", ")" + path +
         R"(/Rank 1", ")" + path + R"(/Rank 2"]},
      {"type": "BuildingController", "buildingView": ")" + path + R"(:BuildingView",
       "buildingsOverlaysParent": "Canvas/Buildings Overlays:Transform", "unitsOverlaysParent": "Canvas/Units Overlays:Transform"}
    ],
    "children": [{"name": "Lot"}, {"name": "Rank 1"}, {"name": "Rank 2"}]})";
}

inline std::string FixtureScene() {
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
    {"name": "Tycoon", "components": [{"type": "TycoonController", "buildingsController": "Tycoon/Buildings:BuildingsController"}],
     "children": [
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
  void Start() {
    log.emplace(app.GetLogger());
    const Engine::SceneLoadResult loaded = app.Scenes().LoadSceneFromText("Tycoon_Fixture", FixtureScene(), "Tycoon_Fixture.json");
    ASSERT_TRUE(loaded.Loaded) << loaded.Error;
    ASSERT_TRUE(loaded.Problems.empty()) << testing::PrintToString(loaded.Problems);
    auto* context = app.Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
    ASSERT_NE(context, nullptr);
    resources = context->GetScope()->TryResolve<Game::Economy::Controller::ResourcesController>();
    ASSERT_NE(resources, nullptr);
    tycoon = app.Scenes().FindObjectOfType<Game::Tycoon::Controller::TycoonController>(true);
    ASSERT_NE(tycoon, nullptr);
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
};

}  // namespace TycoonTesting
