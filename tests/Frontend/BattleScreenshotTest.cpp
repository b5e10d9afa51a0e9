/*
 * Checks a rendered battle twice over: by the state of the fighters and by the pixels they cover.
 * SetUp boots the game, finds the entity controller and moves the main camera to the battle's
 * viewpoint. The test then spawns both sides, switches their state machines to battle, runs 100
 * frames and draws once. Each remaining fighter's position is projected through that camera to
 * find where in the picture it should be.
 */
#include <gtest/gtest.h>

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
#include "Frontend/Display.h"
#include "BootedGame.h"
#include "FrontendFixture.h"
#include "Game/Battle/Controller/BattleEntityController.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EntityBaseStateMachine.h"
#include "Game/Battle/ViewController/EntityHitPoints.h"
#include "Game/Battle/ViewController/ProjectileAttackAnim.h"
#include "Game/Core/Utils/EnumParser.h"
#include "Game/GameComponents.h"
#include "Game/Scopes/LocationScopeContext.h"
#include "Support/SceneFixture.h"

// A small fight on the shipped battlefield, drawn offscreen as the battle camera sees it: the
// shipped game booted into location 1, four units against four enemies spawned from the
// shipped templates through the location's entity registry. The picture is kept as
// mergecamp-battle.png in the temporary folder (MERGECAMP_SHOT_DIR, when set, instead).
namespace BattleScreenshotTests {

using Game::Battle::ViewController::BattleEntity;
using Game::Battle::ViewController::EntityType;

class BattleScreenshot : public testing::Test, protected FrontendTest::BootedGame {
 protected:
  void SetUp() override {
    // Boot answers with an empty string on success. A fatal failure in SetUp skips the test body,
    // but TearDown still runs, which is why it checks app.
    ASSERT_EQ(Boot(Target::Offscreen), "");
    auto* location = app->Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
    ASSERT_NE(location, nullptr);
    controller = location->GetScope()->TryResolve<Game::Battle::Controller::BattleEntityController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->GetBattleArea(), nullptr) << "the location has no battlefield";
    // Where the battle puts the camera.
    Engine::GameObject* place = app->Scenes().Find("Camera Areas/Battle Area/Camera Place");
    ASSERT_NE(place, nullptr);
    Engine::Transform& camera = app->Scenes().Find("Main Camera")->GetTransform();
    camera.SetPosition(place->GetTransform().Position());
    camera.SetRotation(place->GetTransform().Rotation());
  }
  void TearDown() override {
    if (app) app->Quitting.Invoke();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app->Step(1.0f / 60.0f);
  }

  BattleEntity* Spawn(EntityType type, int level, const glm::vec3& at) {
    BattleEntity* entity = controller->TrySpawnEntity(type, level, at);
    if (entity != nullptr) fighters.emplace_back(entity);
    return entity;
  }

  Game::Battle::Controller::BattleEntityController* controller = nullptr;
  // Refs rather than plain pointers, as a fighter can be gone before the final checks; its Ref
  // then tests false and is skipped.
  std::vector<Engine::Ref<BattleEntity>> fighters;
};

TEST_F(BattleScreenshot, ASmallFightShowsEveryFighterWhereItStands) {
  const Engine::Color ground{0x7D / 255.0f, 0xBA / 255.0f, 0x5A / 255.0f, 1};
  ASSERT_NE(Spawn(EntityType::Slime, 2, {-2.4f, 0, 42.5f}), nullptr);
  ASSERT_NE(Spawn(EntityType::Spider, 3, {-0.6f, 0, 43}), nullptr);
  ASSERT_NE(Spawn(EntityType::Imp, 1, {1.4f, 0, 41.5f}), nullptr);
  ASSERT_NE(Spawn(EntityType::Druid, 2, {-1.2f, 0, 41}), nullptr);
  ASSERT_NE(Spawn(EntityType::Skeleton, 2, {-2, 0, 49}), nullptr);
  ASSERT_NE(Spawn(EntityType::Golem, 3, {0.2f, 0, 49.5f}), nullptr);
  ASSERT_NE(Spawn(EntityType::Gargoyle, 1, {2.4f, 0, 50}), nullptr);
  ASSERT_NE(Spawn(EntityType::Zerg, 1, {1, 0, 48}), nullptr);
  Step();
  for (const auto& fighter : fighters) {
    // Types with a negative value are turned to face lower z: one standing at z 49 looks at z 48,
    // toward the first four fighters at z 41 to 43.
    if (static_cast<int>(fighter->Type()) < 0) fighter->GetTransform().LookAt(fighter->GetTransform().Position() + glm::vec3(0, 0, -1));
    // The flags are all set before the next step, so both sides enter the battle in the same
    // frame.
    fighter->StateMachine()->EntityInBattle = true;
  }
  // The armies meet, the first hits land and the first stones are in the air.
  Step(100);
  std::size_t projectiles = app->Scenes().FindObjectsOfType<Game::Battle::ViewController::ProjectileAttackAnim>().size();
  int hurt = 0;
  for (const auto& fighter : fighters) {
    if (fighter && fighter->HitPoints()->CurrentHitPoints() < fighter->HitPoints()->MaxHitPoints()) ++hurt;
  }
  EXPECT_GT(hurt, 0) << "nobody was hit";
  EXPECT_GT(projectiles, 0u) << "no projectile in the air";

  // Nothing steps the application between this draw and the checks below, so the positions and the
  // camera still match the pixels.
  display->Draw();
  const Frontend::PixelImage image = display->ReadPixels();
  const char* shots = std::getenv("MERGECAMP_SHOT_DIR");
  const std::filesystem::path file =
      std::filesystem::path(shots != nullptr ? shots : std::filesystem::temp_directory_path().string()) /
      "mergecamp-battle.png";
  std::string error;
  // Saved before the pixel checks, so the picture is there to look at when one of them fails.
  EXPECT_TRUE(image.SavePng(file, error)) << error;

  // Each fighter still standing covers the ground where the camera sees its middle.
  const Engine::Camera* camera = Engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const Frontend::PixelImage::Pixel grass = FrontendTest::ToPixel(ground);
  int standing = 0;
  for (const auto& fighter : fighters) {
    if (!fighter) continue;
    ++standing;
    const glm::vec3 screen = camera->WorldToScreenPoint(fighter->GetTransform().Position() + glm::vec3(0, 0.5f, 0));
    const int x = static_cast<int>(screen.x);
    // Screen y grows upward but image rows count downward: at a height of 960, a screen y of 300.7
    // becomes row 659.
    const int y = image.Height - 1 - static_cast<int>(screen.y);
    // Keeps the 9 by 9 window read below inside the image, with at least one pixel to spare on
    // each side.
    ASSERT_TRUE(x > 4 && x < image.Width - 5 && y > 4 && y < image.Height - 5)
        << Game::Core::Utils::EnumParser::NameOf(fighter->Type()) << " is off the picture at " << x << "," << y;
    int covered = 0;
    for (int dy = -4; dy <= 4; ++dy) {
      // A pixel counts as covered when some channel is more than 24 away from the grass (125, 186,
      // 90): with green and blue equal, red 150 counts and red 140 does not.
      for (int dx = -4; dx <= 4; ++dx) covered += FrontendTest::Near(image.At(x + dx, y + dy), grass, 24) ? 0 : 1;
    }
    // Of the 81 pixels up to 21 may still show the ground, as a body need not fill the whole
    // square.
    EXPECT_GE(covered, 60) << Game::Core::Utils::EnumParser::NameOf(fighter->Type()) << " at " << x << "," << y << " is hardly drawn";
  }
  // Up to two of the eight may have fallen by now.
  EXPECT_GE(standing, 6);
}

}  // namespace BattleScreenshotTests
