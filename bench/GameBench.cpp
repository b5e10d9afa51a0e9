// The whole game's budget, measured on the shipped game as a player runs it:
//
// - LateGameWaveFrame: the busiest frames of the game, headless. A player at the end of
//   location 5 (every building bought, all nine workers hired and assigned, every upgrade the
//   coins buy; the party of top-level units spawned again, since the grid is not saved)
//   resumes from the saves and starts the
//   location's largest wave; every frame from the start button to the wave's end is timed on
//   its own while the workers keep walking. Saving runs as it does in play (a pass a second,
//   between frames, on the disk), since it is part of those frames. A won wave is followed by
//   a fresh boot from the same saves (untimed), so the rows measure whole waves.
// - EmptyFrame: the frame of an engine with the game's types and a scene with nothing in it,
//   the floor under the row above, in the same run.
// - LateGameWaveDrawn: the same wave drawn in a 540 x 960 window with SDL's software renderer
//   (SDL's dummy video driver where there is no display; the counter window says 1 for a
//   window, 0 for the offscreen surface used when no window opens). Every sixth frame is drawn
//   and presented; only the drawing is timed.
// - StartupToFirstLocationFrame: the boot path in-process, from making the application to the
//   end of the first frame of the location scene, for a fresh install and for the late game's
//   saves. Process start (loading the executable and its libraries) is not part of it.
// - AutoplayRun: a child `mergecamp --headless --autoplay` from a fresh data folder: its peak
//   resident memory (getrusage of the child) and the pace of the bot's location 1, the game
//   time over the wall time the run prints when it enters location 2.
//
// Frame rows report median_us and p99_us over their frames, and allocs_per_frame.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/DI/ScopeContext.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Frontend/Display.h"
#include "Game/Battle/Controller/BattleController.h"
#include "Game/Battle/Controller/IWaveController.h"
#include "Game/Battle/Controller/UnitStatsController.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Economy/Data/EconomySlot.h"
#include "Game/Merge/Data/MergeSlot.h"
#include "Game/Tycoon/Data/TycoonSlot.h"
#include "Game/GameComponents.h"
#include "Game/Merge/Controller/MergeGridUnitsController.h"
#include "Quillfern/Persistence/Storage.h"

#define MERGECAMP_COUNT_ALLOCATIONS
#include "../tests/Support/AllocationCounter.h"
#include "../tests/Game/Tycoon/CampPlay.h"

namespace GameBench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Game::Battle::ViewController::EntityType;

constexpr float Frame = 1.0f / 60.0f;
constexpr int Location = 5;
constexpr int LargestWave = 9;
constexpr int MaxWaveFrames = 60 * 600;
constexpr int Workers = 9;
const std::string LocationScene = "Location_" + std::to_string(Location);

// The game's saves go to the disk as in play: bench/run.sh names a folder under the build.
fs::path ScratchRoot() {
  const char* given = std::getenv("MERGECAMP_BENCH_SAVE_FOLDER");
  const fs::path base = given != nullptr && *given != '\0' ? fs::path(given) : fs::temp_directory_path();
  return base / ("mergecamp-game-bench-" + std::to_string(::getpid()));
}

fs::path ScratchFolder(const std::string& name) { return ScratchRoot() / name; }

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "GameBench: %s\n", why.c_str());
  std::abort();
}

std::unique_ptr<Engine::Application> MakeApplication(const fs::path& data) {
  Engine::ApplicationSettings settings;
  settings.ContentDir = fs::path(MERGECAMP_SOURCE_DIR) / "data";
  settings.DataDir = data;
  auto app = std::make_unique<Engine::Application>(settings);
  Game::RegisterGameTypes(*app);
  return app;
}

bool StepUntilScene(Engine::Application& app, const std::string& name) {
  for (int frame = 0; frame < 60 && app.Scenes().GetActiveScene().GetName() != name; ++frame) app.Step(Frame);
  return app.Scenes().GetActiveScene().GetName() == name;
}

// The first frame of the saved location: boot until it is the active scene, then its start.
bool BootToLocation(Engine::Application& app, const std::string& location) {
  if (!app.Scenes().LoadSceneNow("Boot").Loaded || !StepUntilScene(app, location)) return false;
  app.Step(Frame);
  return true;
}

// A full party at the top level. The grid is not saved (a restart begins with an empty one),
// so a resumed game spawns it again. Returns the party's size.
int SpawnParty(Game::Merge::Controller::MergeGridUnitsController& units) {
  const EntityType kinds[] = {EntityType::Slime, EntityType::Assassin, EntityType::Spider, EntityType::Imp,
                              EntityType::Druid};
  for (int i = 0; i < 64 && units.UnitsCount().Value() < units.MaxUnitCount().Value(); ++i) {
    const int before = units.UnitsCount().Value();
    units.TrySpawnUnit(kinds[i % 5], 5);
    if (units.UnitsCount().Value() == before) break;
  }
  return units.UnitsCount().Value();
}

// What the late game holds once it is set up; a resumed game must hold the same.
struct LateGameShape {
  int Units = 0;
  int WorkersHired = 0;
};

// Plays a fresh install to the end of location 5 through the game's services, once per
// process, and leaves its saves (written when the game quits, as a player's are) in a folder.
class SavedLateGame {
 public:
  static const SavedLateGame& Get() {
    static const SavedLateGame saved;
    return saved;
  }
  const fs::path& Folder() const { return folder; }
  const LateGameShape& Shape() const { return shape; }

 private:
  SavedLateGame() : folder(ScratchFolder("saved")) {
    fs::remove_all(folder);
    CampTesting::Camp::SaveFinishedTutorial(folder);
    auto app = MakeApplication(folder);
    if (!BootToLocation(*app, "Location_1")) Fail("the fresh install did not reach Location_1");
    auto* root = Engine::DI::ScopeContext::FindRoot(app->Scenes());
    auto& storage = root->GetScope()->Resolve<Quillfern::Persistence::Storage>();
    auto* progress = storage.Get<Game::Data::ProgressSlot>();
    if (progress == nullptr) Fail("no progress slot");
    // What the game clears between locations, so location 5 opens on its own camp and grid.
    storage.Get<Game::Battle::Data::BattleSlot>()->ResetData();
    storage.Get<Game::Economy::Data::EconomySlot>()->ResetData();
    storage.Get<Game::Merge::Data::MergeSlot>()->ResetData();
    storage.Get<Game::Tycoon::Data::TycoonSlot>()->ResetData();
    progress->SetLocation(Location);
    for (int wave = 0; wave < LargestWave; ++wave) progress->IncCurrentWave();
    progress->IsFirstStart = false;
    app->Scenes().LoadScene("SceneLoader");
    if (!StepUntilScene(*app, LocationScene)) Fail("the scene loader did not open " + LocationScene);
    CampTesting::Run(*app, 1.0f);

    CampTesting::Camp camp;
    camp.Location = app->Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
    camp.Buildings = app->Scenes().FindObjectOfType<Game::Tycoon::Controller::BuildingsController>(true);
    camp.Workers = app->Scenes().FindObjectOfType<Game::Tycoon::Controller::WorkersController>(true);
    camp.Tycoon = app->Scenes().FindObjectOfType<Game::Tycoon::Controller::TycoonController>(true);
    if (camp.Location != nullptr) {
      camp.Resources = camp.Location->GetScope()->TryResolve<Game::Economy::Controller::ResourcesController>();
    }
    if (!camp.Complete()) Fail(LocationScene + " has no camp");
    auto& scope = *camp.Location->GetScope();
    auto& units = scope.Resolve<Game::Merge::Controller::MergeGridUnitsController>();
    auto& stats = scope.Resolve<Game::Battle::Controller::UnitStatsController>();

    // The camp: every building bought, every worker hired and assigned.
    camp.Resources->SetResource("coin", 1e12);
    for (const char* product : {"potion", "gem"}) camp.Resources->TryAddResource(product, 1e9);
    for (const auto& building : camp.Buildings->Buildings()) {
      if (building.Get() == nullptr || !CampTesting::Camp::PressButton(*building)) {
        Fail("a building cannot be bought (" + std::to_string(camp.Buildings->Buildings().size()) + " buildings, " +
             (building.Get() == nullptr ? "gone" : building->BuildingUI() == nullptr ? "no panel" : "no button") + ")");
      }
    }
    for (int i = 0; i < Workers; ++i) camp.Workers->OnBuyClick();
    CampTesting::Run(*app, 1.0f);
    for (const auto& building : camp.Buildings->Buildings()) {
      for (int i = 0; i < Workers; ++i) CampTesting::Camp::PressPlus(*building);
    }
    if (camp.Workers->WorkersCount() != Workers || camp.Workers->HasFreeWorker()) {
      Fail("the nine workers are not all hired and assigned (" + std::to_string(camp.Workers->WorkersCount()) + ")");
    }
    // The army: every upgrade the coins buy, a full party at the top level.
    for (int purchase = 0; purchase < 200; ++purchase) {
      const bool bought = units.TryUpgradeMergeLimit() || stats.AttackUpgrade()->TryUpgrade() ||
                          stats.HitPointsUpgrade()->TryUpgrade();
      if (!bought) break;
    }
    shape.Units = SpawnParty(units);
    CampTesting::Run(*app, 2.0f);
    shape.WorkersHired = camp.Workers->WorkersCount();
    if (shape.Units == 0) Fail("no party");
    app->Quitting.Invoke();
  }

  fs::path folder;
  LateGameShape shape;
};

enum class Screen { Headless, Window };

// A game resumed from a copy of the late game's saves, its workers under way, ready to start
// the largest wave.
class LateGame {
 public:
  explicit LateGame(Screen screen) {
    const SavedLateGame& saved = SavedLateGame::Get();
    static int runs = 0;
    folder = ScratchFolder("run-" + std::to_string(runs++));
    fs::remove_all(folder);
    fs::copy(saved.Folder(), folder, fs::copy_options::recursive);
    app = MakeApplication(folder);
    if (screen == Screen::Window) OpenDisplay();
    if (!BootToLocation(*app, LocationScene)) Fail("the saves did not resume at " + LocationScene);
    auto* location = app->Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
    auto* workers = app->Scenes().FindObjectOfType<Game::Tycoon::Controller::WorkersController>(true);
    if (location == nullptr || workers == nullptr) Fail(LocationScene + " has no camp");
    auto& scope = *location->GetScope();
    battle = &scope.Resolve<Game::Battle::Controller::BattleController>();
    waves = &scope.Resolve<Game::Battle::Controller::IWaveController>();
    // The workers out of their buildings and on their rounds before the wave starts.
    CampTesting::Run(*app, 3.0f);
    const int units = SpawnParty(scope.Resolve<Game::Merge::Controller::MergeGridUnitsController>());
    if (waves->Wave().Value() != LargestWave || units != saved.Shape().Units ||
        workers->WorkersCount() != saved.Shape().WorkersHired || workers->HasFreeWorker()) {
      Fail("the resumed game is not the saved one: wave " + std::to_string(waves->Wave().Value()) + ", " +
           std::to_string(units) + " units, " + std::to_string(workers->WorkersCount()) + " workers");
    }
    battle->OnWaveBattleEndEvent.Add([this](bool victory, int) {
      ended = true;
      won = victory;
    });
    if (battle->Enemies().size() != 12) Fail("the largest wave is not set up with its twelve enemies");
    waves->StartWave();
  }
  ~LateGame() {
    app->Quitting.Invoke();
    display.reset();
    app.reset();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  LateGame(const LateGame&) = delete;
  LateGame& operator=(const LateGame&) = delete;

  void Step() {
    app->Step(Frame);
    ++frames;
  }
  // Over: won, lost, or too long (the row reports the last two as errors).
  bool Over() const { return ended || frames >= MaxWaveFrames; }
  const char* Problem() const {
    if (!ended) return "the wave did not end in ten minutes of game time";
    return won ? nullptr : "the party lost the wave";
  }
  Frontend::Display* GetDisplay() const { return display.get(); }
  bool InWindow() const { return inWindow; }

 private:
  void OpenDisplay() {
    ::setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") != nullptr ? "x11" : "dummy", 0);
    Frontend::WindowSettings window;
    window.SizeGiven = true;
    std::string why;
    display = Frontend::Display::OpenWindow(*app, window, why);
    inWindow = display != nullptr;
    if (!display) {
      app->GetScreen().SetSize(window.Width, window.Height);
      display = Frontend::Display::OpenOffscreen(*app, why);
    }
    if (!display) Fail("no display: " + why);
  }

  fs::path folder;
  std::unique_ptr<Engine::Application> app;
  std::unique_ptr<Frontend::Display> display;
  bool inWindow = false;
  Game::Battle::Controller::BattleController* battle = nullptr;
  Game::Battle::Controller::IWaveController* waves = nullptr;
  bool ended = false;
  bool won = false;
  int frames = 0;
};

// Each measured frame's time and allocations; the row's counters.
class FrameTimes {
 public:
  FrameTimes() { micros.reserve(1 << 16); }

  template <class Work>
  void Time(benchmark::State& state, Work&& work) {
    const std::uint64_t before = Support::AllocationCount().load(std::memory_order_relaxed);
    const auto start = Clock::now();
    work();
    const auto end = Clock::now();
    allocations += Support::AllocationCount().load(std::memory_order_relaxed) - before;
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    if (micros.size() < micros.capacity()) micros.push_back(seconds * 1e6);
  }

  void Report(benchmark::State& state) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    const auto at = [this](double q) {
      return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * static_cast<double>(micros.size())))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  }

 private:
  std::vector<double> micros;
  std::uint64_t allocations = 0;
};

// A won wave is followed by a fresh resume; false (the row stopped with an error) otherwise.
// The rows keep their own (manual) time, so what happens between measured frames is not counted.
bool NextWaveIfOver(benchmark::State& state, std::unique_ptr<LateGame>& game, Screen screen, int& wavesFought) {
  if (!game->Over()) return true;
  if (const char* problem = game->Problem()) {
    state.SkipWithError(problem);
    return false;
  }
  ++wavesFought;
  game.reset();
  game = std::make_unique<LateGame>(screen);
  return true;
}

void LateGameWaveFrame(benchmark::State& state) {
  auto game = std::make_unique<LateGame>(Screen::Headless);
  FrameTimes times;
  int waves = 0;
  for (auto _ : state) {
    if (!NextWaveIfOver(state, game, Screen::Headless, waves)) break;
    times.Time(state, [&] { game->Step(); });
  }
  times.Report(state);
  state.counters["waves_won"] = waves;
}
// About two waves (715 frames each) a repetition.
BENCHMARK(LateGameWaveFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1500);

// Not a goal: the same frames with the save passes pushed out of the wave, to tell what the
// passes (on the main thread, fsync included) add to the row above.
void LateGameWaveFrameSavingHeldOff(benchmark::State& state) {
  ::setenv("MERGECAMP_SAVE_PERIOD", "86400", 1);
  LateGameWaveFrame(state);
  ::unsetenv("MERGECAMP_SAVE_PERIOD");
}
BENCHMARK(LateGameWaveFrameSavingHeldOff)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1500);

void EmptyFrame(benchmark::State& state) {
  auto app = MakeApplication(ScratchFolder("empty"));
  if (!app->Scenes().LoadSceneFromText("Empty", R"({"objects": []})", "Empty.json").Loaded) Fail("no empty scene");
  for (int i = 0; i < 10; ++i) app->Step(Frame);
  FrameTimes times;
  for (auto _ : state) times.Time(state, [&] { app->Step(Frame); });
  times.Report(state);
  app->Quitting.Invoke();
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();

constexpr int DrawEvery = 6;

// With MERGECAMP_BENCH_PICTURES=FOLDER the first repetition's drawn frames 0, 20, ..., 100 are
// kept there as PNG: the wave plays the same every time, so a change to the drawing can be
// checked picture for picture against the one before it.
void KeepPicture(const Frontend::Display& display) {
  static int drawn = 0;
  const char* folder = std::getenv("MERGECAMP_BENCH_PICTURES");
  const int index = drawn++;
  if (folder == nullptr || *folder == '\0' || index % 20 != 0 || index > 100) return;
  std::string error;
  const fs::path file = fs::path(folder) / ("wave-drawn-" + std::to_string(index) + ".png");
  if (!display.SaveScreenshot(file, error)) Fail("cannot keep " + file.string() + ": " + error);
}

void LateGameWaveDrawn(benchmark::State& state) {
  auto game = std::make_unique<LateGame>(Screen::Window);
  FrameTimes times;
  int waves = 0;
  for (auto _ : state) {
    bool going = true;
    for (int i = 0; i < DrawEvery && going; ++i) {
      going = NextWaveIfOver(state, game, Screen::Window, waves);
      if (going) game->Step();
    }
    if (!going) break;
    times.Time(state, [&] {
      game->GetDisplay()->Draw();
      game->GetDisplay()->Present();
    });
    KeepPicture(*game->GetDisplay());
  }
  times.Report(state);
  if (!game) return;
  state.counters["window"] = game->InWindow() ? 1 : 0;
  const Frontend::FrameStats& last = game->GetDisplay()->GetRenderer().LastFrame();
  state.counters["triangles"] = static_cast<double>(last.Triangles);
  state.counters["world_shapes"] = static_cast<double>(last.WorldShapes);
  state.counters["canvas_items"] = static_cast<double>(last.CanvasItems);
}
// Registered in main: one wave's worth of frames a repetition, every sixth drawn.

void StartupToFirstLocationFrame(benchmark::State& state, bool resumed) {
  const std::string location = resumed ? LocationScene : "Location_1";
  int run = 0;
  for (auto _ : state) {
    const fs::path folder = ScratchFolder("startup-" + std::to_string(run++));
    fs::remove_all(folder);
    if (resumed) fs::copy(SavedLateGame::Get().Folder(), folder, fs::copy_options::recursive);
    const auto start = Clock::now();
    auto app = MakeApplication(folder);
    const bool booted = BootToLocation(*app, location);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    app->Quitting.Invoke();
    app.reset();
    fs::remove_all(folder);
    if (!booted) {
      state.SkipWithError("the boot did not reach the location");
      break;
    }
  }
}
BENCHMARK_CAPTURE(StartupToFirstLocationFrame, FreshInstall, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(StartupToFirstLocationFrame, LateGameSaves, true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// The bot's run: location 1 from a fresh install and on into location 2 for the rest of the
// hour of game time (the bot finishes location 1 well within it).
constexpr int AutoplaySeconds = 3600;

struct ChildRun {
  std::string Output;
  int Status = -1;
  double PeakMegabytes = 0;
  double WallSeconds = 0;
};

ChildRun RunChild(const std::vector<std::string>& arguments) {
  ChildRun run;
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return run;
  const auto start = Clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    // Its narration on stderr is not wanted among the benchmark's output.
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) ::dup2(quiet, STDERR_FILENO);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) run.Output.append(buffer, got);
  ::close(pipeEnds[0]);
  struct rusage usage {};
  int status = 0;
  if (child > 0 && ::wait4(child, &status, 0, &usage) == child) {
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.PeakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
  }
  run.WallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  return run;
}

void AutoplayRun(benchmark::State& state) {
  const fs::path executable = fs::read_symlink("/proc/self/exe").parent_path() / "mergecamp";
  double peak = 0;
  double gameSeconds = 0;
  double wallSeconds = 0;
  int run = 0;
  for (auto _ : state) {
    const fs::path folder = ScratchFolder("autoplay-" + std::to_string(run++));
    fs::remove_all(folder);
    const ChildRun child = RunChild({executable.string(), "--headless", "--autoplay", "--seconds",
                                     std::to_string(AutoplaySeconds), "--seed", "1", "--data-dir", folder.string(),
                                     "--content", (fs::path(MERGECAMP_SOURCE_DIR) / "data").string()});
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    state.SetIterationTime(child.WallSeconds);
    if (child.Status != 0) {
      state.SkipWithError(("mergecamp exited with " + std::to_string(child.Status)).c_str());
      break;
    }
    const auto line = child.Output.find("autoplay: Location_2 entered after ");
    double game = 0;
    double wall = 0;
    if (line == std::string::npos ||
        std::sscanf(child.Output.c_str() + line, "autoplay: Location_2 entered after %lf s of game time, %lf s", &game,
                    &wall) != 2 ||
        wall <= 0) {
      state.SkipWithError("the bot did not reach Location_2 within the run");
      break;
    }
    peak = std::max(peak, child.PeakMegabytes);
    gameSeconds += game;
    wallSeconds += wall;
  }
  if (wallSeconds <= 0) return;
  const double runs = static_cast<double>(state.iterations());
  state.counters["peak_rss_mb"] = peak;
  state.counters["location1_game_s"] = gameSeconds / runs;
  state.counters["location1_wall_s"] = wallSeconds / runs;
  state.counters["speedup"] = gameSeconds / wallSeconds;
  // The goal's form of the speed-up: 1,000 times real time is at most 1 ms of wall time for
  // each second of game time.
  state.counters["wall_ms_per_game_s"] = wallSeconds * 1e3 / gameSeconds;
}

// The repetitions asked for on the command line (--benchmark_repetitions=N), 0 when none.
int AskedRepetitions(int argc, char** argv) {
  const std::string flag = "--benchmark_repetitions=";
  int asked = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind(flag, 0) == 0) asked = std::atoi(argument.c_str() + flag.size());
  }
  return asked;
}

}  // namespace GameBench

// The drawn wave and the bot's run take seconds a repetition: they keep to a few repetitions
// however many the others are asked for (bench/run.sh asks for twenty).
int main(int argc, char** argv) {
  const int asked = GameBench::AskedRepetitions(argc, argv);
  const auto few = [asked](int most) { return asked > 0 ? std::min(asked, most) : 1; };
  benchmark::RegisterBenchmark("LateGameWaveDrawn", GameBench::LateGameWaveDrawn)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(120)
      ->Repetitions(few(5));
  benchmark::RegisterBenchmark("AutoplayRun", GameBench::AutoplayRun)
      ->Unit(benchmark::kSecond)
      ->UseManualTime()
      ->Iterations(1)
      ->Repetitions(few(3));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(GameBench::ScratchRoot(), ignored);
  return 0;
}
