#pragma once
// AssignScenario: a worker on the building. It begins once no wave runs, the upgrade window is
// closed, the building is built and a worker is owned, retrying when a wave ends or the window
// closes. Its first step locks the battle start and points at the panel's assign button
// (hidden while the upgrade window or the limits popup is open). A worker on the building
// finishes it; one already there when it begins (a save taken between the two) finishes it at
// once, so the locked start button can never be left behind.

#include <memory>
#include <string>
#include <tuple>

#include "Core/UI/TooltipView.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Tutorial/BaseTutorialScenario.h"
#include "Game/Tutorial/Controller/ITutorialPanels.h"
#include "Game/Tycoon/Controller/BuildingController.h"
#include "Game/Tycoon/Controller/WorkersController.h"
#include "Game/Tycoon/Data/BuildingData.h"

namespace Game::Tutorial::Controller {

class AssignScenario final : public BaseTutorialScenario {
 public:
  bool CanStartTutorial() override;
  void ShowFirstTutorialStep() override;
  void OnFinishTutorialHandler() override;

  void SetBuilding(Tycoon::Controller::BuildingController* value) { building = value; }
  void SetWorkersController(Tycoon::Controller::WorkersController* value) { workersController = value; }
  void SetUpgradeWindow(Engine::Component* value) { upgradeWindow = value; }
  void SetLimitsPopup(Engine::Component* value) { limitsPopup = value; }

  static constexpr auto Fields() {
    return std::tuple_cat(BaseTutorialScenario::Fields(),
                          std::tuple{Engine::Field("building", &AssignScenario::building),
                                     Engine::Field("workersController", &AssignScenario::workersController),
                                     Engine::Field("upgradeWindow", &AssignScenario::upgradeWindow),
                                     Engine::Field("limitsPopup", &AssignScenario::limitsPopup)});
  }

 protected:
  void SubscribeRetry() override;

 private:
  void RefreshTooltip();

  Engine::Ref<Tycoon::Controller::BuildingController> building;
  Engine::Ref<Tycoon::Controller::WorkersController> workersController;
  Engine::Ref<Engine::Component> upgradeWindow;
  Engine::Ref<Engine::Component> limitsPopup;
  std::shared_ptr<Tycoon::Data::BuildingData> buildingData;
};

}  // namespace Game::Tutorial::Controller
