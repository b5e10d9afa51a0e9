#pragma once
// ProgressSlot: where the player is. Locations count from 1, waves within a location from 0.
// CurrentLocation and BattleCount are plain numbers, so whatever changes them calls SetDirty();
// the reactive members mark the slot dirty by themselves.

#include <tuple>

#include "Engine/Reflection/Fields.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"
#include "Quillfern/Persistence/SlotBase.h"

namespace Game::Data {

class ProgressSlot final : public Quillfern::Persistence::SlotBase<ProgressSlot> {
 public:
  ProgressSlot() { WireMembers(); }
  Quillfern::Helpers::Reactive::ReactiveValue<bool> IsFirstStart{true};
  int CurrentLocation = 1;
  Quillfern::Helpers::Reactive::ReactiveValue<int> CurrentWave{0};
  Quillfern::Helpers::Reactive::ReactiveValue<int> WaveAttemptsCount{0};
  int BattleCount = 0;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("IsFirstStart", &ProgressSlot::IsFirstStart),
                      Engine::Field("CurrentLocation", &ProgressSlot::CurrentLocation),
                      Engine::Field("CurrentWave", &ProgressSlot::CurrentWave),
                      Engine::Field("WaveAttemptsCount", &ProgressSlot::WaveAttemptsCount),
                      Engine::Field("BattleCount", &ProgressSlot::BattleCount)};
  }

  // Each of the three moves starts the new location at wave 0 with no attempts.
  void IncLocation();
  void DecLocation();
  void SetLocation(int location);
  // The next wave, attempts back to 0.
  void IncCurrentWave();
  void IncWaveAttempts();
  void IncBattleCount();
  // Back to a new installation's progress, marked dirty.
  void ResetData();

 private:
  void EnterLocation(int location);
};

}  // namespace Game::Data
