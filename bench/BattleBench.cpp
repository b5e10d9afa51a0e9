// One battle frame with N units against N enemies (BattleFrame/N): the shipped game booted
// into location 1, both armies spawned there from the shipped templates through the
// location's entity registry, every kind of each side in turn, in two blocks facing each
// other, and three seconds of fighting run before measuring so the armies are engaged. The
// fighters have their shipped rows with a million times the hit points, so nobody dies and
// every measured frame is the same kind of frame: state machines, movement and turning, the
// navigation agents with their avoidance, melee hits, projectiles in flight and landing, the
// flashes, the animators, and the searches of the abilities (healers look for the wounded,
// bursters and jumpers for their victims, whenever their cool-down is over).
//
// Its peer, NearestNeighbourLoop/N, is the plain brute-force search over the same positions
// (each fighter's nearest opponent, from two packed arrays), taken from the armies as they
// stand after the warm-up. Counters: median_us and p99_us of the measured frames,
// allocs_per_frame (a counting global operator new), also as allocs/op.
//
// Saving is pushed out of the measured frames (MERGECAMP_SAVE_PERIOD), as in the camp and
// wave benches: a save pass is disk work, measured by PersistenceBench.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Battle/Controller/BattleEntityController.h"
#include "Game/Battle/Data/BattleEntitiesInfo.h"
#include "Game/Battle/ViewController/BattleArea.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EntityBaseStateMachine.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/GameComponents.h"
#include "Game/Scopes/LocationScopeContext.h"

#define MERGECAMP_COUNT_ALLOCATIONS
#include "../tests/Support/AllocationCounter.h"

namespace BattleBench {

using Game::Battle::ViewController::BattleEntity;
using Game::Battle::ViewController::EntityType;

constexpr float Frame = 1.0f / 60.0f;
constexpr float HitPointsFactor = 1e6f;

// The shipped entity sheet with every "HP" cell multiplied.
std::string ImmortalRows(const std::filesystem::path& sheet) {
  std::ifstream in(sheet);
  std::string line;
  std::string out;
  int hpColumn = -1;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream split(line);
    for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
    if (hpColumn < 0) {
      hpColumn = static_cast<int>(std::find(cells.begin(), cells.end(), "HP") - cells.begin());
    } else if (hpColumn < static_cast<int>(cells.size()) && !cells[hpColumn].empty()) {
      cells[hpColumn] = std::to_string(std::stof(cells[hpColumn]) * HitPointsFactor);
    }
    for (std::size_t i = 0; i < cells.size(); ++i) out += (i > 0 ? "\t" : "") + cells[i];
    out += '\n';
  }
  return out;
}

class Battle {
 public:
  explicit Battle(int perSide) {
    ::setenv("MERGECAMP_SAVE_PERIOD", "86400", 1);
    Engine::ApplicationSettings settings;
    settings.ContentDir = std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data";
    settings.DataDir = std::filesystem::temp_directory_path() / "mergecamp-battle-bench";
    std::filesystem::remove_all(settings.DataDir);
    app = std::make_unique<Engine::Application>(settings);
    Game::RegisterGameTypes(*app);
    if (!app->Scenes().LoadSceneNow("Boot").Loaded) std::abort();
    for (int frame = 0; frame < 10 && app->Scenes().GetActiveScene().GetName() != "Location_1"; ++frame) {
      app->Step(Frame);
    }
    auto* location = app->Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
    if (location == nullptr) std::abort();
    controller = location->GetScope()->TryResolve<Game::Battle::Controller::BattleEntityController>();
    auto* balance = location->GetScope()->TryResolve<Game::Core::Controller::Balance>();
    if (controller == nullptr || balance == nullptr) std::abort();
    auto* rows = balance->Get<Game::Battle::Data::BattleEntitiesInfo>();
    rows->OnData(ImmortalRows(settings.ContentDir / "tables" / "Battle" / "Entities.tsv"));

    // A field of its own, big enough for both blocks.
    Engine::GameObject& field = app->Scenes().CreateGameObject("Bench Battlefield");
    auto& area = field.AddComponent<Game::Battle::ViewController::BattleArea>();
    area.SetBounds({0, 0, 46}, {16, 10, 40});
    controller->SetBattleArea(&area);

    const EntityType unitKinds[] = {EntityType::Slime, EntityType::Spider, EntityType::Imp, EntityType::Druid,
                                    EntityType::Assassin};
    const EntityType enemyKinds[] = {EntityType::Skeleton, EntityType::Gargoyle, EntityType::Golem,
                                     EntityType::Zerg,     EntityType::Healer,   EntityType::Ninja};
    constexpr int Columns = 15;
    constexpr float Spacing = 0.8f;
    for (int i = 0; i < perSide; ++i) {
      const float x = (static_cast<float>(i % Columns) - (Columns - 1) / 2.0f) * Spacing;
      const float row = static_cast<float>(i / Columns) * Spacing;
      Spawn(unitKinds[i % 5], 1 + i % 3, {x, 0, 43 - row}, units);
      Spawn(enemyKinds[i % 6], 1 + i % 3, {x, 0, 49 + row}, enemies);
    }
    for (BattleEntity* entity : units) entity->StateMachine()->PrepareForBattle();
    for (BattleEntity* entity : enemies) entity->StateMachine()->PrepareForBattle();
    for (int frame = 0; frame < 180; ++frame) app->Step(Frame);
  }
  ~Battle() { app->Quitting.Invoke(); }
  Battle(const Battle&) = delete;
  Battle& operator=(const Battle&) = delete;

  void Step() { app->Step(Frame); }

  std::vector<glm::vec3> Positions(const std::vector<BattleEntity*>& side) const {
    std::vector<glm::vec3> positions;
    for (const BattleEntity* entity : side) positions.push_back(entity->GetTransform().Position());
    return positions;
  }

  std::vector<BattleEntity*> units;
  std::vector<BattleEntity*> enemies;

 private:
  void Spawn(EntityType type, int level, const glm::vec3& at, std::vector<BattleEntity*>& side) {
    BattleEntity* entity = controller->TrySpawnEntity(type, level, at);
    if (entity == nullptr) std::abort();
    side.push_back(entity);
  }

  std::unique_ptr<Engine::Application> app;
  Game::Battle::Controller::BattleEntityController* controller = nullptr;
};

template <class Work>
void Measure(benchmark::State& state, Work&& work) {
  std::vector<double> micros;
  micros.reserve(1 << 16);
  long allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = Support::AllocationCount().load(std::memory_order_relaxed);
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    allocations += static_cast<long>(Support::AllocationCount().load(std::memory_order_relaxed) - before);
    if (micros.size() < micros.capacity()) micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  std::sort(micros.begin(), micros.end());
  const auto at = [&micros](double q) {
    return micros.empty() ? 0.0
                          : micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * static_cast<double>(micros.size())))];
  };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  // The name bench/run.sh reads for an allocation goal.
  state.counters["allocs/op"] = state.counters["allocs_per_frame"];
}

// One battle per army size for the whole process: booting and spawning take far longer than
// the frames measured. They are ended from main, before the process exits: quitting saves the
// progress (held off until then), and the cipher library is gone once static destruction runs.
std::unique_ptr<Battle> smallBattle;
std::unique_ptr<Battle> largeBattle;

Battle& BattleOf(int perSide) {
  std::unique_ptr<Battle>& slot = perSide <= 50 ? smallBattle : largeBattle;
  if (!slot) slot = std::make_unique<Battle>(perSide);
  return *slot;
}

void EndBattles() {
  smallBattle.reset();
  largeBattle.reset();
}

void BattleFrame(benchmark::State& state) {
  Battle& battle = BattleOf(static_cast<int>(state.range(0)));
  Measure(state, [&battle] { battle.Step(); });
}

// Every fighter's nearest opponent, the plain way.
void NearestNeighbourLoop(benchmark::State& state) {
  Battle& battle = BattleOf(static_cast<int>(state.range(0)));
  const std::vector<glm::vec3> units = battle.Positions(battle.units);
  const std::vector<glm::vec3> enemies = battle.Positions(battle.enemies);
  std::vector<int> nearest(units.size() + enemies.size());
  const auto search = [](const glm::vec3& from, const std::vector<glm::vec3>& candidates) {
    float best = std::numeric_limits<float>::max();
    int found = -1;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      const float d = glm::distance(from, candidates[i]);
      if (d <= best) {
        best = d;
        found = static_cast<int>(i);
      }
    }
    return found;
  };
  Measure(state, [&] {
    std::size_t k = 0;
    for (const glm::vec3& from : units) nearest[k++] = search(from, enemies);
    for (const glm::vec3& from : enemies) nearest[k++] = search(from, units);
    benchmark::DoNotOptimize(nearest.data());
    benchmark::ClobberMemory();
  });
}

BENCHMARK(BattleFrame)->Arg(50)->Arg(150)->Unit(benchmark::kMicrosecond);
BENCHMARK(NearestNeighbourLoop)->Arg(50)->Arg(150)->Unit(benchmark::kMicrosecond);

}  // namespace BattleBench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  BattleBench::EndBattles();
  return 0;
}
