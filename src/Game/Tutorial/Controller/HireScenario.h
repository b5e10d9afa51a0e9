#pragma once
// HireScenario: the first worker. Each try locks the battle start; it begins once no wave runs,
// the upgrade window is closed and the building is built, retrying when the window closes or a
// wave ends. A worker bought while it waits finishes it at once. Its first step sets "coin" to
// 0 and adds the price of the first worker of the first location in the workers table, shows
// the pointer at the window's button (hidden while the window is open) and asks the window to
// point at its worker row. The first worker finishes it: pointers off, the row drawn again.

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

class HireScenario final : public BaseTutorialScenario {
 public:
  bool CanStartTutorial() override;
  void ShowFirstTutorialStep() override;
  void OnFinishTutorialHandler() override;

  void SetBuilding(Tycoon::Controller::BuildingController* value) { building = value; }
  void SetWorkersController(Tycoon::Controller::WorkersController* value) { workersController = value; }
  void SetUpgradeWindow(Engine::Component* value) { upgradeWindow = value; }
  void SetButtonTooltip(::Core::UI::TooltipView* value) { buttonTooltip = value; }

  static constexpr auto Fields() {
    return std::tuple_cat(BaseTutorialScenario::Fields(),
                          std::tuple{Engine::Field("building", &HireScenario::building),
                                     Engine::Field("workersController", &HireScenario::workersController),
                                     Engine::Field("upgradeWindow", &HireScenario::upgradeWindow),
                                     Engine::Field("buttonTooltip", &HireScenario::buttonTooltip)});
  }

 protected:
  void OnTry() override;
  void SubscribeRetry() override;

 private:
  void OnWorkersCountChanged();

  Engine::Ref<Tycoon::Controller::BuildingController> building;
  Engine::Ref<Tycoon::Controller::WorkersController> workersController;
  Engine::Ref<Engine::Component> upgradeWindow;
  Engine::Ref<::Core::UI::TooltipView> buttonTooltip;
  std::shared_ptr<Tycoon::Data::BuildingData> buildingData;
};

}  // namespace Game::Tutorial::Controller
