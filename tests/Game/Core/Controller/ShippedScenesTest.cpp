#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Engine/Application.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/GameComponents.h"
#include "Support/SceneFixture.h"

namespace ShippedScenesTests {

// Every scene of the start-up chain and every location loads from the shipped content without
// a single problem (an unknown type or field, a reference that names nothing).
TEST(ShippedScenes, LoadCleanly) {
  for (const std::string name : {"Balancer", "Boot", "Game", "SceneLoader", "Location_1", "Location_2", "Location_3",
                                 "Location_4", "Location_5"}) {
    TestSupport::TempDir userData;
    Engine::Application app(
        TestSupport::SettingsFor(std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data", userData.Path()));
    Game::RegisterGameTypes(app);
    TestSupport::LogCapture log(app.GetLogger());

    const Engine::SceneLoadResult result = app.Scenes().LoadSceneNow(name);
    ASSERT_TRUE(result.Loaded) << name << ": " << result.Error;
    EXPECT_TRUE(result.Problems.empty()) << name << ": " << testing::PrintToString(result.Problems);
    const Engine::GameObject* camera = app.Scenes().Find("Main Camera");
    ASSERT_NE(camera, nullptr) << name;
    // Looking down at the ground ahead.
    EXPECT_LT(camera->GetTransform().Forward().y, 0.0f) << name;
    app.Step(1.0f / 60.0f);
    app.Quitting.Invoke();
  }
}

}  // namespace ShippedScenesTests
