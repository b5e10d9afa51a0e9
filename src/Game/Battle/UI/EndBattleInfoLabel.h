#pragma once
// EndBattleInfoLabel: the short text after every fight, "Wave 3 completed!" after a won wave
// and "Battle defeated!" after a lost one, shown for VisibleSeconds. A new text restarts the
// wait, so the last text always gets its full time.
//
// The texts come from the localisation keys WinKey ("{0}" is the 1-based wave) and LoseKey.

#include <string>
#include <tuple>

#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Text.h"

namespace Game::Battle::Controller {
class BattleController;
}

namespace Game::Battle::UI {

class EndBattleInfoLabel : public Engine::Component {
 public:
  static constexpr float VisibleSeconds = 3.0f;
  static constexpr const char* WinKey = "battle_wave_completed";
  static constexpr const char* LoseKey = "battle_defeated";

  void Construct(Engine::DI::Resolver& resolver);
  void Construct(Controller::BattleController* controller) { battleController = controller; }

  void ShowBattleLabel(const std::string& text);
  void DisableBattleLabel();
  // The text shown after a fight.
  static std::string BattleEndText(bool isBattleWin, int wave);

  Engine::UI::Text* InfoLabel() const { return infoLabel.Get(); }

  static constexpr auto Fields() { return std::tuple{Engine::Field("infoLabel", &EndBattleInfoLabel::infoLabel)}; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnWaveBattleEnd(bool isBattleWin, int wave);

  Engine::Ref<Engine::UI::Text> infoLabel;
  Controller::BattleController* battleController = nullptr;
  Engine::Tween hideCall;
  bool subscribed = false;
};

}  // namespace Game::Battle::UI
