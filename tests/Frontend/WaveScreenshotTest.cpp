#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Application.h"
#include "Engine/Camera/Camera.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Frontend/Display.h"
#include "BootedGame.h"
#include "FrontendFixture.h"
#include "Game/Battle/Controller/BattleController.h"
#include "Game/Battle/Controller/IWaveController.h"
#include "Game/Battle/UI/EntityInfoBar.h"
#include "Game/Battle/UI/EntityInfoBarsOverlayHolder.h"
#include "Game/Battle/ViewController/BattleArea.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EntityHitPoints.h"
#include "Game/Core/Utils/EnumParser.h"
#include "Game/GameComponents.h"
#include "Game/Merge/Controller/MergeGridUnitsController.h"
#include "Game/Merge/ViewController/MergeCell.h"
#include "Game/Merge/ViewController/MergeGridViewController.h"
#include "Game/Scopes/LocationScopeContext.h"
#include "Support/SceneFixture.h"

// Location 1's play in a window of SDL's dummy driver, through the location's own services: two
// spiders spawned onto the merge grid and merged, seen from the merge area's camera place, and
// the first wave's fight after the start. Whether a fighter is drawn is told by drawing the same
// frame a second time with the fighters hidden: where a fighter stands, the two pictures must
// differ. The fight's picture also shows the head-up display: every fighter's hit-point bar above
// it. The pictures are kept as wave-merged-unit.png and wave-fight.png in the build folder.
namespace WaveScreenshotTests {

using Game::Battle::ViewController::BattleEntity;
using Game::Battle::ViewController::EntityType;
using Game::Merge::Controller::MergeGridUnitsController;
using Game::Merge::ViewController::MergeCell;

constexpr float Frame = 1.0f / 60.0f;

class WaveScreenshot : public testing::Test, protected FrontendTest::BootedGame {
 protected:
  void SetUp() override {
    ASSERT_EQ(Boot(Target::Window), "");
    auto* location = app->Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
    ASSERT_NE(location, nullptr);
    battle = &location->GetScope()->Resolve<Game::Battle::Controller::BattleController>();
    waves = &location->GetScope()->Resolve<Game::Battle::Controller::IWaveController>();
    units = &location->GetScope()->Resolve<MergeGridUnitsController>();
    Step();  // the location's components start
  }
  void TearDown() override {
    if (app) app->Quitting.Invoke();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app->Step(Frame);
  }

  void PlaceCamera(const std::string& area) {
    Engine::GameObject* place = app->Scenes().Find("Camera Areas/" + area + "/Camera Place");
    ASSERT_NE(place, nullptr) << area;
    Engine::Transform& camera = app->Scenes().Find("Main Camera")->GetTransform();
    camera.SetPosition(place->GetTransform().Position());
    camera.SetRotation(place->GetTransform().Rotation());
  }

  // The cell a new level-1 spider lands in.
  MergeCell* SpawnSpider() {
    std::vector<MergeCell*> free;
    for (MergeCell* cell : units->MergeGrid()->Cells()) {
      if (cell->IsFree()) free.push_back(cell);
    }
    units->TrySpawnUnit(EntityType::Spider, 1);
    for (MergeCell* cell : free) {
      if (!cell->IsFree()) return cell;
    }
    return nullptr;
  }

  Frontend::PixelImage Shoot(const std::string& name) {
    display->Draw();
    Frontend::PixelImage image = display->ReadPixels();
    std::string error;
    EXPECT_TRUE(image.SavePng(std::filesystem::path(MERGECAMP_BINARY_DIR) / name, error)) << error;
    return image;
  }

  // Each fighter must change the picture around the point where its middle is seen: the frame
  // drawn again with all of them hidden is the background they stand on. The floating bars
  // are left out of both pictures (a unit's bar may cover the enemy behind it).
  void ExpectDrawn(const std::vector<BattleEntity*>& fighters) {
    Engine::GameObject* bars = app->Scenes().Find("Canvas/Battle HUD/Entity Bars");
    if (bars != nullptr) bars->SetActive(false);
    display->Draw();
    const Frontend::PixelImage shown = display->ReadPixels();
    for (BattleEntity* fighter : fighters) fighter->GetGameObject().SetActive(false);
    display->Draw();
    const Frontend::PixelImage hidden = display->ReadPixels();
    for (BattleEntity* fighter : fighters) fighter->GetGameObject().SetActive(true);
    if (bars != nullptr) bars->SetActive(true);
    const Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    for (BattleEntity* fighter : fighters) {
      const std::string name = Game::Core::Utils::EnumParser::NameOf(fighter->Type());
      const glm::vec3 screen = camera->WorldToScreenPoint(fighter->GetTransform().Position() + glm::vec3(0, 0.4f, 0));
      const int x = static_cast<int>(screen.x);
      const int y = shown.Height - 1 - static_cast<int>(screen.y);
      ASSERT_TRUE(x > 4 && x < shown.Width - 5 && y > 4 && y < shown.Height - 5) << name << " is off the picture at " << x << "," << y;
      int changed = 0;
      for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) changed += FrontendTest::Near(shown.At(x + dx, y + dy), hidden.At(x + dx, y + dy), 12) ? 0 : 1;
      }
      EXPECT_GE(changed, 40) << name << " at " << x << "," << y << " is hardly drawn";
    }
  }

  // Every fighter's hit-point bar is drawn above it: the picture differs from the same frame
  // without the bars across the bar's middle row, and the bar stands higher than the fighter.
  void ExpectBarsOver(const Frontend::PixelImage& shown, const std::vector<BattleEntity*>& fighters) {
    Engine::GameObject* bars = app->Scenes().Find("Canvas/Battle HUD/Entity Bars");
    ASSERT_NE(bars, nullptr);
    auto* holder = bars->GetComponent<Game::Battle::UI::EntityInfoBarsOverlayHolder>();
    ASSERT_NE(holder, nullptr);
    bars->SetActive(false);
    display->Draw();
    const Frontend::PixelImage without = display->ReadPixels();
    bars->SetActive(true);
    const Engine::Camera* camera = Engine::Camera::Main();
    for (BattleEntity* fighter : fighters) {
      const std::string name = Game::Core::Utils::EnumParser::NameOf(fighter->Type());
      Game::Battle::UI::EntityInfoBar* bar = holder->FindBar(fighter);
      ASSERT_NE(bar, nullptr) << name;
      ASSERT_TRUE(bar->HitPointsBarBg()->GetGameObject().ActiveInHierarchy()) << name;
      std::array<glm::vec3, 4> corners{};
      Engine::UI::RectTransform::Of(bar->HitPointsBarBg()->GetGameObject()).GetWorldCorners(corners);
      const int left = static_cast<int>(corners[0].x);
      const int right = static_cast<int>(corners[2].x);
      const int y = shown.Height - 1 - static_cast<int>((corners[0].y + corners[2].y) * 0.5f);
      ASSERT_TRUE(left > 0 && right < shown.Width && y > 0 && y < shown.Height) << name << "'s bar is off the picture";
      int changed = 0;
      for (int x = left; x < right; ++x) changed += FrontendTest::Near(shown.At(x, y), without.At(x, y), 12) ? 0 : 1;
      EXPECT_GE(changed, (right - left) / 2) << name << "'s bar is hardly drawn";
      const glm::vec3 body = camera->WorldToScreenPoint(fighter->GetTransform().Position());
      EXPECT_GT((corners[0].y + corners[2].y) * 0.5f, body.y) << name << "'s bar is not above it";
    }
  }

  Game::Battle::Controller::BattleController* battle = nullptr;
  Game::Battle::Controller::IWaveController* waves = nullptr;
  MergeGridUnitsController* units = nullptr;
};

TEST_F(WaveScreenshot, TheMergedSpiderStandsInItsCell) {
  MergeCell* first = SpawnSpider();
  MergeCell* second = SpawnSpider();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  BattleEntity* dragged = MergeGridUnitsController::TryTakeUnitFromCell(*first);
  ASSERT_NE(dragged, nullptr);
  ASSERT_TRUE(units->TryMergeUnitWithCellUnit(*dragged, *second));
  ASSERT_NE(second->CellObject(), nullptr);
  EXPECT_EQ(second->CellObject()->Level(), 2);
  EXPECT_TRUE(first->IsFree());
  PlaceCamera("Merge Area");
  Step(30);  // the merged unit settles its lean

  BattleEntity* merged = second->CellObject();
  ASSERT_NE(merged, nullptr);
  const glm::vec3 at = merged->GetTransform().Position();
  EXPECT_NEAR(at.x, second->CellWorldPosition.x, 1e-3f);
  EXPECT_NEAR(at.z, second->CellWorldPosition.z, 1e-3f);
  const Frontend::PixelImage image = Shoot("wave-merged-unit.png");
  ASSERT_EQ(image.Width, 540);
  ASSERT_EQ(image.Height, 960);
  ExpectDrawn({merged});
}

TEST_F(WaveScreenshot, TheFirstWaveIsFoughtOnTheBattlefield) {
  for (int i = 0; i < 3; ++i) ASSERT_NE(SpawnSpider(), nullptr);
  ASSERT_EQ(battle->Enemies().size(), 2u) << "wave 0 stands in formation";
  Step(300);  // as a player would take a moment: the enemies reach their places from the spawner
  waves->StartWave();
  ASSERT_TRUE(waves->IsWaveInProgress().Value());
  // The units walk from the grid to the field, where the enemies wait; the picture is taken
  // once every unit stands on the field, before the wave is over.
  auto* field = app->Scenes().FindObjectOfType<Game::Battle::ViewController::BattleArea>(true);
  ASSERT_NE(field, nullptr);
  const auto allOnField = [&] {
    for (const auto& unit : battle->Units()) {
      if (unit && !field->IsEntityInArea(unit.Get())) return false;
    }
    return true;
  };
  int frames = 0;
  for (; frames < 1200 && !allOnField(); ++frames) Step();
  // Then until the first blow lands, so the sides are at grips.
  const auto anyHurt = [&] {
    for (const auto& side : {&battle->Units(), &battle->Enemies()}) {
      for (const auto& fighter : *side) {
        if (fighter && fighter->HitPoints()->CurrentHitPoints() < fighter->HitPoints()->MaxHitPoints()) return true;
      }
    }
    return false;
  };
  for (; frames < 1800 && !anyHurt(); ++frames) Step();
  ASSERT_TRUE(anyHurt()) << "nobody was hit in " << frames << " frames";
  ASSERT_TRUE(waves->IsWaveInProgress().Value()) << "the wave ended after " << frames << " frames";
  PlaceCamera("Battle Area");
  std::vector<BattleEntity*> fighters;
  for (const auto& side : {&battle->Units(), &battle->Enemies()}) {
    for (const auto& fighter : *side) {
      if (fighter) fighters.push_back(fighter.Get());
    }
  }
  EXPECT_GE(battle->Units().size(), 3u);
  ASSERT_GE(fighters.size(), 4u) << "both sides on the field";
  for (BattleEntity* fighter : fighters) {
    EXPECT_TRUE(field->IsEntityInArea(fighter)) << Game::Core::Utils::EnumParser::NameOf(fighter->Type()) << " is off the field";
  }
  const Frontend::PixelImage image = Shoot("wave-fight.png");
  ExpectDrawn(fighters);
  ExpectBarsOver(image, fighters);
  // The start button is away while the wave is fought; the wave panel stays.
  EXPECT_FALSE(app->Scenes().Find("Canvas/Battle HUD/Start Battle Button")->ActiveSelf());
  EXPECT_TRUE(app->Scenes().Find("Canvas/Battle HUD/Wave Panel")->ActiveInHierarchy());
}

}  // namespace WaveScreenshotTests
