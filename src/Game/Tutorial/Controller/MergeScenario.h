#pragma once
// MergeScenario: the first merge. A player who has merged already (isMerged) finishes it at
// once; otherwise each try locks the battle start. It begins once the spawn panel is
// initialised, no wave runs, both windows are closed and exactly two units stand on the grid,
// retrying on a wave's end, either window closing, any change of the unit count and the
// panel's initialisation. Its first step shows "tooltipView"; fewer than two units finish it
// and unlock the start.

#include <memory>
#include <string>
#include <tuple>

#include "Core/UI/TooltipView.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Tutorial/BaseTutorialScenario.h"
#include "Game/Tutorial/Controller/ITutorialPanels.h"

namespace Game::Tutorial::Controller {

class MergeScenario final : public BaseTutorialScenario {
 public:
  bool CanStartTutorial() override;
  void ShowFirstTutorialStep() override;
  void OnFinishTutorialHandler() override;

  void SetSpawnPanel(Engine::Component* value) { spawnPanel = value; }
  void SetUpgradeWindow(Engine::Component* value) { upgradeWindow = value; }
  void SetLimitsPopup(Engine::Component* value) { limitsPopup = value; }
  void SetTooltipView(::Core::UI::TooltipView* value) { tooltipView = value; }

  static constexpr auto Fields() {
    return std::tuple_cat(BaseTutorialScenario::Fields(),
                          std::tuple{Engine::Field("spawnPanel", &MergeScenario::spawnPanel),
                                     Engine::Field("upgradeWindow", &MergeScenario::upgradeWindow),
                                     Engine::Field("limitsPopup", &MergeScenario::limitsPopup),
                                     Engine::Field("tooltipView", &MergeScenario::tooltipView)});
  }

 protected:
  void OnTry() override;
  void SubscribeRetry() override;

 private:
  Engine::Ref<Engine::Component> spawnPanel;
  Engine::Ref<Engine::Component> upgradeWindow;
  Engine::Ref<Engine::Component> limitsPopup;
  Engine::Ref<::Core::UI::TooltipView> tooltipView;
};

}  // namespace Game::Tutorial::Controller
