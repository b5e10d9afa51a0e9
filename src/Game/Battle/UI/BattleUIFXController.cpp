/*
 * Answers battle events with effects and sounds. Construct stores the two controllers, either of
 * which may be null; Start then hides the effects and subscribes, and each event plays one sound
 * and one effect. OnDestroy ends the subscription, and the subscribed flag keeps adding and
 * removing paired.
 */
#include "Game/Battle/UI/BattleUIFXController.h"

#include "Core/Audio/Controller/AudioController.h"
#include "Game/Battle/Controller/BattleController.h"

namespace Game::Battle::UI {

void BattleUIFXController::Construct(Engine::DI::Resolver& resolver) {
  Construct(resolver.TryResolve<Controller::BattleController>(),
            resolver.TryResolve<::Core::Audio::Controller::AudioController>());
}

void BattleUIFXController::Construct(Controller::BattleController* controller,
                                     ::Core::Audio::Controller::AudioController* audio) {
  battleController = controller;
  audioController = audio;
}

void BattleUIFXController::Start() {
  battleStartFX.Hide();
  battleWinFX.Hide();
  battleDefeatFX.Hide();
  // Without a battle controller the effects just stay hidden. The flag keeps the handlers from
  // being added twice.
  if (battleController != nullptr && !subscribed) {
    battleController->OnBattleStartEvent.Add(this, &BattleUIFXController::OnBattleStart);
    battleController->OnWaveBattleEndEvent.Add(this, &BattleUIFXController::OnWaveBattleEnd);
    subscribed = true;
  }
}

void BattleUIFXController::OnDestroy() {
  // Done before the early return, so pending hides stop even when nothing was subscribed.
  battleStartFX.Cancel();
  battleWinFX.Cancel();
  battleDefeatFX.Cancel();
  if (!subscribed) return;
  // The flag implies that the controller was not null at Start. Construct must not swap it
  // afterwards, or the handlers would be removed from the wrong one.
  battleController->OnBattleStartEvent.Remove(this, &BattleUIFXController::OnBattleStart);
  battleController->OnWaveBattleEndEvent.Remove(this, &BattleUIFXController::OnWaveBattleEnd);
  subscribed = false;
}

bool BattleUIFXController::TryPlaySound(const Engine::AudioClip& clip) {
  if (!clip || audioController == nullptr) return false;
  audioController->PlaySound(clip);
  return true;
}

void BattleUIFXController::OnBattleStart() {
  TryPlaySound(battleStartSound);
  battleStartFX.Play();
}

void BattleUIFXController::OnWaveBattleEnd(bool isBattleWin, int) {
  if (isBattleWin) {
    TryPlaySound(battleWinSound);
    battleWinFX.Play();
  } else {
    TryPlaySound(battleDefeatSound);
    battleDefeatFX.Play();
  }
}

}  // namespace Game::Battle::UI
