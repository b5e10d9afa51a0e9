#pragma once
// A headless application stepped the way the frame loop runs it, at 1/60 s frames, noting
// which part of the frame is running so a test can say where a routine resumed.

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Object/Object.h"

namespace EngineTests {

class TestObject : public Engine::Object {
 public:
  TestObject(Engine::Application& app, std::string objectName) : Object(app, std::move(objectName)) {}
  std::string_view TypeName() const override { return "TestObject"; }
  bool Active = true;
};

enum class Phase { Setup, Fixed, Update, EndOfFrame };

struct Moment {
  std::int64_t Frame = 0;
  Phase Part = Phase::Setup;
  friend bool operator==(const Moment&, const Moment&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Moment& m) {
    static const char* const names[] = {"setup", "fixed", "update", "end of frame"};
    return out << "frame " << m.Frame << " " << names[static_cast<int>(m.Part)];
  }
};

using Moments = std::vector<Moment>;

struct Loop {
  static constexpr float FrameTime = 1.0f / 60;

  Loop() {
    app.GetLogger().OnLogMessage.Add(
        std::function<void(const Engine::LogMessage&)>([this](const Engine::LogMessage& m) { Logged.push_back(m); }));
  }
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  // Fixed steps (the game's FixedUpdate, then routines), the game's Update, routines, end of
  // frame.
  void Step(float realDelta = FrameTime) {
    time.BeginFrame(realDelta);
    phase = Phase::Fixed;
    while (time.NextFixedStep()) {
      if (OnFixedUpdate) OnFixedUpdate();
      runner.TickFixed();
    }
    time.EndFixedSteps();
    phase = Phase::Update;
    ++Updates;
    if (OnUpdate) OnUpdate();
    runner.Tick();
    phase = Phase::EndOfFrame;
    runner.TickEndOfFrame();
    phase = Phase::Setup;
  }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) Step();
  }
  Moment Now() const { return {time.FrameCount(), phase}; }

  Engine::Application app{Engine::ApplicationSettings{}};
  Engine::Time& time = app.GetTime();
  Engine::RoutineRunner& runner = app.Routines();
  std::function<void()> OnFixedUpdate;
  std::function<void()> OnUpdate;
  int Updates = 0;
  std::vector<Engine::LogMessage> Logged;
  Phase phase = Phase::Setup;
};

}  // namespace EngineTests
