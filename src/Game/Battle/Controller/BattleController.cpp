/*
 * Runs the fights of one location, wave by wave. Initialize finds the player's progress and spawns
 * the current wave's enemies, which wait until StartWave takes the grid's units as the army and
 * hooks the death handlers. Those handlers move unitCount and enemyCount, and Tick turns the
 * counts into a result for EndBattle. A win leads straight into the next wave with the same army,
 * a loss puts the same wave back, and winning the last wave closes the location. Initialize has to
 * run before StartWave and Tick, since it sets the progress slot and the wave view.
 */
#include "Game/Battle/Controller/BattleController.h"

#include <algorithm>
#include <string_view>

#include <fmt/format.h>

#include "Core/Analytics/AnalyticsController.h"
#include "Core/Logger/Log.h"
#include "Game/Battle/Controller/BattleEntityController.h"
#include "Game/Battle/Data/BattleEntitiesInfo.h"
#include "Game/Battle/Data/BattleEntityObjectsContainer.h"
#include "Game/Battle/Data/UnitsOnLocationsInfo.h"
#include "Game/Battle/ViewController/EnemyPositionContainer.h"
#include "Game/Battle/ViewController/EnemyStateMachine.h"
#include "Game/Battle/ViewController/EntityHitPoints.h"
#include "Game/Camera/Controller/CameraMoveController.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Core/Utils/EnumParser.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Economy/Controller/FlyingResourcesController.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Game/Merge/Controller/MergeGridUnitsController.h"
#include "Quillfern/Persistence/Storage.h"

namespace Game::Battle::Controller {

using ::Core::Logger::Log;
using ::Core::Logger::LogTag;
using Camera::Data::CameraMoveAreaType;
using ViewController::BattleEntity;
using ViewController::EntityType;

namespace BattleControllerDetail {

}  // namespace BattleControllerDetail

// Progress is not filled in here, so Initialize fetches the slot from Storage. The other methods
// check each service for null before using it, so the controller can run with some of them absent.
BattleController::BattleController(Engine::DI::Resolver& resolver)
    : BattleController(Services{
          .Balance = resolver.TryResolve<Core::Controller::Balance>(),
          .Storage = resolver.TryResolve<Quillfern::Persistence::Storage>(),
          .Analytics = resolver.TryResolve<::Core::Analytics::AnalyticsController>(),
          .BattleEntities = resolver.TryResolve<BattleEntityController>(),
          .Resources = resolver.TryResolve<Economy::Controller::ResourcesController>(),
          .MergeGridUnits = resolver.TryResolve<Merge::Controller::MergeGridUnitsController>(),
          .CameraMove = resolver.TryResolve<Camera::Controller::CameraMoveController>(),
          .FlyingResources = resolver.TryResolve<Economy::Controller::FlyingResourcesController>(),
          .EnemyPositions = resolver.TryResolve<ViewController::EnemyPositionContainer>(),
          .Routines = resolver.TryResolve<Engine::RoutineRunner>(),
      }) {}

BattleController::BattleController(const Services& given) : services(given) {}

BattleController::~BattleController() { Dispose(); }

// Both handles are reset after use, so a second call, such as the destructor's after an explicit
// Dispose, finds nothing left to cancel or remove.
void BattleController::Dispose() {
  // The delayed last-wave call and the unit-count listener both reach into this object.
  if (services.Routines != nullptr && !lastWaveWinTimer.IsNull()) services.Routines->CancelInvoke(lastWaveWinTimer);
  lastWaveWinTimer = {};
  if (services.MergeGridUnits != nullptr && unitsCountListener != 0) {
    services.MergeGridUnits->UnitsCount().OnChanged().Remove(unitsCountListener);
  }
  unitsCountListener = 0;
}

void BattleController::Initialize() {
  progressSlot = services.Progress;
  // A slot handed over in Services wins; storage is asked only when there is none.
  if (progressSlot == nullptr && services.Storage != nullptr) progressSlot = services.Storage->Get<Game::Data::ProgressSlot>();
  if (progressSlot != nullptr) {
    waveView = std::make_unique<Quillfern::Helpers::Reactive::ReadOnlyReactive<int>>(progressSlot->CurrentWave);
  } else {
    Log::TraceError(LogTag::Battle, "ProgressSlot not found!");
  }
  if (services.MergeGridUnits != nullptr) {
    auto& count = services.MergeGridUnits->UnitsCount();
    unitsCountListener = count.OnChanged().Add([this](int unitsCount) { OnUnitsCountChanged(unitsCount); });
    // The listener hears only later changes, so the present count is passed in by hand to give the
    // start button its first state.
    OnUnitsCountChanged(count.Value());
  } else {
    OnUnitsCountChanged(0);
  }
  // Comes after the wave view is set up, because the view says which wave to spawn.
  SpawnWave(Wave().Value());
}

void BattleController::OnUnitsCountChanged(int unitsCount) { startBattleButtonState = unitsCount > 0; }

int BattleController::CurrentLocation() {
  // Read from the slot once and then kept, so a later change of the slot's location does not move
  // this controller to other waves halfway. Without a slot the answer is 1, and that fallback is
  // not cached.
  if (!cachedCurrentLocation && progressSlot != nullptr) cachedCurrentLocation = progressSlot->CurrentLocation;
  return cachedCurrentLocation.value_or(1);
}

const Data::BattleLocationWavesInfo* BattleController::LocationWaves() {
  const auto* table = services.Balance != nullptr ? services.Balance->Get<Data::BattleWavesInfo>() : nullptr;
  if (table == nullptr) return nullptr;
  // Locations count from 1 and the table from 0: location 1 reads entry 0. A location past the
  // table's end gives null, which callers take as having no waves.
  const int index = CurrentLocation() - 1;
  const auto& locations = table->LocationWaves();
  if (index < 0 || index >= static_cast<int>(locations.size())) return nullptr;
  return &locations[static_cast<std::size_t>(index)];
}

int BattleController::GetWavesCount() {
  const Data::BattleLocationWavesInfo* waves = LocationWaves();
  return waves != nullptr ? static_cast<int>(waves->Waves.size()) : 0;
}

bool BattleController::IsTutorialWave() {
  // Both conditions must hold: fewer than two battles counted and still in the first location. In
  // this class BattleCount rises only when a battle is lost, so waves won in a row do not use up
  // the tutorial.
  return progressSlot != nullptr && progressSlot->BattleCount < 2 && CurrentLocation() < 2;
}

// Waves count from 0: with 5 waves, index 4 gives 4 + 1 >= 5 and is the last.
bool BattleController::WasLastWave() { return Wave().Value() + 1 >= GetWavesCount(); }

// Places the enemies of one wave without starting the fight. False means that the container or the
// wave was not found; true means only that the list was gone through, as a bad entry is logged and
// skipped while the rest still spawn.
bool BattleController::SpawnWave(int waveIndex) {
  if (services.Balance == nullptr || services.Balance->Get<Data::BattleEntityObjectsContainer>() == nullptr) {
    Log::TraceError(LogTag::Battle, "BattleEntityObjectsContainer not found.");
    return false;
  }
  const Data::BattleLocationWavesInfo* waves = LocationWaves();
  if (waves == nullptr || waveIndex < 0 || waveIndex >= static_cast<int>(waves->Waves.size())) {
    isWaveInProgress = false;
    return false;
  }
  // Copied: a spawn may run scene code, and the table must not move under the loop.
  const std::vector<Data::BattleWaveEntityInfo> entities = waves->Waves[static_cast<std::size_t>(waveIndex)].Entities;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Data::BattleWaveEntityInfo& entry = entities[i];
    if (entry.Id.Collection.empty()) {
      Log::TraceError(LogTag::Battle,
                      fmt::format("Try spawn wave '{0}', but unit #{1} entity id is null.", waveIndex, i));
      continue;
    }
    EntityType type = EntityType::Unknown;
    if (!Core::Utils::EnumParser::TryParseExact(entry.Id.Collection, type)) {
      Log::TraceError(LogTag::Battle, "Unknown entity type '" + entry.Id.Collection + "'.");
      continue;
    }
    TrySpawnEnemy(entry.X, entry.Y, type, entry.Id.Level);
  }
  return true;
}

// Enemies appear at the shared spawn position and walk to their own slot. The slot is looked up
// before anything is spawned, so an unknown grid position leaves no entity behind to clean up.
void BattleController::TrySpawnEnemy(int x, int y, EntityType entityType, int level) {
  glm::vec3 slot{0.0f};
  if (services.EnemyPositions == nullptr || !services.EnemyPositions->TryGetPosition(x, y, slot)) return;
  if (services.BattleEntities == nullptr) return;
  BattleEntity* entity = services.BattleEntities->TrySpawnEntity(entityType, level, services.EnemyPositions->SpawnPosition());
  if (entity == nullptr) return;
  Engine::Transform& transform = entity->GetTransform();
  transform.LookAt(transform.Position() + glm::vec3(0, 0, -1));
  auto* stateMachine = dynamic_cast<ViewController::EnemyStateMachine*>(entity->StateMachine());
  if (stateMachine == nullptr) {
    // The entity already exists at this point, so it must be despawned before giving up. It never
    // reaches the enemies list, and RemoveEnemies would not find it later.
    services.BattleEntities->DespawnEntity(*entity);
    Log::TraceError(LogTag::Battle,
                    fmt::format("Try spawn '{0}', but this entity is not enemy.", Core::Utils::EnumParser::NameOf(entityType)));
    return;
  }
  using Order = ViewController::EntityBaseStateMachine::EntityOrders;
  // The order matters: the enemy first walks to its slot, then turns to face down the negative z
  // axis, one unit ahead of where it stands.
  stateMachine->Orders().push_back(Order{ViewController::EntityState::GoingToPosition, slot});
  stateMachine->Orders().push_back(Order{ViewController::EntityState::LookAtPosition, slot + glm::vec3(0, 0, -1)});
  enemies.emplace_back(entity);
}

void BattleController::StartWave() {
  // A second press during a fight would take the (empty) grid as the new army and lose the
  // wave at once; the press only counts while the battle waits.
  if (isWaveInProgress.Value() || isLocationDone) return;
  // Counted before the wave starts, so that the analytics call in StartWave(true) already reports
  // this attempt. Waves entered by winning the previous one do not pass through here.
  if (progressSlot != nullptr) progressSlot->IncWaveAttempts();
  StartWave(true);
}

// True for a start the player pressed: the army is taken from the grid and OnBattleStartEvent
// fires. False when EndBattle carries on after a win: the units and unitCount stay as the last
// wave left them, so losses add up over the run, and only the enemies are counted anew.
void BattleController::StartWave(bool prepareUnits) {
  if (services.Analytics != nullptr) {
    services.Analytics->LogWaveStarted(Wave().Value(), progressSlot != nullptr ? progressSlot->WaveAttemptsCount.Value() : 0,
                                       IsTutorialWave());
  }
  if (services.CameraMove != nullptr) services.CameraMove->TryDirectTransitionToArea(CameraMoveAreaType::Battle);
  if (prepareUnits) PrepareUnitsForBattle();
  PrepareEnemiesForBattle();
  isWaveInProgress = true;
  if (prepareUnits) OnBattleStartEvent.Invoke();
}

void BattleController::PrepareUnitsForBattle() {
  units.clear();
  unitCount = 0;
  if (services.MergeGridUnits == nullptr) return;
  for (BattleEntity* unit : services.MergeGridUnits->GetUnits()) {
    if (unit == nullptr) continue;
    units.emplace_back(unit);
    if (ViewController::EntityBaseStateMachine* stateMachine = unit->StateMachine()) stateMachine->EntityInBattle = true;
    if (ViewController::EntityHitPoints* hitPoints = unit->HitPoints()) {
      hitPoints->ResetOnDeadAction();
      hitPoints->OnDead.Add([this] { --unitCount; });
    }
    ++unitCount;
  }
  // Reset only after the loop has taken the units over from the grid.
  services.MergeGridUnits->ResetUnitsCount();
}

// Counts the enemies again from zero, so whatever the previous wave left in enemyCount has no
// effect. References whose entity is gone are skipped and not counted.
void BattleController::PrepareEnemiesForBattle() {
  enemyCount = 0;
  for (const Engine::Ref<BattleEntity>& reference : enemies) {
    BattleEntity* enemy = reference.Get();
    if (enemy == nullptr) continue;
    if (ViewController::EntityBaseStateMachine* stateMachine = enemy->StateMachine()) stateMachine->EntityInBattle = true;
    if (ViewController::EntityHitPoints* hitPoints = enemy->HitPoints()) {
      hitPoints->ResetOnDeadAction();
      // The handler only lowers the count and pays the reward; the end of the battle is left to
      // the next Tick, so enemies are not despawned from inside their own death call.
      hitPoints->OnDead.Add([this, enemy] { OnEnemyDead(*enemy); });
    }
    ++enemyCount;
  }
}

void BattleController::OnEnemyDead(BattleEntity& enemy) {
  --enemyCount;
  PayReward(enemy);
}

void BattleController::PayReward(BattleEntity& enemy) {
  const auto* table = services.Balance != nullptr ? services.Balance->Get<Data::BattleEntitiesInfo>() : nullptr;
  const Data::BattleEntityInfo* info = TryGetBattleEntityInfo(services.Balance, enemy.Type(), enemy.Level());
  if (info == nullptr) {
    // A missing table has said so already.
    if (table != nullptr) Log::TraceError(LogTag::Battle, "BattleEntitiesInfo not found.");
    return;
  }
  // Copied: adding a resource runs listeners that may read the table again.
  const std::vector<Economy::Data::KeyValueItem> reward = info->Reward;
  for (const Economy::Data::KeyValueItem& item : reward) {
    if (services.Resources != nullptr) services.Resources->TryAddResource(item.Id, item.Value);
    if (services.FlyingResources != nullptr) services.FlyingResources->Show(item.Id, item.Value, enemy.GetTransform());
  }
}

// The army is checked first, so if the last unit and the last enemy fall before the same Tick, the
// battle is lost.
void BattleController::Tick() {
  if (!isWaveInProgress.Value() || isLocationDone) return;
  if (unitCount <= 0) {
    EndBattle(false);
  } else if (enemyCount <= 0) {
    EndBattle(true);
  }
}

void BattleController::RemoveEnemies() {
  // Moved out first: a despawn may run scene code that reads the list.
  std::vector<Engine::Ref<BattleEntity>> leaving;
  leaving.swap(enemies);
  for (const Engine::Ref<BattleEntity>& reference : leaving) {
    BattleEntity* enemy = reference.Get();
    if (enemy != nullptr && services.BattleEntities != nullptr) services.BattleEntities->DespawnEntity(*enemy);
  }
}

// The old enemies go first, because SpawnWave adds the next ones to the same list.
void BattleController::EndBattle(bool isBattleWin) {
  RemoveEnemies();
  // Sent before the progress moves on, and counted from 1: finishing wave index 3 reports 4,
  // whether won or lost.
  OnWaveBattleEndEvent.Invoke(isBattleWin, Wave().Value() + 1);
  // Must be worked out before IncCurrentWave below, or the wave before the last would already pass
  // as the last one.
  const bool last = WasLastWave();
  isLocationDone = isBattleWin && last;
  if (!isLocationDone) {
    const int attempts = progressSlot != nullptr ? progressSlot->WaveAttemptsCount.Value() : 0;
    if (isBattleWin) {
      if (services.Analytics != nullptr) services.Analytics->LogWaveCompleted(Wave().Value(), attempts, IsTutorialWave());
      if (progressSlot != nullptr) progressSlot->IncCurrentWave();
    } else if (services.Analytics != nullptr) {
      services.Analytics->LogWaveFailed(Wave().Value(), attempts, IsTutorialWave());
    }
    // After a loss this goes false, which lets the player press start again. SpawnWave then reads
    // the current index: after a win at index 3 it spawns wave 4, after a loss wave 3 once more.
    isWaveInProgress = isBattleWin;
    SpawnWave(Wave().Value());
    if (isBattleWin) {
      StartWave(false);
      return;
    }
    if (services.CameraMove != nullptr) services.CameraMove->TryDirectTransitionToArea(CameraMoveAreaType::Merge);
    if (progressSlot != nullptr) progressSlot->IncBattleCount();
    OnBattleEndEvent.Invoke(false);
    return;
  }
  // The location is finished: isLocationDone now stops both Tick and StartWave, though
  // isWaveInProgress stays true. OnBattleEndEvent fires at once, while the list of new warriors
  // follows after LastWaveWinDelay, and not at all without a routine runner.
  std::vector<std::string> newUnits;
  TryGetNewWarriorsList(newUnits);
  if (services.Routines != nullptr) {
    if (!lastWaveWinTimer.IsNull()) services.Routines->CancelInvoke(lastWaveWinTimer);
    lastWaveWinTimer = services.Routines->Invoke(
        nullptr, LastWaveWinDelay,
        [this, newUnits = std::move(newUnits)] {
          // Cleared before the listeners run, so a Dispose called from one of them does not try to
          // cancel the timer that is just firing.
          lastWaveWinTimer = {};
          OnLastWaveWin(newUnits);
        },
        Engine::TimerClock::Realtime);
  }
  OnBattleEndEvent.Invoke(true);
}

void BattleController::OnLastWaveWin(const std::vector<std::string>& newUnits) { OnLastWaveWinEvent.Invoke(newUnits); }

// Lists the kinds that the next location has and the current one lacks. False, with an empty list,
// means there is no table or no next location.
bool BattleController::TryGetNewWarriorsList(std::vector<std::string>& collectionNew) {
  collectionNew.clear();
  const auto* table = services.Balance != nullptr ? services.Balance->Get<Data::UnitsOnLocationsInfo>() : nullptr;
  if (table == nullptr) return false;
  const auto& locations = table->UnitsOnLocationList();
  const int location = CurrentLocation();
  if (location < 1 || location >= static_cast<int>(locations.size())) return false;
  // As locations count from 1, the same number used as an index is the next location: at location
  // 1, entry 1 is the next and entry 0 the current. If entry 0 holds A and B, and entry 1 holds A,
  // B and C, only C remains.
  collectionNew = locations[static_cast<std::size_t>(location)].Collections;
  for (const std::string& kind : locations[static_cast<std::size_t>(location - 1)].Collections) {
    auto found = std::find(collectionNew.begin(), collectionNew.end(), kind);
    if (found != collectionNew.end()) collectionNew.erase(found);
  }
  return true;
}

const Data::BattleEntityInfo* BattleController::TryGetBattleEntityInfo(const Core::Controller::Balance* balance,
                                                                       EntityType unitType, int level) {
  return BattleEntityController::TryGetBattleEntityInfo(balance, unitType, level);
}

}  // namespace Game::Battle::Controller
