#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Core/CoreComponents.h"
#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Text.h"
#include "Support/SceneFixture.h"

namespace SharedTemplatesTests {

std::filesystem::path ShippedContent() { return std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data"; }

// Every shipped template made of shared components, by the name scenes place it with
// ("UI/Button"). The locations' own templates (Location/) are made of the game's components
// and work only inside a location's scope: the game's tests load them with the locations.
std::vector<std::string> ShippedTemplates() {
  std::vector<std::string> names;
  const std::filesystem::path root = ShippedContent() / "templates";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") {
      std::string name = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
      if (!name.starts_with("Location/")) names.push_back(std::move(name));
    }
  }
  return names;
}

class SharedTemplates : public testing::Test {
 protected:
  SharedTemplates() : app(Settings()), log(app.GetLogger()) { Core::RegisterCoreComponents(app.Components()); }

  Engine::ApplicationSettings Settings() const {
    Engine::ApplicationSettings settings = TestSupport::SettingsFor(ShippedContent());
    settings.DataDir = userData.Path();
    return settings;
  }

  TestSupport::TempDir userData;
  Engine::Application app;
  TestSupport::LogCapture log;
};

// A typo in a shared template would show in every scene that places it.
TEST_F(SharedTemplates, EveryShippedTemplateInstantiatesWithoutAProblem) {
  const std::vector<std::string> names = ShippedTemplates();
  EXPECT_THAT(names, testing::IsSupersetOf({"UI/Button", "UI/Icon", "UI/Label", "UI/RoundedPanel"}));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    log.messages.clear();
    EXPECT_NE(app.Scenes().Instantiate(name), nullptr);
    app.Step(0.02f);
    EXPECT_THAT(log.messages, testing::IsEmpty());
  }
}

TEST_F(SharedTemplates, AButtonInstanceTakesItsCaptionFromTheScene) {
  const auto loaded = app.Scenes().LoadSceneFromText(
      "Buttons", R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
                     "children": [{"template": "UI/Button", "name": "Play", "overrides": {"Label:Text": {"text": "Go"}}},
                                  {"template": "UI/Button", "name": "Stop"}]}]})",
      "Buttons.json");
  ASSERT_TRUE(loaded.Loaded) << loaded.Error;
  EXPECT_THAT(loaded.Problems, testing::IsEmpty());
  const Engine::GameObject* play = app.Scenes().Find("Canvas/Play/Label");
  const Engine::GameObject* stop = app.Scenes().Find("Canvas/Stop/Label");
  ASSERT_NE(play, nullptr);
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(play->GetComponent<Engine::UI::Text>()->GetText(), "Go");
  // The override reached only its own instance.
  EXPECT_EQ(stop->GetComponent<Engine::UI::Text>()->GetText(), "");
}

}  // namespace
