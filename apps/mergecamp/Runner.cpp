#include "Runner.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <random>
#include <system_error>
#include <thread>
#include <unistd.h>

#include <fmt/format.h>

#include "Engine/Application.h"
#include "Engine/IO/XdgUrlOpener.h"
#include "Engine/Input/KeyCode.h"
#include "Frontend/SdlClipboard.h"
#include "Engine/Scene/PlayerLoop.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Toggle.h"
#include "Frontend/Display.h"
#include "Engine/Audio/GeneratedAudioClips.h"
#include "Engine/Audio/SilentAudioBackend.h"
#include "Engine/Net/CurlHttpClient.h"
#include "Frontend/MixerAudio.h"
#include "Frontend/MixerAudioBackend.h"
#include "Game/Autoplay/AutoplayBot.h"
#include "Game/Autoplay/PlayProgress.h"
#include "Game/Core/Utils/Balancer.h"
#include "Game/GameComponents.h"
#include "Quillfern/Localization/Localizator.h"

namespace Mergecamp {

namespace {

namespace fs = std::filesystem;

std::atomic<bool> stopRequested{false};

extern "C" void OnStopSignal(int) { stopRequested.store(true); }

// Headless frames are all this long, so a run from a seed is reproducible.
constexpr float HeadlessFrameTime = 1.0f / 60.0f;
// The window's pace while the game sets no target frame rate of its own.
constexpr int DefaultFrameRate = 60;

// Presses the controls of --press in order, each in the first frame its object is active.
class ScriptedPresses {
 public:
  ScriptedPresses(Engine::Application& application, const std::vector<std::string>& controls)
      : app(application), paths(controls) {}

  void BeforeFrame() {
    while (next < paths.size()) {
      Engine::GameObject* target = app.Scenes().Find(paths[next]);
      if (target == nullptr || !target->ActiveInHierarchy()) return;
      if (auto* button = target->GetComponent<Engine::UI::Button>()) {
        button->Press();
      } else if (auto* toggle = target->GetComponent<Engine::UI::Toggle>()) {
        toggle->SetIsOn(!toggle->IsOn());
      } else {
        app.GetLogger().LogWarning("--press: \"" + paths[next] + "\" is neither a button nor a toggle");
      }
      ++next;
    }
  }
  // Says which presses never found their control.
  void Report() const {
    for (std::size_t i = next; i < paths.size(); ++i) {
      app.GetLogger().LogWarning("--press: no active object at \"" + paths[i] + "\" during the run");
    }
  }

 private:
  Engine::Application& app;
  const std::vector<std::string>& paths;
  std::size_t next = 0;
};

// --open-console: the space key, pressed for one frame once a location scene is the active one
// and has run a frame, as a tester's hand would.
class ConsoleOpener {
 public:
  ConsoleOpener(Engine::Application& application, bool wanted) : app(application), pending(wanted) {}

  void BeforeFrame() {
    if (held) {
      app.GetInput().ReleaseKey(Engine::KeyCode::Space);
      held = false;
      return;
    }
    if (!pending) return;
    if (app.Scenes().GetActiveScene().GetName().rfind("Location_", 0) != 0) {
      framesInLocation = 0;
      return;
    }
    if (++framesInLocation < 2) return;
    app.GetInput().PressKey(Engine::KeyCode::Space);
    held = true;
    pending = false;
  }

 private:
  Engine::Application& app;
  bool pending;
  bool held = false;
  int framesInLocation = 0;
};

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
  settings.Headless = options.Headless;
  Engine::Application app(settings);
  Game::RegisterGameTypes(app);

  auto& logger = app.GetLogger();
  // The log file keeps everything; stderr shows what --log-level asks for.
  logger.AddStderrSink(options.LogLevel);
  const fs::path logFile = options.DataDir / "mergecamp.log";
  RotateLog(logFile);
  logger.AddFileSink(logFile);
  logger.Log(fmt::format("Mergecamp {} starting: data {}, content {}, seed {}", Engine::Application::Version(),
                         options.DataDir.string(), options.ContentDir.string(), settings.Seed));
  // For this run only: the preference keeps whatever the player chose.
  if (options.Language) {
    Quillfern::Localization::Localizator::SetRunLanguage(app, options.Language);
    logger.Log(fmt::format("Texts in {} for this run (--language)",
                           Quillfern::Localization::LanguageName(*options.Language).value_or("?")));
  }

  // The front end comes before the scene, so the first layout already measures real text.
  std::unique_ptr<Frontend::Display> display;
  std::unique_ptr<Frontend::MixerAudio> audio;
  if (!options.Headless) {
    Frontend::WindowSettings window;
    window.Width = options.WindowWidth;
    window.Height = options.WindowHeight;
    window.SizeGiven = options.WindowSizeGiven;
    std::string why;
    display = Frontend::Display::OpenWindow(app, window, why);
    if (display) {
      logger.Log(fmt::format("Window open: {}x{} pixels, {} renderer", app.GetScreen().Width(),
                             app.GetScreen().Height(), display->GetWindow()->RendererName()));
      // Only a desktop session has a browser to open the settings window's links in.
      app.SetUrlOpener(std::make_unique<Engine::IO::XdgUrlOpener>(logger));
      app.SetClipboard(std::make_unique<Frontend::SdlClipboard>(logger));
      audio = std::make_unique<Frontend::MixerAudio>(logger);
      app.SetAudioBackend(std::make_unique<Frontend::MixerAudioBackend>(
          *audio, options.ContentDir, &app.Services().Get<Engine::GeneratedAudioClips>()));
    } else {
      logger.LogWarning(fmt::format("No display ({}): running headless.", why));
      // A headless run stays on this machine, however it came to be headless.
      app.SetHttpClient(std::make_unique<Engine::CurlHttpClient>(Engine::AddressPolicy::LoopbackOnly));
    }
  }
  // The device goes before the application: hand it a silent backend again first, so objects
  // torn down with the application stop their voices on nothing.
  struct SilenceBeforeDeviceCloses {
    Engine::Application& app;
    ~SilenceBeforeDeviceCloses() { app.SetAudioBackend(std::make_unique<Engine::SilentAudioBackend>()); }
  } silence{app};
  const bool windowed = display != nullptr;
  // A headless run says what it does at the default log level: seed, scenes, where saves went.
  const bool narrate = !windowed;
  if (narrate) std::fprintf(stderr, "mergecamp: seed %llu\n", static_cast<unsigned long long>(settings.Seed));
  if (::access(options.DataDir.c_str(), W_OK) != 0) {
    const std::error_code why(errno, std::generic_category());
    std::fprintf(stderr, "mergecamp: warning: the data folder %s cannot be written (%s): progress will not be saved\n",
                 options.DataDir.c_str(), why.message().c_str());
  }
  std::string chain;
  Engine::Subscription chainLine = Engine::Subscribe(app.Scenes().OnSceneLoaded, [&](Engine::Scene& loadedScene) {
    chain += (chain.empty() ? "" : " -> ") + loadedScene.GetName();
    if (narrate) std::fprintf(stderr, "mergecamp: scenes %s\n", chain.c_str());
  });
  // A scene of the chain that cannot be read stops the game: there is nothing to play.
  std::string chainError;
  Engine::Subscription chainFailure =
      Engine::Subscribe(app.Scenes().OnSceneLoadFailed, [&](const Engine::SceneLoadResult& result) {
        if (chainError.empty()) chainError = "cannot load scene \"" + result.Name + "\": " + result.Error;
      });
  if (!windowed) {
    if (options.WindowSizeGiven) app.GetScreen().SetSize(options.WindowWidth, options.WindowHeight);
    if (!options.Screenshot.empty()) {
      std::string why;
      display = Frontend::Display::OpenOffscreen(app, why);
      if (!display) return Failure(1, "cannot draw the screenshot: " + why);
    }
  }

  if (options.Balancer) Game::Core::Utils::Balancer::EnableScreen(app);
  const std::string scene = !options.Scene.empty() ? options.Scene : options.Balancer ? BalancerScene : FirstScene;
  const auto loaded = app.Scenes().LoadSceneNow(scene);
  if (!loaded.Loaded) return Failure(1, loaded.Error);

  stopRequested.store(false);
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  auto& time = app.GetTime();
  auto& loop = app.Loop();
  ScriptedPresses presses(app, options.Presses);
  ConsoleOpener consoleOpener(app, options.OpenConsole);
  std::unique_ptr<Game::Autoplay::AutoplayBot> bot;
  if (options.Autoplay) {
    bot = std::make_unique<Game::Autoplay::AutoplayBot>(app, settings.Seed);
    bot->OnAction = [&logger](const Game::Autoplay::BotAction& action) { logger.Log("Autoplay: " + action.Why + (action.Target.empty() ? "" : " (" + action.Target + ")")); };
  }
  // A headless autoplay run says how fast it simulates: the game time and wall time at which
  // each later location is entered (a whole location's pace) and for the whole run.
  using WallClock = std::chrono::steady_clock;
  WallClock::time_point loopStart = WallClock::now();
  const auto wallSeconds = [&loopStart] { return std::chrono::duration<double>(WallClock::now() - loopStart).count(); };
  const auto timesRealTime = [](double game, double wall) { return wall > 0 ? game / wall : 0.0; };
  bool firstLocation = true;
  Engine::Subscription locationLine;
  if (bot && !windowed) {
    locationLine = Engine::Subscribe(app.Scenes().OnSceneLoaded, [&](Engine::Scene& loadedScene) {
      if (loadedScene.GetName().rfind("Location_", 0) != 0) return;
      if (firstLocation) {
        firstLocation = false;
        return;
      }
      const double game = time.TimeSinceStart();
      const double wall = wallSeconds();
      std::printf("autoplay: %s entered after %.0f s of game time, %.3f s of wall time (%.0fx real time)\n",
                  loadedScene.GetName().c_str(), game, wall, timesRealTime(game, wall));
      std::fflush(stdout);
    });
  }
  // The autoplay run tells its progress once per game minute, on stdout.
  double nextProgress = 60;
  const auto beforeFrame = [&] {
    consoleOpener.BeforeFrame();
    presses.BeforeFrame();
    if (!bot) return;
    bot->BeforeFrame();
    if (time.TimeSinceStart() + 1e-6 >= nextProgress) {
      std::printf("%s\n", Game::Autoplay::FormatProgressLine(nextProgress, Game::Autoplay::PlayProgress::Read(app)).c_str());
      std::fflush(stdout);
      nextProgress += 60;
    }
  };
  const auto limitReached = [&] {
    if (options.Frames && time.FrameCount() >= *options.Frames) return true;
    // A small tolerance: 60 frames of 1/60 s make one second although the float sum is short.
    if (options.Seconds && time.TimeSinceStart() + 1e-6 >= *options.Seconds) return true;
    return false;
  };
  if (windowed) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool first = true;
    while (!limitReached() && !app.IsQuitRequested() && !stopRequested.load() && chainError.empty()) {
      const auto frameStart = Clock::now();
      display->PollEvents();
      if (app.IsQuitRequested()) break;
      const int rate = app.TargetFrameRate() > 0 ? app.TargetFrameRate() : DefaultFrameRate;
      const std::chrono::duration<double> period(1.0 / rate);
      // Real time; the clock caps a long stall (a dragged window) at Time::MaximumDeltaTime.
      const float delta =
          first ? static_cast<float>(period.count()) : std::chrono::duration<float>(frameStart - last).count();
      first = false;
      last = frameStart;
      beforeFrame();
      loop.Step(delta);
      display->Draw();
      display->Present();
      std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(period));
    }
  } else {
    loopStart = WallClock::now();
    while (!limitReached() && !app.IsQuitRequested() && !stopRequested.load() && chainError.empty()) {
      beforeFrame();
      loop.Step(HeadlessFrameTime);
    }
  }
  presses.Report();
  if (bot) {
    const auto& counts = bot->GetCounts();
    std::printf("%s\n", Game::Autoplay::FormatProgressLine(time.TimeSinceStart(), Game::Autoplay::PlayProgress::Read(app)).c_str());
    std::printf("autoplay: %.0f s of game time, %d looks, %d taps, %d drags, %d pans\n", time.TimeSinceStart(),
                counts.Looks, counts.Taps, counts.Drags, counts.Pans);
    if (!windowed) {
      const double wall = wallSeconds();
      std::printf("autoplay: %.3f s of wall time, %.0fx real time\n", wall, timesRealTime(time.TimeSinceStart(), wall));
    }
  }
  if (stopRequested.load()) logger.Log("Stopped by signal.");

  if (!options.Screenshot.empty() && display) {
    // Drawn again rather than read back: a window's presented frame cannot be read.
    display->Draw();
    std::string why;
    if (!display->SaveScreenshot(options.Screenshot, why)) {
      app.Quitting.Invoke();
      return Failure(1, fmt::format("cannot write the screenshot {}: {}", options.Screenshot.string(), why));
    }
    logger.Log("Screenshot written to " + options.Screenshot.string());
  }

  app.Quitting.Invoke();
  if (!chainError.empty()) return Failure(1, chainError);
  RunOutcome outcome;
  outcome.Frames = time.FrameCount();
  outcome.GameSeconds = time.TimeSinceStart();
  std::printf("mergecamp: stopped after %lld frames, %.2f s of game time\n", static_cast<long long>(outcome.Frames),
              outcome.GameSeconds);
  if (narrate) {
    std::fprintf(stderr, "mergecamp: %lld frames, %.2f s of game time; saves in %s\n",
                 static_cast<long long>(outcome.Frames), outcome.GameSeconds, options.DataDir.c_str());
  }
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  return outcome;
}

}  // namespace Mergecamp
