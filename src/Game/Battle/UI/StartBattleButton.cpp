/*
 * Connects a button to the wave controller in both directions: a click starts the wave, and the
 * wave's progress flag hides or shows the button's object. A second controller supplies the
 * enabled state and a switch that decides whether this component applies it. Construct must come
 * before Awake, which subscribes and reads the current values.
 */
#include "Game/Battle/UI/StartBattleButton.h"

#include "Core/UI/ButtonView.h"
#include "Engine/Object/GameObject.h"
#include "Game/Battle/Controller/IBattleStartController.h"
#include "Game/Battle/Controller/IWaveController.h"

namespace Game::Battle::UI {

void StartBattleButton::Construct(Engine::DI::Resolver& resolver) {
  Construct(resolver.TryResolve<Controller::IWaveController>(), resolver.TryResolve<Controller::IBattleStartController>());
}

void StartBattleButton::Construct(Controller::IWaveController* wave, Controller::IBattleStartController* battleStart) {
  waveController = wave;
  battleStartController = battleStart;
}

void StartBattleButton::Awake() {
  startBattleButton = GetComponent<::Core::UI::ButtonView>();
  if (startBattleButton != nullptr) {
    startBattleButton->SetButtonClickAction(this, &StartBattleButton::OnStartBattleButtonClick);
  }
  // Guards the controller subscriptions only; the click binding above is made on each call.
  if (subscribed) return;
  if (waveController != nullptr) {
    waveController->IsWaveInProgress().OnChanged().Add(this, &StartBattleButton::OnWaveInProgressChanged);
  }
  if (battleStartController != nullptr) {
    battleStartController->AutoEnableStartBattleButton().OnChanged().Add(this, &StartBattleButton::OnAutoEnableChanged);
    // Added handlers hear only later changes, so the current value is applied by hand. Auto-enable
    // comes first because the state handler below reads it: if the switch is already false, the
    // initial state must not touch the button.
    OnAutoEnableChanged(battleStartController->AutoEnableStartBattleButton().Value());
    battleStartController->StartBattleButtonState().OnChanged().Add(
        this, &StartBattleButton::OnStartBattleButtonStateChanged);
    OnStartBattleButtonStateChanged(battleStartController->StartBattleButtonState().Value());
  }
  subscribed = true;
}

void StartBattleButton::OnDestroy() {
  // The click is unbound ahead of the subscribed test because its binding depends on the
  // ButtonView alone.
  if (startBattleButton != nullptr) {
    startBattleButton->RemoveButtonClickAction(this, &StartBattleButton::OnStartBattleButtonClick);
  }
  if (!subscribed) return;
  if (waveController != nullptr) {
    waveController->IsWaveInProgress().OnChanged().Remove(this, &StartBattleButton::OnWaveInProgressChanged);
  }
  if (battleStartController != nullptr) {
    battleStartController->AutoEnableStartBattleButton().OnChanged().Remove(this,
                                                                            &StartBattleButton::OnAutoEnableChanged);
    battleStartController->StartBattleButtonState().OnChanged().Remove(
        this, &StartBattleButton::OnStartBattleButtonStateChanged);
  }
  subscribed = false;
}

void StartBattleButton::OnStartBattleButtonClick() {
  if (waveController != nullptr) waveController->StartWave();
}

// Deactivates the whole object, not just the button's look. The subscription stays until
// OnDestroy, so the end of the wave can bring the object back.
void StartBattleButton::OnWaveInProgressChanged(bool inProgress) { GetGameObject().SetActive(!inProgress); }

// Only stores the switch; the button keeps its look until the next state change arrives.
void StartBattleButton::OnAutoEnableChanged(bool value) { autoEnable = value; }

void StartBattleButton::OnStartBattleButtonStateChanged(bool state) {
  if (!autoEnable || startBattleButton == nullptr) return;
  startBattleButton->SetButtonInteractableColor(state, true, false);
}

}  // namespace Game::Battle::UI
