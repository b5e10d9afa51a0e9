#include "Engine/Application.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {
thread_local Application* current = nullptr;
thread_local std::vector<Application*> alive;
}  // namespace

namespace {
std::uint32_t TweenSeed(std::uint64_t seed) { return static_cast<std::uint32_t>(seed ^ (seed >> 32)); }
}  // namespace

Application::Application(ApplicationSettings applicationSettings)
    : settings(std::move(applicationSettings)), tweens(time, &objects, TweenSeed(settings.Seed)) {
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

void Application::Quit() { quitRequested = true; }

}  // namespace Engine
