#pragma once
// IWaveController: the waves of the location as the HUD and the start button see them. Wave is
// the progress slot's 0-based current wave; IsWaveInProgress is true while a wave is fought
// (and stays true once the location's last wave is won). StartWave is the start button's
// press: it counts an attempt and sends every unit of the merge grid into the fight.

#include "Quillfern/Helpers/Reactive/ReadOnlyReactive.h"

namespace Game::Battle::Controller {

class IWaveController {
 public:
  virtual ~IWaveController() = default;
  virtual Quillfern::Helpers::Reactive::ReadOnlyReactive<int>& Wave() = 0;
  virtual Quillfern::Helpers::Reactive::ReadOnlyReactive<bool>& IsWaveInProgress() = 0;
  virtual int GetWavesCount() = 0;
  virtual void StartWave() = 0;
};

}  // namespace Game::Battle::Controller
