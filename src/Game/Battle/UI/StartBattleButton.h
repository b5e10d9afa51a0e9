#pragma once
// StartBattleButton: the button that sends the merge grid's units into the current wave.
//
//  - Its click (through the ButtonView on the same object) calls IWaveController::StartWave.
//  - The button's object is shown exactly while no wave is fought; the scene decides the look
//    until the first change arrives.
//  - While AutoEnableStartBattleButton is true the button follows StartBattleButtonState
//    (enabled and clickable while units stand on the grid). The tutorial turns auto-enable off
//    and sets the button itself, so then the state is left alone.
//
// Services are injected; the subscriptions are taken in Awake and dropped in OnDestroy.

#include "Engine/Core/Event.h"
#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"

namespace Core::UI {
class ButtonView;
}
namespace Game::Battle::Controller {
class IBattleStartController;
class IWaveController;
}  // namespace Game::Battle::Controller

namespace Game::Battle::UI {

class StartBattleButton : public Engine::Component {
 public:
  void Construct(Engine::DI::Resolver& resolver);
  // For objects built in code (tests): what Construct would resolve.
  void Construct(Controller::IWaveController* waveController, Controller::IBattleStartController* battleStartController);

  void OnStartBattleButtonClick();

  bool AutoEnable() const { return autoEnable; }
  ::Core::UI::ButtonView* StartButton() const { return startBattleButton; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnWaveInProgressChanged(bool inProgress);
  void OnAutoEnableChanged(bool value);
  void OnStartBattleButtonStateChanged(bool state);

  Controller::IWaveController* waveController = nullptr;
  Controller::IBattleStartController* battleStartController = nullptr;
  ::Core::UI::ButtonView* startBattleButton = nullptr;
  bool autoEnable = true;
  bool subscribed = false;
};

}  // namespace Game::Battle::UI
