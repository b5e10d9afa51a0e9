#pragma once
// The battle as the start button and the wave panel see it, driven by hand: the wave count,
// the current wave, whether a wave is fought and the start button's two switches.

#include "Game/Battle/Controller/IBattleStartController.h"
#include "Game/Battle/Controller/IWaveController.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"
#include "Quillfern/Helpers/Reactive/ReadOnlyReactive.h"

namespace BattleHudTesting {

class FakeWaves final : public Game::Battle::Controller::IWaveController,
                        public Game::Battle::Controller::IBattleStartController {
 public:
  Quillfern::Helpers::Reactive::ReactiveValue<int> wave{0};
  Quillfern::Helpers::Reactive::ReactiveValue<bool> inProgress{false};
  Quillfern::Helpers::Reactive::ReactiveValue<bool> autoEnable{true};
  Quillfern::Helpers::Reactive::ReactiveValue<bool> buttonState{false};
  int wavesCount = 5;
  int starts = 0;

  Quillfern::Helpers::Reactive::ReadOnlyReactive<int>& Wave() override { return waveView; }
  Quillfern::Helpers::Reactive::ReadOnlyReactive<bool>& IsWaveInProgress() override { return inProgressView; }
  int GetWavesCount() override { return wavesCount; }
  void StartWave() override { ++starts; }
  Quillfern::Helpers::Reactive::ReactiveValue<bool>& AutoEnableStartBattleButton() override { return autoEnable; }
  Quillfern::Helpers::Reactive::ReadOnlyReactive<bool>& StartBattleButtonState() override { return buttonStateView; }

 private:
  Quillfern::Helpers::Reactive::ReadOnlyReactive<int> waveView{wave};
  Quillfern::Helpers::Reactive::ReadOnlyReactive<bool> inProgressView{inProgress};
  Quillfern::Helpers::Reactive::ReadOnlyReactive<bool> buttonStateView{buttonState};
};

// A base to derive a fixture from before the application's fixture.
struct FakeWavesHolder {
  FakeWaves waves;
};

}  // namespace BattleHudTesting
