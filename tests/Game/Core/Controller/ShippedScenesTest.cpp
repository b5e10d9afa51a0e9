#include <gmock/gmock.h>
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

// Every shipped template that needs no scope, the game's ones included, instantiates with the game's types
// without a single problem.
TEST(ShippedTemplates, InstantiateCleanly) {
  const std::filesystem::path root = std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data" / "templates";
  TestSupport::TempDir userData;
  Engine::Application app(TestSupport::SettingsFor(root.parent_path(), userData.Path()));
  Game::RegisterGameTypes(app);
  TestSupport::LogCapture log(app.GetLogger());
  int count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const std::string name = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
    // A location's own parts, the modals and the battle's units and enemies need the scope
    // they are made in; they are checked with the location scenes, the settings window's tests
    // and the shipped entity templates' tests.
    if (name.starts_with("Location/") || name.starts_with("Modals/")) continue;
    if (name == "Battle/Entity" || name == "Battle/Unit" || name == "Battle/Enemy" || name.starts_with("Battle/Units/") ||
        name.starts_with("Battle/Enemies/")) {
      continue;
    }
    log.messages.clear();
    EXPECT_NE(app.Scenes().Instantiate(name), nullptr) << name;
    app.Step(1.0f / 60.0f);
    EXPECT_THAT(log.Problems(), testing::IsEmpty()) << name;
    ++count;
  }
  EXPECT_GE(count, 5);
  app.Quitting.Invoke();
}

}  // namespace ShippedScenesTests
