/*
 * Drives a scenario by two flags, started and finished, which are set once and not cleared here.
 * Before the start, a failed try leaves retry subscriptions that lead back to TryToShowTutorial;
 * after it, the step's own subscriptions wait for the finish. Clearing either vector is what
 * unsubscribes. Construct or SetServices has to come before the first try, because the helpers
 * quietly skip a service that is null.
 */
#include "Game/Tutorial/BaseTutorialScenario.h"

#include <string>
#include <utility>

#include "Core/Logger/Log.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Game/Tutorial/Controller/ITutorialPanels.h"

void BaseTutorialScenario::Construct(Engine::DI::Resolver& resolver) {
  services = Game::Tutorial::Controller::TutorialServices::From(resolver);
}

void BaseTutorialScenario::TryToShowTutorial() {
  if (started || finished) return;
  OnTry();
  // The try itself may finish the scenario (a merge made before it was reached).
  if (finished) return;
  if (CanStartTutorial()) {
    ClearRetry();
    StartTutorial();
  } else {
    // A try can also come from outside while an earlier set of retries is still held; without
    // this, SubscribeRetry would add a second set beside it.
    ClearRetry();
    SubscribeRetry();
  }
}

void BaseTutorialScenario::StartTutorial() {
  // Set before the event and the first step, so a nested TryToShowTutorial returns at once.
  started = true;
  OnTutorialStartedEvent.Invoke(id);
  ShowFirstTutorialStep();
}

void BaseTutorialScenario::FinishTutorial() {
  if (finished) return;
  finished = true;
  ClearRetry();
  OnFinishTutorialHandler();
  // Comes after the handler, so anything the handler itself added through Listen is dropped too.
  StopListening();
  OnTutorialFinishedEvent.Invoke(id);
  // Removed only after the Invoke, so they hear this finish. Listeners added to the event
  // directly, not through Init, stay.
  for (Engine::ListenerId listener : finishedListeners) OnTutorialFinishedEvent.Remove(listener);
  finishedListeners.clear();
}

void BaseTutorialScenario::Init(std::function<void(int)> handler) {
  finishedListeners.push_back(OnTutorialFinishedEvent.Add(this, std::move(handler)));
}

void BaseTutorialScenario::OnDestroy() {
  ClearRetry();
  StopListening();
}

void BaseTutorialScenario::AddRetry(Engine::EventBase& event, std::function<void()> action) {
  retry.emplace_back(event, event.AddBaseListener(std::move(action)));
}

void BaseTutorialScenario::RetryNow() {
  ClearRetry();
  TryToShowTutorial();
}

void BaseTutorialScenario::ClearRetry() { retry.clear(); }

void BaseTutorialScenario::Listen(Engine::EventBase& event, std::function<void()> action) {
  listening.emplace_back(event, event.AddBaseListener(std::move(action)));
}

void BaseTutorialScenario::StopListening() { listening.clear(); }

void BaseTutorialScenario::LockBattleStart() {
  if (services.AutoEnableStartBattleButton != nullptr) *services.AutoEnableStartBattleButton = false;
  SetBattleButtonEnabled(false);
}

void BaseTutorialScenario::UnlockBattleStart() {
  if (services.AutoEnableStartBattleButton != nullptr) *services.AutoEnableStartBattleButton = true;
  SetBattleButtonEnabled(true);
}

void BaseTutorialScenario::SetBattleButtonEnabled(bool isEnabled) {
  if (::Core::UI::ButtonView* button = battleButton.Get()) button->SetButtonInteractableColor(isEnabled, true, false);
}

bool BaseTutorialScenario::IsWaveInProgress() const {
  return services.IsWaveInProgress != nullptr && services.IsWaveInProgress->Value();
}

void BaseTutorialScenario::RetryOnWaveEnd() {
  if (services.IsWaveInProgress == nullptr) return;
  // The change event also reports a wave's start; that call does nothing and the listener stays
  // until the value reads false.
  AddRetry(services.IsWaveInProgress->OnChanged(), [this] {
    if (!IsWaveInProgress()) RetryNow();
  });
}

void BaseTutorialScenario::GrantPrice(const std::vector<Game::Economy::Data::KeyValueItem>* price, bool resetCoin,
                                      const char* what) {
  if (services.Resources == nullptr) return;
  if (price == nullptr || price->empty()) {
    ::Core::Logger::Log::TraceError(::Core::Logger::LogTag::Common, this, std::string("Tutorial: no price for ") + what);
    return;
  }
  // Reached only with a usable price, so a missing one leaves the coins alone. With 30 coins and a
  // price of 50, the reset gives 0 + 50 = 50, against 80 without it, provided the add succeeds.
  if (resetCoin) services.Resources->SetResource("coin", 0);
  for (const Game::Economy::Data::KeyValueItem& item : *price) services.Resources->TryAddResource(item.Id, item.Value);
}

bool BaseTutorialScenario::IsPopupActive(const Engine::Ref<Engine::Component>& popup) {
  const auto* face = As<Game::Tutorial::Controller::ITutorialPopup>(popup);
  return face != nullptr && face->IsActive();
}

void BaseTutorialScenario::RetryOnPopupClosed(const Engine::Ref<Engine::Component>& popup) {
  auto* face = As<Game::Tutorial::Controller::ITutorialPopup>(popup);
  if (face == nullptr) return;
  // The reference is captured by value, so the listener does not depend on the caller's copy.
  AddRetry(face->OnPopupActivityChangedEvent(), [this, popup] {
    if (!IsPopupActive(popup)) RetryNow();
  });
}
