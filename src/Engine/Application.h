#pragma once
// One running game: owns the engine state (objects, time, log, scenes ...) that a game engine
// would otherwise keep in globals, so tests and simulations can run several side by side.
// Current() is the application this thread works for; static facades use it.
//
// A frame is Step(realDelta); see Engine/Scene/PlayerLoop.h for what runs in it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Camera/CameraRegistry.h"
#include "Engine/Camera/Screen.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/ServiceStore.h"
#include "Engine/Input/InputState.h"
#include "Engine/Input/RaycasterRegistry.h"
#include "Engine/Physics/PhysicsScene.h"
#include "Engine/Log/Logger.h"
#include "Engine/Math/Random.h"
#include "Engine/Net/HttpClient.h"
#include "Engine/Object/ObjectTable.h"
#include "Engine/Routines/RoutineRunner.h"
#include "Engine/Scene/SceneChanges.h"
#include "Engine/Time/Time.h"
#include "Engine/Tween/TweenManager.h"

namespace Engine {

class AssetRegistry;
class ComponentRegistry;
class IAudioBackend;
class NavMesh;
class PlayerPrefs;
class EventSystem;
class HttpClient;
class PlayerLoop;
class SceneManager;
namespace UI {
class CanvasSystem;
}
namespace IO {
class Clipboard;
class UrlOpener;
}

struct ApplicationSettings {
  // Persistent data folder (saves, preferences, log file).
  std::filesystem::path DataDir;
  // Shipped content (data/): scenes, templates, tables.
  std::filesystem::path ContentDir;
  // Seeds GetRandom(), so a headless run from the same seed draws the same numbers.
  std::uint64_t Seed = 0;
  bool Headless = true;
};

class Application {
 public:
  explicit Application(ApplicationSettings settings);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The application this thread works for: the newest one constructed on it that is still
  // alive, unless MakeCurrent chose another.
  static Application* Current();
  void MakeCurrent();

  ObjectTable& Objects() { return objects; }
  const ObjectTable& Objects() const { return objects; }
  // What changed in the scenes, for the passes that skip unchanged frames (see SceneChanges.h).
  SceneChanges& Changes() { return changes; }
  const SceneChanges& Changes() const { return changes; }
  Time& GetTime() { return time; }
  Logger& GetLogger() { return logger; }
  Random& GetRandom() { return random; }
  RoutineRunner& Routines() { return routines; }
  SceneManager& Scenes() { return *scenes; }
  ComponentRegistry& Components() { return *components; }
  // The configuration assets read from <content>/assets/ (see Engine/Assets/AssetRegistry.h).
  AssetRegistry& Assets() { return *assets; }
  PlayerLoop& Loop() { return *loop; }
  // State of the layers above the engine that would otherwise be static (see ServiceStore.h).
  ServiceStore& Services() { return *services; }
  NavMesh& Navigation() { return *navMesh; }

  // What audio sources play through: a SilentAudioBackend until the front end sets its own,
  // which it does before the first scene loads (voices of a replaced backend are dropped).
  // Null is refused.
  IAudioBackend& AudioBackend() { return *audioBackend; }
  void SetAudioBackend(std::unique_ptr<IAudioBackend> backend);
  // Changes whenever the backend is replaced, so sources know their voices went with it.
  std::uint64_t AudioBackendGeneration() const { return audioBackendGeneration; }

  // The HTTP client the table fetches use. Made on first use: a CurlHttpClient that only
  // reaches this machine (AddressPolicy::LoopbackOnly) when the settings say Headless, any
  // address otherwise. Tests set a ScriptedHttpClient. Replacing the client completes the
  // old one's running requests with an error. Null is refused.
  HttpClient& Http();
  void SetHttpClient(std::unique_ptr<HttpClient> client);
  // Advances the HTTP transfers; the frame loop calls it at the start of every frame.
  void PollHttp();
  // Opens addresses in the system browser: a LoggingUrlOpener (opens nothing) until the front
  // end sets its own. Null is refused.
  IO::UrlOpener& GetUrlOpener() { return *urlOpener; }
  void SetUrlOpener(std::unique_ptr<IO::UrlOpener> opener);
  // The system clipboard: a LoggingClipboard (keeps the text, logs a line) until the front end
  // sets its own. Null is refused.
  IO::Clipboard& GetClipboard() { return *clipboard; }
  void SetClipboard(std::unique_ptr<IO::Clipboard> value);

  // Runs one frame that took realDelta seconds of real time.
  void Step(float realDelta);
  // Advanced by the frame loop after Update, on this application's clock.
  TweenManager& Tweens() { return tweens; }
  // What the event system asks about pointers (UI canvases, world cameras).
  RaycasterRegistry& Raycasters() { return raycasters; }
  // The preference store: PlayerPrefs.json in the data folder, in memory only without a data
  // folder. Made on first use; saved when the application goes away.
  PlayerPrefs& GetPlayerPrefs();
  // The window or phone screen; the front end keeps it up to date.
  Screen& GetScreen() { return screen; }
  const Screen& GetScreen() const { return screen; }
  // Fed by the front end (or a test), latched at the start of every frame.
  InputState& GetInput() { return input; }
  const InputState& GetInput() const { return input; }
  // The enabled cameras; Main() is the main camera.
  CameraRegistry& Cameras() { return cameras; }
  // The enabled colliders and ray casts over them.
  PhysicsScene& GetPhysics() { return physics; }
  // Pointer events for scene objects; runs at the start of every frame.
  EventSystem& GetEventSystem() { return *eventSystem; }
  // The UI canvases, laid out at the start and the end of every frame.
  UI::CanvasSystem& Canvases() { return *canvases; }

  const ApplicationSettings& Settings() const { return settings; }
  const std::filesystem::path& PersistentDataPath() const { return settings.DataDir; }
  const std::filesystem::path& ContentPath() const { return settings.ContentDir; }
  static std::string Version();

  int TargetFrameRate() const { return targetFrameRate; }
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate = framesPerSecond; }

  // Asks the loop to stop after the current frame.
  void Quit();
  bool IsQuitRequested() const { return quitRequested; }
  // Raised once when the application shuts down (the final save listens here).
  Event<> Quitting;

 private:
  ApplicationSettings settings;
  // Before everything that owns objects: they count themselves out as they are freed.
  SceneChanges changes;
  // Declared first: objects of the other members unregister from it when they go.
  ObjectTable objects;
  Logger logger;
  Time time;
  Random random;
  // Declared after what it reads, so routines end before the clock and the log go.
  RoutineRunner routines;
  // After the clock and the object table it reads, before the scenes whose objects kill
  // their tweens while they are torn down.
  TweenManager tweens;
  RaycasterRegistry raycasters;
  // Registries that scene objects leave as they are torn down: before the scenes.
  Screen screen;
  InputState input;
  CameraRegistry cameras;
  PhysicsScene physics;
  std::unique_ptr<UI::CanvasSystem> canvases;
  std::unique_ptr<EventSystem> eventSystem;
  std::unique_ptr<ComponentRegistry> components;
  std::unique_ptr<PlayerLoop> loop;
  std::unique_ptr<NavMesh> navMesh;
  std::unique_ptr<IAudioBackend> audioBackend;
  std::uint64_t audioBackendGeneration = 0;
  // Its requests outlive it safely (they read done with an error), so its place is free.
  std::unique_ptr<HttpClient> http;
  std::unique_ptr<IO::UrlOpener> urlOpener;
  std::unique_ptr<IO::Clipboard> clipboard;
  // Outlives the scenes and the services, which may read their assets while they go.
  std::unique_ptr<AssetRegistry> assets;
  // After the loop: its objects use everything above while they are torn down.
  std::unique_ptr<SceneManager> scenes;
  // Outlives the scenes, whose objects' OnDestroy may still reach their services.
  std::unique_ptr<ServiceStore> services;
  int targetFrameRate = -1;
  bool quitRequested = false;
  // Last: it reports to the logger while saving on destruction.
  std::unique_ptr<PlayerPrefs> playerPrefs;
};

}  // namespace Engine
