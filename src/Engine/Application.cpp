#include "Engine/Application.h"

#include "Engine/IO/PlayerPrefs.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {
thread_local Application* current = nullptr;
thread_local std::vector<Application*> alive;
}  // namespace

Application::Application(ApplicationSettings applicationSettings) : settings(std::move(applicationSettings)) {
  alive.push_back(this);
  current = this;
}

Application::~Application() {
  std::erase(alive, this);
  if (current == this) current = alive.empty() ? nullptr : alive.back();
}

Application* Application::Current() { return current; }

void Application::MakeCurrent() { current = this; }

std::string Application::Version() { return MERGECAMP_VERSION; }

PlayerPrefs& Application::GetPlayerPrefs() {
  if (playerPrefs == nullptr) {
    std::filesystem::path file;
    if (!settings.DataDir.empty()) file = settings.DataDir / PlayerPrefs::FileName;
    playerPrefs = std::make_unique<PlayerPrefs>(std::move(file), &logger);
  }
  return *playerPrefs;
}

void Application::Quit() { quitRequested = true; }

}  // namespace Engine
