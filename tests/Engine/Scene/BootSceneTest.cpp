#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/SceneFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace BootSceneTests {

// The shipped first scene loads without a single problem and holds the camera.
TEST(BootScene, LoadsCleanlyFromTheShippedContent) {
  TestSupport::TempDir userData;
  Engine::ApplicationSettings settings;
  settings.ContentDir = std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data";
  settings.DataDir = userData.Path();
  Engine::Application app(settings);
  TestSupport::LogCapture log(app.GetLogger());

  const Engine::SceneLoadResult result = app.Scenes().LoadSceneNow("Boot");
  ASSERT_TRUE(result.Loaded) << result.Error;
  EXPECT_TRUE(result.Problems.empty()) << testing::PrintToString(result.Problems);
  EXPECT_TRUE(log.messages.empty());
  const Engine::GameObject* camera = app.Scenes().Find("Main Camera");
  ASSERT_NE(camera, nullptr);
  EXPECT_GT(camera->GetTransform().Position().y, 0.0f);
  // Looking down at the ground ahead.
  EXPECT_LT(camera->GetTransform().Forward().y, 0.0f);
  EXPECT_GT(camera->GetTransform().Forward().z, 0.0f);
  app.Step(0.02f);
}

}  // namespace
