#pragma once
// Location_1 of the shipped game with its upgrade window, warrior limits popup and their
// opening buttons as the scene places them, on the location's real services and an empty
// stock. Levels, coins and collections are set through the slots, as a save would hold them.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include <glm/vec2.hpp>

#include "Core/UI/ButtonView.h"
#include "Engine/Input/InputState.h"
#include "Engine/UI/RectTransform.h"
#include "Game/Battle/Controller/UnitStatsController.h"
#include "Game/Battle/Controller/UpgradeState.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Battle/UI/UpgradeUnitsWindow.h"
#include "Game/Battle/UI/WarriorsLimitUpgradeButton.h"
#include "Game/Battle/UI/WarriorsLimitsPopup.h"
#include "Game/Camera/Controller/CameraMoveController.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Economy/BootedLocation.h"
#include "Game/Merge/Controller/MergeGridUnitsController.h"
#include "Quillfern/Persistence/Storage.h"
#include "Support/PointerPress.h"

namespace UpgradeWindowsTesting {

class UpgradeWindowsFixture : public EconomyTesting::BootedLocation {
 protected:
  void SetUp() override {
    BootedLocation::SetUp();
    if (HasFatalFailure()) return;
    Engine::DI::Scope& scope = *location->GetScope();
    stats = scope.TryResolve<Game::Battle::Controller::UnitStatsController>();
    camera = scope.TryResolve<Game::Camera::Controller::CameraMoveController>();
    grid = scope.TryResolve<Game::Merge::Controller::MergeGridUnitsController>();
    storage = scope.TryResolve<Quillfern::Persistence::Storage>();
    ASSERT_NE(stats, nullptr);
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(storage, nullptr);
    battleSlot = storage->Get<Game::Battle::Data::BattleSlot>();
    ASSERT_NE(battleSlot, nullptr);
    window = app.Scenes().FindObjectOfType<Game::Battle::UI::UpgradeUnitsWindow>(true);
    popup = app.Scenes().FindObjectOfType<Game::Battle::UI::WarriorsLimitsPopup>(true);
    limitButton = app.Scenes().FindObjectOfType<Game::Battle::UI::WarriorsLimitUpgradeButton>(true);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(limitButton, nullptr);
    app.Step(Frame);  // the location's first frame starts its objects
    ASSERT_TRUE(window->IsInited()) << "the window makes its rows when it starts";
    // The spawn panel writes the location's kinds on a fresh save; each test lays out its own.
    battleSlot->CollectionDataList.clear();
  }

  void SetCoins(double coins) { resources->SetResource("coin", coins); }

  // The statistic's saved level, then its multiplier and price, as a restart would read them.
  void SetLevel(Game::Battle::Controller::UpgradeState& state, int level) {
    battleSlot->EntityUpgrades.Get(static_cast<int>(state.Type()), true)->SetValue(level);
    stats->UpdateState(state);
  }

  // The button's colour tells the player whether the purchase can be made.
  static bool LooksEnabled(Core::UI::ButtonView& view) {
    Engine::UI::Image* image = view.GetImage();
    return image != nullptr && image->GetColor() == view.EnableColor();
  }

  // A press and release over the object, as the mouse gives them to the event system.
  void ClickOn(const Engine::GameObject& object) { TestSupport::PressMiddle(app, object, Frame); }

  Game::Battle::Controller::UnitStatsController* stats = nullptr;
  Game::Camera::Controller::CameraMoveController* camera = nullptr;
  Game::Merge::Controller::MergeGridUnitsController* grid = nullptr;
  Quillfern::Persistence::Storage* storage = nullptr;
  Game::Battle::Data::BattleSlot* battleSlot = nullptr;
  Game::Battle::UI::UpgradeUnitsWindow* window = nullptr;
  Game::Battle::UI::WarriorsLimitsPopup* popup = nullptr;
  Game::Battle::UI::WarriorsLimitUpgradeButton* limitButton = nullptr;
};

}  // namespace UpgradeWindowsTesting
