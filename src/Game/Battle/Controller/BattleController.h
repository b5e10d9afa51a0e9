#pragma once
// BattleController: the waves of a location. The current wave's enemies stand in formation;
// the start button sends every unit of the merge grid into the fight; the wave ends when one
// side is wiped out. A service of the location scope, initialised once and ticked every frame:
//
//  1. Initialize: takes the ProgressSlot, follows the grid's unit count (the start button may
//     be pressed while units stand on it) and spawns the current wave: each enemy appears at
//     the spawner, walks to its formation slot and turns to face -z.
//  2. StartWave (the button): one more attempt, the camera to the battle field, the units
//     leave their cells and join the fight, the enemies too; OnBattleStartEvent. A press while
//     a wave is fought (or after the location is done) is ignored.
//  3. Tick: while a wave is fought, no units left loses it, no enemies left wins it (both gone
//     in the same frame counts as lost). Every dead enemy pays its reward with a flying label.
//  4. EndBattle: the wave's enemies go, OnWaveBattleEndEvent(won, 1-based wave). Then
//     - won, not the last: wave completed, the next wave spawns and joins the fight at once;
//       no battle start or end event;
//     - lost: wave failed, the same wave is set up again, the camera back to the merge grid,
//       one more battle counted, OnBattleEndEvent(false);
//     - won the last: the location is done (the ticks stop, isWaveInProgress stays true),
//       OnBattleEndEvent(true) at once and, 2 s of real time later, OnLastWaveWinEvent with
//       the kinds the next location adds. The location-complete popup then raises
//       OnLocationDoneEvent.
//
// Bad wave data is logged (tag Battle) and skipped: the wave runs with what could spawn, and a
// wave none of whose enemies spawned is won as soon as it starts.
//
// The location's waves are looked up by the location cached at first use, not kept as a
// pointer: a fetch of the wave table replaces its records.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/DI/EntryPoints.h"
#include "Engine/DI/Resolver.h"
#include "Engine/Object/Ref.h"
#include "Engine/Routines/RoutineRunner.h"
#include "Game/Battle/Controller/IBattleStartController.h"
#include "Game/Battle/Controller/IWaveController.h"
#include "Game/Battle/Data/BattleWavesInfo.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EntityType.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"

namespace Core::Analytics {
class AnalyticsController;
}
namespace Quillfern::Persistence {
class Storage;
}
namespace Game::Core::Controller {
class Balance;
}
namespace Game::Data {
class ProgressSlot;
}
namespace Game::Battle::Data {
struct BattleEntityInfo;
}
namespace Game::Battle::ViewController {
class EnemyPositionContainer;
}
namespace Game::Camera::Controller {
class CameraMoveController;
}
namespace Game::Economy::Controller {
class FlyingResourcesController;
class ResourcesController;
}  // namespace Game::Economy::Controller
namespace Game::Merge::Controller {
class MergeGridUnitsController;
}

namespace Game::Battle::Controller {

class BattleEntityController;

class BattleController final : public IBattleStartController,
                               public IWaveController,
                               public Engine::DI::IInitializable,
                               public Engine::DI::ITickable,
                               public Engine::DI::IDisposable {
 public:
  static constexpr float LastWaveWinDelay = 2.0f;  // seconds of real time

  // What the controller works with; any of them may be missing (then that part does nothing).
  struct Services {
    Core::Controller::Balance* Balance = nullptr;
    Quillfern::Persistence::Storage* Storage = nullptr;
    ::Core::Analytics::AnalyticsController* Analytics = nullptr;
    BattleEntityController* BattleEntities = nullptr;
    Economy::Controller::ResourcesController* Resources = nullptr;
    Merge::Controller::MergeGridUnitsController* MergeGridUnits = nullptr;
    Camera::Controller::CameraMoveController* CameraMove = nullptr;
    Economy::Controller::FlyingResourcesController* FlyingResources = nullptr;
    ViewController::EnemyPositionContainer* EnemyPositions = nullptr;
    // The clock of the delay after the last wave.
    Engine::RoutineRunner* Routines = nullptr;
    // Taken instead of the storage's when given.
    Game::Data::ProgressSlot* Progress = nullptr;
  };

  explicit BattleController(Engine::DI::Resolver& resolver);
  explicit BattleController(const Services& services);
  ~BattleController() override;
  BattleController(const BattleController&) = delete;
  BattleController& operator=(const BattleController&) = delete;

  // Raised by the location-complete popup, heard by the location flow.
  Engine::Event<> OnLocationDoneEvent;
  // Every end of a fight: won, and the 1-based number of the wave.
  Engine::Event<bool, int> OnWaveBattleEndEvent;
  // 2 s of real time after the last wave is won: the kinds the next location adds.
  Engine::Event<const std::vector<std::string>&> OnLastWaveWinEvent;
  // The player started a battle (not raised for the waves that follow a won one).
  Engine::Event<> OnBattleStartEvent;
  // A battle ended: lost (false), or the last wave won (true).
  Engine::Event<bool> OnBattleEndEvent;

  void Initialize() override;
  void Tick() override;
  void Dispose() override;

  // IBattleStartController
  Quillfern::Helpers::Reactive::ReactiveValue<bool>& AutoEnableStartBattleButton() override {
    return autoEnableStartBattleButton;
  }
  Quillfern::Helpers::Reactive::ReadOnlyReactive<bool>& StartBattleButtonState() override {
    return startBattleButtonStateView;
  }

  // IWaveController
  // The progress slot's CurrentWave from Initialize on (a value of 0 of its own before).
  Quillfern::Helpers::Reactive::ReadOnlyReactive<int>& Wave() override { return *waveView; }
  Quillfern::Helpers::Reactive::ReadOnlyReactive<bool>& IsWaveInProgress() override { return isWaveInProgressView; }
  int GetWavesCount() override;
  void StartWave() override;

  void StartWave(bool prepareUnits);
  // False without the entity templates or past the location's last wave.
  bool SpawnWave(int waveIndex);
  // Nothing for a slot outside the formation or when the entity cannot be made.
  void TrySpawnEnemy(int x, int y, ViewController::EntityType entityType, int level);
  void EndBattle(bool isBattleWin);
  void PrepareUnitsForBattle();
  void PrepareEnemiesForBattle();
  void RemoveEnemies();
  bool WasLastWave();
  // The kinds the next location lists beyond the current one's (one occurrence removed per
  // kind the current location lists); false and empty in the last location.
  bool TryGetNewWarriorsList(std::vector<std::string>& collectionNew);
  void OnLastWaveWin(const std::vector<std::string>& newUnits);
  void OnUnitsCountChanged(int unitsCount);

  bool IsBattleLose() const { return unitCount <= 0; }
  bool IsBattleWin() const { return enemyCount <= 0; }
  bool IsTutorialWave();
  bool IsLocationDone() const { return isLocationDone; }
  // 1 before the progress slot is known.
  int CurrentLocation();
  // The location's entry of the wave table (at CurrentLocation - 1), or null.
  const Data::BattleLocationWavesInfo* LocationWaves();
  int EnemyCount() const { return enemyCount; }
  int UnitCount() const { return unitCount; }
  // The wave's enemies in spawn order (entries read empty once an enemy is gone) and the
  // units of the current battle.
  const std::vector<Engine::Ref<ViewController::BattleEntity>>& Enemies() const { return enemies; }
  const std::vector<Engine::Ref<ViewController::BattleEntity>>& Units() const { return units; }

  // The row of the entity table for a kind and level, or null (see BattleEntityController).
  static const Data::BattleEntityInfo* TryGetBattleEntityInfo(const Core::Controller::Balance* balance,
                                                              ViewController::EntityType unitType, int level);

 private:
  void OnEnemyDead(ViewController::BattleEntity& enemy);
  void PayReward(ViewController::BattleEntity& enemy);

  Services services;
  Game::Data::ProgressSlot* progressSlot = nullptr;
  std::vector<Engine::Ref<ViewController::BattleEntity>> enemies;
  std::vector<Engine::Ref<ViewController::BattleEntity>> units;
  int enemyCount = 0;
  int unitCount = 0;
  bool isLocationDone = false;
  std::optional<int> cachedCurrentLocation;
  Quillfern::Helpers::Reactive::ReactiveValue<bool> isWaveInProgress{false};
  Quillfern::Helpers::Reactive::ReactiveValue<bool> startBattleButtonState{false};
  Quillfern::Helpers::Reactive::ReactiveValue<bool> autoEnableStartBattleButton{true};
  Quillfern::Helpers::Reactive::ReadOnlyReactive<bool> isWaveInProgressView{isWaveInProgress};
  Quillfern::Helpers::Reactive::ReadOnlyReactive<bool> startBattleButtonStateView{startBattleButtonState};
  // Read before the progress slot is known.
  Quillfern::Helpers::Reactive::ReactiveValue<int> noWave{0};
  std::unique_ptr<Quillfern::Helpers::Reactive::ReadOnlyReactive<int>> waveView =
      std::make_unique<Quillfern::Helpers::Reactive::ReadOnlyReactive<int>>(noWave);
  Engine::TimerHandle lastWaveWinTimer;
  Engine::ListenerId unitsCountListener = 0;
};

}  // namespace Game::Battle::Controller
