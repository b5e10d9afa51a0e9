/*
 * Loads the showcase scene from the source tree and rests the pointer in three places in turn. For
 * each place it lets 60 frames pass, notes the layout and frame counters and the hovered object,
 * runs 300 more frames and compares. The cases share one application, so the pointer comes to each
 * from where the last one left it.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>

#include <glm/vec2.hpp>

#include "Core/CoreComponents.h"
#include "Engine/Application.h"
#include "Engine/Input/EventSystem.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/CanvasSystem.h"
#include "Engine/UI/RectTransform.h"
#include "Support/AllocationCounter.h"
#include "Support/SceneFixture.h"
#include "Support/PointerPress.h"

namespace ShowcaseFrameTests {

// The shipped showcase run headless, as the benchmark runs it: once settled, a frame lays
// nothing out, allocates nothing, and keeps what the pointer is over.
class ShowcaseFrame : public testing::Test {
 protected:
  // The components are registered before the scene loads, because the scene file names them by
  // type.
  ShowcaseFrame() : app(Settings()) {
    Core::RegisterCoreComponents(app.Components());
    const Engine::SceneLoadResult loaded = app.Scenes().LoadSceneNow("Showcase");
    EXPECT_TRUE(loaded.Loaded) << loaded.Error;
  }

  Engine::ApplicationSettings Settings() const {
    // Built for the temporary directory first; only the content directory is then pointed at the
    // shipped data.
    Engine::ApplicationSettings settings = TestSupport::SettingsFor(dir.Path());
    settings.ContentDir = std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data";
    return settings;
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) app.Step(1.0f / 60.0f);
  }

  // A missing object is recorded as a failure and gives (0, 0), so a renamed control fails the
  // test instead of crashing it.
  glm::vec2 CentreOf(const char* path) {
    Engine::GameObject* object = app.Scenes().Find(path);
    if (object == nullptr) {
      ADD_FAILURE() << "the showcase has no " << path;
      return glm::vec2(0.0f);
    }
    return TestSupport::MiddleOf(*object);
  }

  // Must stay above app: app is constructed from Settings(), which reads this directory.
  TestSupport::TempDir dir;
  Engine::Application app;
};

TEST_F(ShowcaseFrame, ASteadyFrameLaysNothingOutAndAllocatesNothing) {
  struct Case {
    const char* Name;
    const char* Over;  // null: the pointer rests off every control
  };
  const std::vector<Case> cases = {{"pointer away", nullptr},
                                   {"pointer resting on a button", "Canvas/Panel/Normal Button"},
                                   {"pointer resting on the toggle", "Canvas/Panel/Music Toggle"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    app.GetInput().SetMousePosition(c.Over != nullptr ? CentreOf(c.Over) : glm::vec2(2, 2));
    Step(60);  // hover transitions run out
    Engine::GameObject* hovered = app.GetEventSystem().PrimaryPointer().PointerEnter.Get();
    if (c.Over != nullptr) {
      ASSERT_NE(hovered, nullptr);
      EXPECT_TRUE(app.GetEventSystem().IsPointerOverUI());
    }

    const std::uint64_t passes = app.Canvases().LayoutPasses();
    const auto frames = app.GetTime().FrameCount();
    // Opened after the counters are read, so it covers little but the 300 frames. Its count is
    // checked first, before the other expectations can allocate.
    Support::AllocationScope scope;
    Step(300);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(app.Canvases().LayoutPasses(), passes);
    // Without this, a loop that skipped its frames would pass the two checks above.
    EXPECT_EQ(app.GetTime().FrameCount() - frames, 300u) << "the frames ran";
    EXPECT_EQ(app.GetEventSystem().PrimaryPointer().PointerEnter.Get(), hovered);
  }
}

}  // namespace
