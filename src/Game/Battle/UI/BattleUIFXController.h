#pragma once
// BattleUIFXController: the full-screen effects and their sounds when a battle starts, a wave
// is won and a wave is lost. All three effects are hidden at Start; from then the controller
// follows the battle's start and wave-end events until it is destroyed. A sound is played only
// when its clip is set.

#include <tuple>

#include "Engine/Audio/AudioClip.h"
#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Serialization/FieldJson.h"
#include "Game/Battle/UI/AnimationDurationPair.h"

namespace Core::Audio::Controller {
class AudioController;
}
namespace Game::Battle::Controller {
class BattleController;
}

namespace Game::Battle::UI {

class BattleUIFXController : public Engine::Component {
 public:
  void Construct(Engine::DI::Resolver& resolver);
  void Construct(Controller::BattleController* controller, ::Core::Audio::Controller::AudioController* audio);

  // False when no clip is set or there is no audio controller.
  bool TryPlaySound(const Engine::AudioClip& clip);

  AnimationDurationPair& BattleStartFX() { return battleStartFX; }
  AnimationDurationPair& BattleWinFX() { return battleWinFX; }
  AnimationDurationPair& BattleDefeatFX() { return battleDefeatFX; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("battleStartFX", &BattleUIFXController::battleStartFX),
                      Engine::Field("battleWinFX", &BattleUIFXController::battleWinFX),
                      Engine::Field("battleDefeatFX", &BattleUIFXController::battleDefeatFX),
                      Engine::Field("battleStartSound", &BattleUIFXController::battleStartSound),
                      Engine::Field("battleWinSound", &BattleUIFXController::battleWinSound),
                      Engine::Field("battleDefeatSound", &BattleUIFXController::battleDefeatSound)};
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnBattleStart();
  void OnWaveBattleEnd(bool isBattleWin, int wave);

  AnimationDurationPair battleStartFX;
  AnimationDurationPair battleWinFX;
  AnimationDurationPair battleDefeatFX;
  Engine::AudioClip battleStartSound;
  Engine::AudioClip battleWinSound;
  Engine::AudioClip battleDefeatSound;
  ::Core::Audio::Controller::AudioController* audioController = nullptr;
  Controller::BattleController* battleController = nullptr;
  bool subscribed = false;
};

}  // namespace Game::Battle::UI
