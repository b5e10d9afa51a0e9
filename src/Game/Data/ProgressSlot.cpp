/*
 * Moves the player through locations and waves, with every location change going through
 * EnterLocation so that wave and attempts restart together, even when the same location is set
 * again.
 */
#include "Game/Data/ProgressSlot.h"

namespace Game::Data {

void ProgressSlot::EnterLocation(int location) {
  CurrentLocation = location;
  CurrentWave = 0;
  WaveAttemptsCount = 0;
  SetDirty();
}

void ProgressSlot::IncLocation() { EnterLocation(CurrentLocation + 1); }

void ProgressSlot::DecLocation() { EnterLocation(CurrentLocation - 1); }

void ProgressSlot::SetLocation(int location) { EnterLocation(location); }

void ProgressSlot::IncCurrentWave() {
  CurrentWave = CurrentWave.Value() + 1;
  WaveAttemptsCount = 0;
}

void ProgressSlot::IncWaveAttempts() { WaveAttemptsCount = WaveAttemptsCount.Value() + 1; }

void ProgressSlot::IncBattleCount() {
  ++BattleCount;
  SetDirty();
}

void ProgressSlot::ResetData() {
  IsFirstStart = true;
  BattleCount = 0;
  // Comes last, so its SetDirty also covers the plain BattleCount.
  EnterLocation(1);
}

}  // namespace Game::Data
