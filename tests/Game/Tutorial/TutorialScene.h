/*
 * Gives a tutorial test a button to look at, fakes to push and the flags a scenario watches. The
 * constructor builds the scene objects, then points services at members of the scene, so a test
 * steers a scenario by changing those members or raising their events. The fakes store a new state
 * first and raise the event after it, so a listener that asks back sees the new value. Calls in
 * the other direction, such as showing a tooltip, are only recorded in public fields for the test
 * to read.
 */
#pragma once
// A small scene for the tutorial's tests: the start button, stand-ins for the windows and the
// spawn panel that record what the scenarios asked of them, the battle's flags as plain
// reactive values, and fresh tutorial and progress slots. Scenarios and the controller are
// made on objects of their own and handed these services.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Core/UI/ButtonPlus.h"
#include "Core/UI/ButtonView.h"
#include "Core/UI/ToolkitFixture.h"
#include "Engine/Core/Event.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Tutorial/Controller/ITutorialPanels.h"
#include "Game/Tutorial/Controller/TutorialController.h"
#include "Game/Tutorial/Controller/TutorialServices.h"
#include "Game/Tutorial/Data/TutorialSlot.h"
#include "Quillfern/Persistence/SlotBase.h"

namespace TutorialTesting {

// The two colours differ from each other so that ButtonColor() tells which state the view last
// painted.
const Engine::Color Enabled{0.2f, 0.8f, 0.2f, 1};
const Engine::Color Disabled{0.5f, 0.5f, 0.5f, 1};

// Either window: open, close, level-ups, and the worker row the hire step points at.
class FakePopup : public Engine::Component,
                  public virtual Game::Tutorial::Controller::ITutorialUpgradeWindow,
                  public virtual Game::Tutorial::Controller::ITutorialLimitsPopup {
 public:
  bool IsActive() const override { return active; }
  Engine::EventBase& OnPopupActivityChangedEvent() override { return activityChanged; }
  Engine::EventBase& OnLevelUpEvent() override { return levelUp; }
  void SetShowWorkerTooltip(bool isShown) override { WorkerTooltip = isShown; }
  void UpdateWorkerPanel() override { ++WorkerPanelUpdates; }

  // The flag changes before the event goes out, so a listener that calls IsActive() gets the same
  // answer as the event's argument. It raises the event even when the state is unchanged:
  // SetOpen(true) twice notifies twice.
  void SetOpen(bool isOpen) {
    active = isOpen;
    activityChanged.Invoke(isOpen);
  }
  void LevelUp() { levelUp.Invoke(2); }

  bool WorkerTooltip = false;
  // A count rather than a flag, so a test can tell one refresh from repeated ones.
  int WorkerPanelUpdates = 0;

 private:
  bool active = false;
  Engine::Event<bool> activityChanged;
  Engine::Event<int> levelUp;
};

// Plays the spawn panel in both directions: Init and SetUnits act as the game and notify
// listeners, while the tooltip calls only leave a trace in SpawnTooltip and UpgradeTooltip.
class FakeSpawnPanel : public Engine::Component, public Game::Tutorial::Controller::ITutorialSpawnPanel {
 public:
  bool IsInited() const override { return inited; }
  int UnitsCount() const override { return units; }
  bool HoldsAnEqualPair() const override { return EqualPair; }
  Engine::EventBase& OnInitedEvent() override { return initedEvent; }
  Engine::EventBase& OnUnitsCountChangedEvent() override { return unitsChanged; }
  void ShowSpawnTooltip(const std::string& collection) override { SpawnTooltip = collection; }
  void HideSpawnTooltip() override { SpawnTooltip.clear(); }
  void ShowUpgradeTooltip() override { UpgradeTooltip = true; }
  void HideUpgradeTooltip() override { UpgradeTooltip = false; }

  void Init() {
    inited = true;
    initedEvent.Invoke();
  }
  void SetUnits(int count) {
    units = count;
    unitsChanged.Invoke(count);
  }
  // Before the scenario looks: no events.
  void Preset(bool isInited, int count) {
    inited = isInited;
    units = count;
  }

  // The collection pointed at; empty when hidden.
  std::string SpawnTooltip;
  bool UpgradeTooltip = false;
  // True from the start, so a test about a missing pair has to clear it. Changing it raises no
  // event; a scenario sees it only when it next asks.
  bool EqualPair = true;

 private:
  bool inited = false;
  int units = 0;
  Engine::Event<> initedEvent;
  Engine::Event<int> unitsChanged;
};

class TutorialScene : public ToolkitTesting::ToolkitFixture {
 protected:
  TutorialScene()
      : tutorialSlot(Quillfern::Persistence::MakeSlot<Game::Tutorial::Data::TutorialSlot>()),
        progressSlot(Quillfern::Persistence::MakeSlot<Game::Data::ProgressSlot>()) {
    // Both components sit on one game object: ButtonPlus carries the clickable state and
    // ButtonView the colours, which is why the two are read separately below.
    startButton = &MakeControl<Core::UI::ButtonPlus>("Start");
    battleButton = &startButton->GetGameObject().AddComponent<Core::UI::ButtonView>();
    battleButton->SetEnableColor(Enabled);
    battleButton->SetDisableColor(Disabled);
    upgradeWindow = &Make("Upgrade Window").AddComponent<FakePopup>();
    limitsPopup = &Make("Limits Popup").AddComponent<FakePopup>();
    spawnPanel = &Make("Spawn Panel").AddComponent<FakeSpawnPanel>();
    // Services receives addresses of this fixture's own members, so writing to autoEnable or
    // raising battleEnd in a test reaches whoever holds these services. The windows and the spawn
    // panel are not put in here.
    services.AutoEnableStartBattleButton = &autoEnable;
    services.IsWaveInProgress = &waveInProgressView;
    services.OnBattleEndEvent = &battleEnd;
    services.Tutorial = tutorialSlot.get();
    services.Progress = progressSlot.get();
    Step();
  }

  template <class Scenario>
  Scenario& MakeScenario(int id) {
    // The setters run only after AddComponent has returned, so whatever the component does while
    // being added happens without an id, services or button.
    auto& scenario = Make("Scenario " + std::to_string(id)).AddComponent<Scenario>();
    scenario.SetId(id);
    scenario.SetServices(services);
    scenario.SetBattleButton(battleButton);
    return scenario;
  }

  // The controller shares the slot that services.Tutorial points at, so progress written by one
  // side is seen by the other.
  Game::Tutorial::Controller::TutorialController& MakeController() {
    auto& controller = Make("Tutorial").AddComponent<Game::Tutorial::Controller::TutorialController>();
    controller.SetSlot(tutorialSlot.get());
    return controller;
  }

  bool ButtonClickable() const { return startButton->Interactable(); }
  Engine::Color ButtonColor() const { return battleButton->GetImage()->GetColor(); }

  // The flag falls before the event, so a listener of the battle's end already reads the wave as
  // over.
  void EndWave() {
    waveInProgress = false;
    battleEnd.Invoke(false);
  }

  std::unique_ptr<Game::Tutorial::Data::TutorialSlot> tutorialSlot;
  std::unique_ptr<Game::Data::ProgressSlot> progressSlot;
  Quillfern::Helpers::Reactive::ReactiveValue<bool> autoEnable{true};
  Quillfern::Helpers::Reactive::ReactiveValue<bool> waveInProgress{false};
  // A view over waveInProgress, so it has to be declared after it: members are constructed in the
  // order they are declared.
  Quillfern::Helpers::Reactive::ReadOnlyReactive<bool> waveInProgressView{waveInProgress};
  Engine::Event<bool> battleEnd;
  Game::Tutorial::Controller::TutorialServices services;
  Core::UI::ButtonPlus* startButton = nullptr;
  Core::UI::ButtonView* battleButton = nullptr;
  FakePopup* upgradeWindow = nullptr;
  FakePopup* limitsPopup = nullptr;
  FakeSpawnPanel* spawnPanel = nullptr;
};

}  // namespace TutorialTesting
