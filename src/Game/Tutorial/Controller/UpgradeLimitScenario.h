#pragma once
// UpgradeLimitScenario: a unit limit raised after the first battle. It begins when the progress
// slot counts exactly one battle and the spawn panel holds no units, retrying at every battle's
// end (so after the second battle it keeps waiting). Its first step locks the battle start,
// points at the panel's upgrade button (hidden while the limits popup is open) and adds the
// price of the second spawn step of the first collection of the first location in the spawn
// table. Any level-up in the limits popup finishes it: the start button is enabled again (the
// auto-enable flag is left as it is).

#include <memory>
#include <string>
#include <tuple>

#include "Core/UI/TooltipView.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Tutorial/BaseTutorialScenario.h"
#include "Game/Tutorial/Controller/ITutorialPanels.h"

namespace Game::Tutorial::Controller {

class UpgradeLimitScenario final : public BaseTutorialScenario {
 public:
  bool CanStartTutorial() override;
  void ShowFirstTutorialStep() override;
  void OnFinishTutorialHandler() override;

  void SetSpawnPanel(Engine::Component* value) { spawnPanel = value; }
  void SetLimitsPopup(Engine::Component* value) { limitsPopup = value; }

  static constexpr auto Fields() {
    return std::tuple_cat(BaseTutorialScenario::Fields(),
                          std::tuple{Engine::Field("spawnPanel", &UpgradeLimitScenario::spawnPanel),
                                     Engine::Field("limitsPopup", &UpgradeLimitScenario::limitsPopup)});
  }

 protected:
  void SubscribeRetry() override;

 private:
  Engine::Ref<Engine::Component> spawnPanel;
  Engine::Ref<Engine::Component> limitsPopup;
};

}  // namespace Game::Tutorial::Controller
