// A whole wave fought headless to its end through the game's own services: the shipped game
// booted as it boots, the progress put at location 5's last wave (the largest, twelve enemies
// of levels 4 and 5) before the location scene is loaded through the scene loader, a party of
// top-level units spawned onto the merge grid, and the wave started as the start button starts
// it. Frames run at 60 a second until the wave's end event. One iteration is one wave (a
// repetition boots a fresh game); the boot and the party are made with the timer paused.
//
// Counters: frames (the wave's length in frames), wall_ms (the wall time of those frames) and
// speedup, the game time those frames stand for over the wall time it took to run them, and
// wall_us_per_frame, the same as a time a frame (bench/run.sh bounds times, not floors). A
// wave that is lost or does not end in ten minutes of game time is reported as an error, so a
// figure always stands for a won wave.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Application.h"
#include "Engine/DI/ScopeContext.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Battle/Controller/BattleController.h"
#include "Game/Battle/Controller/IWaveController.h"
#include "Game/Battle/Controller/UnitStatsController.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Game/GameComponents.h"
#include "Game/Merge/Controller/MergeGridUnitsController.h"
#include "Game/Scopes/LocationScopeContext.h"
#include "Quillfern/Persistence/Storage.h"

namespace WaveBench {

namespace fs = std::filesystem;
using Game::Battle::ViewController::EntityType;

constexpr float Frame = 1.0f / 60.0f;
constexpr int Location = 5;
constexpr int LastWave = 9;
constexpr int MaxFrames = 60 * 600;

class Wave {
 public:
  Wave() {
    ::setenv("MERGECAMP_SAVE_PERIOD", "86400", 1);
    folder = fs::temp_directory_path() / ("mergecamp-wave-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    Engine::ApplicationSettings settings;
    settings.ContentDir = fs::path(MERGECAMP_SOURCE_DIR) / "data";
    settings.DataDir = folder;
    app = std::make_unique<Engine::Application>(settings);
    Game::RegisterGameTypes(*app);
    if (!app->Scenes().LoadSceneNow("Boot").Loaded || !StepUntilScene("Location_1")) std::abort();
    // Where a player who got this far stands; the scene loader then opens that location.
    auto* root = Engine::DI::ScopeContext::FindRoot(app->Scenes());
    auto* progress = root->GetScope()->Resolve<Quillfern::Persistence::Storage>().Get<Game::Data::ProgressSlot>();
    if (progress == nullptr) std::abort();
    progress->SetLocation(Location);
    for (int wave = 0; wave < LastWave; ++wave) progress->IncCurrentWave();
    progress->IsFirstStart = false;
    app->Scenes().LoadScene("SceneLoader");
    if (!StepUntilScene("Location_" + std::to_string(Location))) std::abort();

    auto* location = app->Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
    if (location == nullptr) std::abort();
    auto& scope = *location->GetScope();
    battle = &scope.Resolve<Game::Battle::Controller::BattleController>();
    waves = &scope.Resolve<Game::Battle::Controller::IWaveController>();
    auto& units = scope.Resolve<Game::Merge::Controller::MergeGridUnitsController>();
    auto& stats = scope.Resolve<Game::Battle::Controller::UnitStatsController>();
    auto& resources = scope.Resolve<Game::Economy::Controller::ResourcesController>();
    app->Step(Frame);  // the location's components start
    if (waves->Wave().Value() != LastWave || battle->Enemies().size() != 12) std::abort();
    battle->OnWaveBattleEndEvent.Add([this](bool victory, int) {
      ended = true;
      won = victory;
    });

    // A player at the end of the game: every upgrade the coins buy, a full party at the top level.
    resources.SetResource("coin", 1e12);
    for (int purchase = 0; purchase < 200; ++purchase) {
      const bool bought = units.TryUpgradeMergeLimit() || stats.AttackUpgrade()->TryUpgrade() ||
                          stats.HitPointsUpgrade()->TryUpgrade();
      if (!bought) break;
    }
    const EntityType kinds[] = {EntityType::Slime, EntityType::Assassin, EntityType::Spider, EntityType::Imp,
                                EntityType::Druid};
    for (int i = 0; i < 64 && units.UnitsCount().Value() < units.MaxUnitCount().Value(); ++i) {
      const int before = units.UnitsCount().Value();
      units.TrySpawnUnit(kinds[i % 5], 5);
      if (units.UnitsCount().Value() == before) break;
    }
    if (units.UnitsCount().Value() == 0) std::abort();
    partySize = units.UnitsCount().Value();
  }
  ~Wave() {
    app->Quitting.Invoke();
    app.reset();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  Wave(const Wave&) = delete;
  Wave& operator=(const Wave&) = delete;

  // The wave from the start button to its end event; the frames it took.
  int Fight() {
    waves->StartWave();
    int frames = 0;
    while (!ended && frames < MaxFrames) {
      app->Step(Frame);
      ++frames;
    }
    return frames;
  }

  bool ended = false;
  bool won = false;
  int partySize = 0;

 private:
  bool StepUntilScene(const std::string& name) {
    for (int frame = 0; frame < 30 && app->Scenes().GetActiveScene().GetName() != name; ++frame) app->Step(Frame);
    return app->Scenes().GetActiveScene().GetName() == name;
  }

  fs::path folder;
  std::unique_ptr<Engine::Application> app;
  Game::Battle::Controller::BattleController* battle = nullptr;
  Game::Battle::Controller::IWaveController* waves = nullptr;
};

void LargestWaveOfLocation5(benchmark::State& state) {
  double frames = 0;
  double wall = 0;
  double party = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto wave = std::make_unique<Wave>();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const int fought = wave->Fight();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    state.PauseTiming();
    if (!wave->ended || !wave->won) {
      state.SkipWithError(wave->ended ? "the party lost the wave" : "the wave did not end");
      break;
    }
    frames += fought;
    wall += seconds;
    party = wave->partySize;
    wave.reset();
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  if (runs == 0 || wall <= 0) return;
  state.counters["frames"] = frames / runs;
  state.counters["wall_ms"] = wall * 1000.0 / runs;
  state.counters["speedup"] = frames * Frame / wall;
  // The goal's form of the speed-up: 500 times real time is at most 33.3 us of wall time a frame.
  state.counters["wall_us_per_frame"] = wall * 1e6 / frames;
  state.counters["party"] = party;
}
BENCHMARK(LargestWaveOfLocation5)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace WaveBench

BENCHMARK_MAIN();
