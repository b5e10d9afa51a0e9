#pragma once
// Playing the shipped camp as a player does, for the camp's scene test, its screenshot and its
// benchmark: the game booted from "Boot" into a location over a fresh data folder, the tycoon
// started, and presses on the real panels' buttons. Free of the test framework, so the
// benchmark uses it too.
//
// The location's start (its MainController, on the location's first frame) starts the tycoon;
// Boot steps that frame. The first-play tutorial would hand out and take coins and lock the
// battle start on its own, so Boot begins with it finished unless asked to keep it.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/DI/Scope.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Button.h"
#include "Core/UI/ButtonView.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Game/Economy/Data/KeyValueItem.h"
#include "Game/Scopes/LocationScopeContext.h"
#include "Game/Tycoon/Controller/BuildingController.h"
#include "Game/Tycoon/Controller/BuildingsController.h"
#include "Game/Tycoon/Controller/TycoonController.h"
#include "Game/Tycoon/Controller/WorkersController.h"
#include "Game/Tycoon/UI/BuildingUI.h"

namespace CampTesting {

constexpr float Frame = 1.0f / 60.0f;

// Steps whole frames for about that many seconds.
inline void Run(Engine::Application& app, float seconds) {
  for (float elapsed = 0; elapsed + Frame / 2 < seconds; elapsed += Frame) app.Step(Frame);
}

struct Camp {
  Game::Scopes::LocationScopeContext* Location = nullptr;
  Game::Economy::Controller::ResourcesController* Resources = nullptr;
  Game::Tycoon::Controller::TycoonController* Tycoon = nullptr;
  Game::Tycoon::Controller::BuildingsController* Buildings = nullptr;
  Game::Tycoon::Controller::WorkersController* Workers = nullptr;

  bool Complete() const {
    return Location != nullptr && Resources != nullptr && Tycoon != nullptr && Buildings != nullptr && Workers != nullptr;
  }

  enum class Tutorial { Finished, Fresh };

  // A saved tutorial that has run to its end, unless the folder holds one already.
  static void SaveFinishedTutorial(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / "Tutorial.slot";
    if (std::filesystem::exists(file)) return;
    std::filesystem::create_directories(dataDir);
    std::ofstream(file, std::ios::binary) << R"({"IsTutorialCompleted": true, "TutorialStep": 6, "isMerged": true, "#": 0})";
  }

  // Boots from "Boot" until the location is the active scene (the saved location of a fresh
  // data folder is 1) and finds the camp's pieces; check Complete().
  static Camp Boot(Engine::Application& app, const std::string& location = "Location_1",
                   Tutorial tutorial = Tutorial::Finished) {
    Camp camp;
    if (tutorial == Tutorial::Finished) SaveFinishedTutorial(app.PersistentDataPath());
    if (!app.Scenes().LoadSceneNow("Boot").Loaded) return camp;
    for (int frame = 0; frame < 20 && app.Scenes().GetActiveScene().GetName() != location; ++frame) app.Step(Frame);
    if (app.Scenes().GetActiveScene().GetName() != location) return camp;
    app.Step(Frame);  // the location's start
    camp.Location = app.Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
    if (camp.Location != nullptr) {
      camp.Resources = camp.Location->GetScope()->TryResolve<Game::Economy::Controller::ResourcesController>();
    }
    camp.Tycoon = app.Scenes().FindObjectOfType<Game::Tycoon::Controller::TycoonController>(true);
    camp.Buildings = app.Scenes().FindObjectOfType<Game::Tycoon::Controller::BuildingsController>(true);
    camp.Workers = app.Scenes().FindObjectOfType<Game::Tycoon::Controller::WorkersController>(true);
    return camp;
  }

  // What the tutorial does before each of its first steps: the coins set to 0, then exactly
  // the price handed over.
  void Grant(const std::vector<Game::Economy::Data::KeyValueItem>& price) const {
    Resources->SetResource("coin", 0);
    for (const auto& item : price) Resources->TryAddResource(item.Id, item.Value);
  }

  Game::Tycoon::Controller::BuildingController* Building(const std::string& id) const {
    return Buildings->TryGetBuilding(id);
  }

  // The panel's buy / upgrade button and its plus button, pressed as a player does (nothing
  // happens to a control that is hidden or not interactable). False when there is no such
  // control.
  static bool PressButton(Game::Tycoon::Controller::BuildingController& building) {
    Game::Tycoon::UI::BuildingUI* panel = building.BuildingUI();
    if (panel == nullptr || panel->GetButtonView() == nullptr) return false;
    Engine::UI::Button* button = panel->GetButtonView()->GetButton();
    if (button == nullptr) return false;
    button->Press();
    return true;
  }
  static bool PressPlus(Game::Tycoon::Controller::BuildingController& building) {
    Game::Tycoon::UI::BuildingUI* panel = building.BuildingUI();
    if (panel == nullptr || panel->WorkerPlusButton() == nullptr) return false;
    panel->WorkerPlusButton()->Press();
    return true;
  }
};

}  // namespace CampTesting
