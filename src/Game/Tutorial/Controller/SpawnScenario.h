#pragma once
// SpawnScenario: the first unit. Each try disables the start button (colour and clicks only); it
// begins once the spawn panel is initialised and holds no units, retrying when the panel
// initialises. Its first step locks the battle start and points at the spawn button of the
// "collection" (authored, "Spider"); the first unit finishes it and unlocks the start. A panel
// that already holds units when tried (units spawned before a restart) finishes it at once:
// waiting for an empty grid would keep the start button disabled for good.

#include <memory>
#include <string>
#include <tuple>

#include "Core/UI/TooltipView.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Tutorial/BaseTutorialScenario.h"
#include "Game/Tutorial/Controller/ITutorialPanels.h"

namespace Game::Tutorial::Controller {

class SpawnScenario final : public BaseTutorialScenario {
 public:
  bool CanStartTutorial() override;
  void ShowFirstTutorialStep() override;
  void OnFinishTutorialHandler() override;

  void SetSpawnPanel(Engine::Component* value) { spawnPanel = value; }

  static constexpr auto Fields() {
    return std::tuple_cat(BaseTutorialScenario::Fields(),
                          std::tuple{Engine::Field("spawnPanel", &SpawnScenario::spawnPanel),
                                     Engine::Field("collection", &SpawnScenario::collection)});
  }

 protected:
  void OnTry() override;
  void SubscribeRetry() override;

 private:
  Engine::Ref<Engine::Component> spawnPanel;
  std::string collection = "Spider";
};

}  // namespace Game::Tutorial::Controller
