#include "Runner.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <system_error>

#include <fmt/format.h>

#include "Engine/Application.h"
#include "Engine/Scene/PlayerLoop.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Common/UI/ComponentRegistration.h"

namespace Mergecamp {

namespace {

namespace fs = std::filesystem;

std::atomic<bool> stopRequested{false};

extern "C" void OnStopSignal(int) { stopRequested.store(true); }

// Headless frames are all this long, so a run from a seed is reproducible.
constexpr float HeadlessFrameTime = 1.0f / 60.0f;

RunOutcome Failure(int code, std::string message) {
  RunOutcome outcome;
  outcome.ExitCode = code;
  outcome.Error = "mergecamp: error: " + std::move(message);
  return outcome;
}

// Keeps the previous run's log beside the new one.
void RotateLog(const fs::path& log) {
  std::error_code error;
  if (fs::exists(log, error)) fs::rename(log, fs::path(log).replace_filename("mergecamp.previous.log"), error);
}

}  // namespace

RunOutcome RunGame(const Options& options) {
  std::error_code error;
  fs::create_directories(options.DataDir, error);
  if (error || !fs::is_directory(options.DataDir, error)) {
    return Failure(2, fmt::format("cannot use data folder {}: {}", options.DataDir.string(),
                                  error ? error.message() : "not a folder"));
  }

  Engine::ApplicationSettings settings;
  settings.DataDir = options.DataDir;
  settings.ContentDir = options.ContentDir;
  settings.Seed = options.SeedGiven ? options.Seed : std::random_device{}();
  // Only the headless front end exists so far; a window front end takes over when present.
  settings.Headless = true;
  Engine::Application app(settings);
  Game::Common::UI::RegisterComponents(app.Components());

  auto& logger = app.GetLogger();
  // The log file keeps everything; stderr shows what --log-level asks for.
  logger.AddStderrSink(options.LogLevel);
  const fs::path logFile = options.DataDir / "mergecamp.log";
  RotateLog(logFile);
  logger.AddFileSink(logFile);
  logger.Log(fmt::format("Mergecamp {} starting: data {}, content {}, seed {}", Engine::Application::Version(),
                         options.DataDir.string(), options.ContentDir.string(), settings.Seed));
  if (!options.Headless) logger.Log("No window front end in this build: running headless.");
  if (options.Autoplay) logger.Log("Autoplay requested: the bot has nothing to play yet.");

  const std::string scene = options.Scene.empty() ? FirstScene : options.Scene;
  const auto loaded = app.Scenes().LoadSceneNow(scene);
  if (!loaded.Loaded) return Failure(1, loaded.Error);

  stopRequested.store(false);
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  auto& time = app.GetTime();
  auto& loop = app.Loop();
  const auto limitReached = [&] {
    if (options.Frames && time.FrameCount() >= *options.Frames) return true;
    // A small tolerance: 60 frames of 1/60 s make one second although the float sum is short.
    if (options.Seconds && time.TimeSinceStart() + 1e-6 >= *options.Seconds) return true;
    return false;
  };
  while (!limitReached() && !app.IsQuitRequested() && !stopRequested.load()) {
    loop.Step(HeadlessFrameTime);
  }
  if (stopRequested.load()) logger.Log("Stopped by signal.");

  app.Quitting.Invoke();
  RunOutcome outcome;
  outcome.Frames = time.FrameCount();
  outcome.GameSeconds = time.TimeSinceStart();
  std::printf("mergecamp: stopped after %lld frames, %.2f s of game time\n", static_cast<long long>(outcome.Frames),
              outcome.GameSeconds);
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  return outcome;
}

}  // namespace Mergecamp
