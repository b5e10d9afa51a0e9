#pragma once
// The shipped game booted into Location_1 over a fresh data folder, for the economy tests:
// the services are the ones the location scope made, on the storage's real slots, and the
// stock starts empty. The tutorial is saved as finished, so it hands out no coins.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "Engine/Application.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Game/Economy/Data/EconomySlot.h"
#include "Game/GameComponents.h"
#include "Game/Scopes/LocationScopeContext.h"
#include "Game/Tycoon/CampPlay.h"
#include "Support/SceneFixture.h"

namespace EconomyTesting {

class BootedLocation : public testing::Test {
 protected:
  static constexpr float Frame = 1.0f / 60.0f;

  BootedLocation()
      : app(TestSupport::SettingsFor(std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data", data.Path())) {
    Game::RegisterGameTypes(app);
  }
  ~BootedLocation() override { app.Quitting.Invoke(); }

  void SetUp() override {
    CampTesting::Camp::SaveFinishedTutorial(app.PersistentDataPath());
    ASSERT_TRUE(app.Scenes().LoadSceneNow("Boot").Loaded);
    for (int frame = 0; frame < 20 && app.Scenes().GetActiveScene().GetName() != "Location_1"; ++frame) {
      app.Step(Frame);
    }
    location = app.Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
    ASSERT_NE(location, nullptr);
    resources = location->GetScope()->TryResolve<Game::Economy::Controller::ResourcesController>();
    ASSERT_NE(resources, nullptr);
    slot = resources->GetEconomySlot();
    ASSERT_NE(slot, nullptr);
    slot->ResetData();
    log.emplace(app.GetLogger());
    log->AllowFreshCamp();
  }

  // Steps whole frames for about that many seconds.
  void Run(float seconds) {
    for (float elapsed = 0; elapsed + Frame / 2 < seconds; elapsed += Frame) app.Step(Frame);
  }

  TestSupport::TempDir data;
  Engine::Application app;
  std::optional<TestSupport::LogCapture> log;
  Game::Scopes::LocationScopeContext* location = nullptr;
  Game::Economy::Controller::ResourcesController* resources = nullptr;
  Game::Economy::Data::EconomySlot* slot = nullptr;
};

}  // namespace EconomyTesting
