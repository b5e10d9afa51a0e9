#pragma once
// BaseTutorialScenario: the frame every first-play scenario shares, which is why it sits at the
// top of the tutorial folder and in the global namespace. TutorialController calls
// TryToShowTutorial on the scenario whose id is the saved step:
//
//   1. OnTry runs the scenario's own "at each try" work (locking the battle start, say).
//   2. If CanStartTutorial holds: StartTutorial raises OnTutorialStartedEvent(id) and calls
//      ShowFirstTutorialStep (the pointer, the resource grant, the listeners of the finish).
//   3. If not: SubscribeRetry adds the scenario's retry listeners through AddRetry; whichever
//      of them fires first removes them all and tries again (RetryNow), so a scenario that
//      waits holds one set of listeners at most.
//   4. The finish trigger calls FinishTutorial: OnFinishTutorialHandler (the finish actions),
//      OnTutorialFinishedEvent(id), then every finished-listener is dropped.
//
// Listeners of the running step go through Listen and are dropped by StopListening and by
// OnDestroy, so a scenario that goes away with its scene leaves nothing behind. Authored:
// "id" (the place in the sequence) and "battleButton" (the start button's ButtonView).

#include <functional>
#include <tuple>
#include <vector>

#include "Core/UI/ButtonView.h"
#include "Engine/Core/Event.h"
#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Economy/Data/KeyValueItem.h"
#include "Game/Tutorial/Controller/TutorialServices.h"

class BaseTutorialScenario : public Engine::Component {
 public:
  Engine::Event<int> OnTutorialStartedEvent;
  Engine::Event<int> OnTutorialFinishedEvent;

  void Construct(Engine::DI::Resolver& resolver);

  int Id() const { return id; }
  void SetId(int value) { id = value; }
  void SetServices(const Game::Tutorial::Controller::TutorialServices& value) { services = value; }
  const Game::Tutorial::Controller::TutorialServices& Services() const { return services; }
  void SetBattleButton(::Core::UI::ButtonView* value) { battleButton = value; }

  virtual void TryToShowTutorial();
  virtual bool CanStartTutorial() = 0;
  virtual void ShowFirstTutorialStep() = 0;
  virtual void OnFinishTutorialHandler() = 0;

  void StartTutorial();
  void FinishTutorial();
  // Adds a finished-listener (the controller's).
  void Init(std::function<void(int)> handler);

  bool IsStarted() const { return started; }
  bool IsFinished() const { return finished; }
  // Whether the scenario waits on retry listeners now.
  bool IsWaitingForRetry() const { return !retry.empty(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("id", &BaseTutorialScenario::id),
                      Engine::Field("battleButton", &BaseTutorialScenario::battleButton)};
  }

 protected:
  void OnDestroy() override;

  virtual void OnTry() {}
  virtual void SubscribeRetry() = 0;

  void AddRetry(Engine::EventBase& event, std::function<void()> action);
  // Drops every retry listener, then tries again.
  void RetryNow();
  void ClearRetry();
  void Listen(Engine::EventBase& event, std::function<void()> action);
  void StopListening();

  // The battle flag and the button, kept disabled through the scenario's steps.
  void LockBattleStart();
  void UnlockBattleStart();
  // The button alone: colour and clickability, the flag left as it is.
  void SetBattleButtonEnabled(bool isEnabled);

  bool IsWaveInProgress() const;
  // A retry on the wave's end: heard when IsWaveInProgress turns false.
  void RetryOnWaveEnd();
  // Sets "coin" to 0 first when asked, then adds every item, so the stock covers exactly that
  // price; an empty price (a missing table record) is logged.
  void GrantPrice(const std::vector<Game::Economy::Data::KeyValueItem>* price, bool resetCoin, const char* what);

  static bool IsPopupActive(const Engine::Ref<Engine::Component>& popup);
  // A retry when that popup closes; nothing when it is missing.
  void RetryOnPopupClosed(const Engine::Ref<Engine::Component>& popup);

  // An authored reference read through the face the scenario needs; null when it is missing
  // or is not such a component.
  template <class Face>
  static Face* As(const Engine::Ref<Engine::Component>& reference) {
    return dynamic_cast<Face*>(reference.Get());
  }

  Game::Tutorial::Controller::TutorialServices services;

 private:
  int id = 0;
  Engine::Ref<::Core::UI::ButtonView> battleButton;
  std::vector<Engine::Subscription> retry;
  std::vector<Engine::Subscription> listening;
  std::vector<Engine::ListenerId> finishedListeners;
  bool started = false;
  bool finished = false;
};
