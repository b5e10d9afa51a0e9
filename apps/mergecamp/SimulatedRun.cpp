#include "SimulatedRun.h"

#include <algorithm>
#include <memory>

#include "Engine/Application.h"
#include "Engine/Core/ServiceStore.h"
#include "Engine/IO/MemoryFileSystem.h"
#include "Engine/IO/SaveFiles.h"
#include "Engine/IO/TablesFolder.h"
#include "Engine/Scene/PlayerLoop.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Time/Time.h"
#include "Game/Autoplay/AutoplayBot.h"
#include "Game/Autoplay/PlayProgress.h"
#include "Game/GameComponents.h"

namespace Mergecamp {

namespace SimulatedRunDetail {

// The headless runner's frame, so a simulated run and `--headless --autoplay` play alike.
constexpr float FrameTime = 1.0f / 60.0f;
// How often the run reads its progress: often enough to see every attempt at a wave.
constexpr double ProgressPeriod = 0.5;
constexpr double StockPeriod = 60;

}  // namespace SimulatedRunDetail

using namespace SimulatedRunDetail;

RunResult PlayRun(const RunSettings& run) {
  RunResult result;
  result.Seed = run.Seed;
  Engine::ApplicationSettings settings;
  settings.ContentDir = run.ContentDir;
  settings.Seed = run.Seed;
  settings.Headless = true;
  if (!run.KeepSaves.empty()) settings.DataDir = run.KeepSaves / ("seed-" + std::to_string(run.Seed));
  Engine::Application app(settings);
  Game::RegisterGameTypes(app);
  if (run.KeepSaves.empty()) {
    // No data folder: preferences stay in memory, and the saves go to this one.
    auto& saves = app.Services().Get<Engine::SaveFiles>();
    saves.Files = std::make_shared<Engine::MemoryFileSystem>();
    saves.Folder = "/saves";
  }
  if (!run.TablesDir.empty()) app.Services().Get<Engine::TablesFolder>().Folder = run.TablesDir;

  std::string loadError;
  Engine::Subscription failure = Engine::Subscribe(app.Scenes().OnSceneLoadFailed, [&](const Engine::SceneLoadResult& failed) {
    if (loadError.empty()) loadError = "cannot load scene \"" + failed.Name + "\": " + failed.Error;
  });
  const auto loaded = app.Scenes().LoadSceneNow("Boot");
  if (!loaded.Loaded) {
    result.Error = loaded.Error;
    return result;
  }

  Game::Autoplay::AutoplayBot bot(app, run.Seed);
  auto& time = app.GetTime();
  double nextProgress = 0;
  double nextStock = 0;
  int location = 0;
  int wave = 0;
  int attempts = 0;
  double locationStart = 0;
  int completedLocation = 0;
  const auto look = [&] {
    const auto progress = Game::Autoplay::PlayProgress::Read(app);
    const double now = time.TimeSinceStart();
    if (progress.Location == 0) return;
    if (location == 0) {
      location = progress.Location;
      wave = progress.Wave;
      locationStart = now;
    }
    // The popup marks the location won; the last location has no next one to move on to.
    if (progress.LocationComplete && progress.Location == location && completedLocation != location) {
      result.Waves.push_back({location, wave, std::max(attempts, 1), true});
      result.Completed.push_back({location, now - locationStart});
      completedLocation = location;
    }
    if (progress.Location != location) {
      if (completedLocation != location) {
        result.Waves.push_back({location, wave, std::max(attempts, 1), true});
        result.Completed.push_back({location, now - locationStart});
      }
      location = progress.Location;
      wave = progress.Wave;
      attempts = progress.Attempts;
      locationStart = now;
    } else if (progress.Wave != wave) {
      result.Waves.push_back({location, wave, std::max(attempts, 1), true});
      wave = progress.Wave;
      attempts = progress.Attempts;
    } else if (progress.Attempts > attempts) {
      attempts = progress.Attempts;
    }
    if (now + 1e-6 >= nextStock) {
      result.Stock.push_back({nextStock, progress.Stock});
      nextStock += StockPeriod;
    }
  };
  while (time.TimeSinceStart() + 1e-6 < run.Seconds && loadError.empty() && !app.IsQuitRequested()) {
    bot.BeforeFrame();
    app.Loop().Step(FrameTime);
    if (time.TimeSinceStart() + 1e-6 >= nextProgress) {
      look();
      nextProgress += ProgressPeriod;
    }
  }
  look();
  // The wave it was on when time ran out: the first one it could not win in the limit.
  if (location != 0 && completedLocation != location) result.Waves.push_back({location, wave, attempts, false});
  result.Seconds = time.TimeSinceStart();
  result.FinalLocation = location;
  result.FinalWave = wave;
  result.Error = loadError;
  app.Quitting.Invoke();
  return result;
}

}  // namespace Mergecamp
