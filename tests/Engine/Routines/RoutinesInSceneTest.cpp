#include <gtest/gtest.h>

#include <vector>

#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Routines/Routine.h"
#include "Engine/Routines/Waits.h"
#include "Engine/Scene/SceneManager.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace RoutinesInSceneTests {

using Frames = std::vector<std::int64_t>;

// Routines started by scene components run inside the application's own frames and stop
// when their object is deactivated or destroyed.
class Blinker : public Engine::Component {
 public:
  explicit Blinker(Frames& out) : frames(&out) {}
  void Start() override { GetApplication().Routines().Start(this, Run()); }

 private:
  Engine::Routine Run() {
    for (;;) {
      co_await Engine::WaitForSeconds(0.5f);
      frames->push_back(GetTime().FrameCount());
    }
  }
  Frames* frames;
};

struct RoutineCase {
  const char* Name;
  void (*Interrupt)(Blinker&);
  Frames Expected;
};

TEST(RoutinesInScene, RunInFramesAndStopWithTheirObject) {
  // Started in frame 1's Start pass, so 0.5 s of 1/60 s frames have passed at frame 31.
  const RoutineCase cases[] = {
      {"kept", [](Blinker&) {}, {31, 61, 91}},
      {"deactivated", [](Blinker& b) { b.GetGameObject().SetActive(false); }, {31}},
      {"destroyed", [](Blinker& b) { Engine::Object::Destroy(&b.GetGameObject()); }, {31}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Engine::Application app({});
    Frames frames;
    auto& blinker = app.Scenes().CreateGameObject("Blinker").AddComponent<Blinker>(frames);
    for (int i = 0; i < 60; ++i) app.Step(1.0f / 60.0f);
    c.Interrupt(blinker);
    for (int i = 0; i < 60; ++i) app.Step(1.0f / 60.0f);
    EXPECT_EQ(frames, c.Expected);
  }
}

}  // namespace
