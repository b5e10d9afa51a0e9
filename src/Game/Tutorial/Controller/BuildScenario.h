#pragma once
// BuildScenario: the first building. Each try locks the battle start; it begins once no wave
// runs, the limits popup is closed and the building is not built (saved rank 0), retrying when
// the popup closes or a wave ends. Its first step sets "coin" to 0 and adds the rank-0 price of
// the first building of the first location in the buildings table (exactly that purchase),
// points at the panel's buy button and moves the camera straight to the camp. A rank above 0
// finishes it and hides the pointer.

#include <memory>
#include <string>
#include <tuple>

#include "Core/UI/TooltipView.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Tutorial/BaseTutorialScenario.h"
#include "Game/Tutorial/Controller/ITutorialPanels.h"
#include "Game/Tycoon/Controller/BuildingController.h"
#include "Game/Tycoon/Data/BuildingData.h"

namespace Game::Tutorial::Controller {

class BuildScenario final : public BaseTutorialScenario {
 public:
  bool CanStartTutorial() override;
  void ShowFirstTutorialStep() override;
  void OnFinishTutorialHandler() override;

  void SetBuilding(Tycoon::Controller::BuildingController* value) { building = value; }
  void SetLimitsPopup(Engine::Component* value) { limitsPopup = value; }

  static constexpr auto Fields() {
    return std::tuple_cat(BaseTutorialScenario::Fields(),
                          std::tuple{Engine::Field("building", &BuildScenario::building),
                                     Engine::Field("limitsPopup", &BuildScenario::limitsPopup)});
  }

 protected:
  void OnTry() override;
  void SubscribeRetry() override;

 private:
  Engine::Ref<Tycoon::Controller::BuildingController> building;
  Engine::Ref<Engine::Component> limitsPopup;
  std::shared_ptr<Tycoon::Data::BuildingData> buildingData;
};

}  // namespace Game::Tutorial::Controller
