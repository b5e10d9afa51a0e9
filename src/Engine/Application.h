#pragma once
// One running game: owns the engine state (objects, time, log, scenes ...) that a game engine
// would otherwise keep in globals, so tests and simulations can run several side by side.
// Current() is the application this thread works for; static facades use it.

#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Core/Event.h"
#include "Engine/Log/Logger.h"
#include "Engine/Object/ObjectTable.h"
#include "Engine/Time/Time.h"

namespace Engine {

class PlayerPrefs;

struct ApplicationSettings {
  // Persistent data folder (saves, preferences, log file).
  std::filesystem::path DataDir;
  // Shipped content (data/): scenes, templates, tables.
  std::filesystem::path ContentDir;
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
  Time& GetTime() { return time; }
  Logger& GetLogger() { return logger; }
  // The preference store: PlayerPrefs.json in the data folder, in memory only without a data
  // folder. Made on first use; saved when the application goes away.
  PlayerPrefs& GetPlayerPrefs();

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
  // Declared first: objects of the other members unregister from it when they go.
  ObjectTable objects;
  Logger logger;
  Time time;
  int targetFrameRate = -1;
  bool quitRequested = false;
  // Last: it reports to the logger while saving on destruction.
  std::unique_ptr<PlayerPrefs> playerPrefs;
};

}  // namespace Engine
