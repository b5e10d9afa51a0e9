#pragma once
// A headless application whose content folder holds the localisation tables a test writes,
// on a device whose locale the test chooses (German unless it says otherwise).

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Engine/Application.h"
#include "Engine/IO/SystemLanguage.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Text.h"
#include "Quillfern/Localization/LocalizationTypes.h"
#include "Quillfern/Localization/Localizator.h"
#include "Support/SceneFixture.h"

namespace LocalizationTests {

class LocalizationApp : public testing::Test {
 protected:
  LocalizationApp() : app(TestSupport::SettingsFor(dir.Path())), log(app.GetLogger()) {
    Quillfern::Localization::RegisterLocalizationComponents(app.Components());
    SetDeviceLocale("de_DE.UTF-8");
  }

  void SetDeviceLocale(std::string locale) {
    app.Services().Get<Engine::SystemLanguageSource>().SetEnvironmentReader(
        [locale](const char* name) -> std::optional<std::string> {
          if (std::string_view(name) == "LANG") return locale;
          return std::nullopt;
        });
  }

  // assets/Localization/<name>.json with its rows in tables/Localization/<name>.tsv; fields
  // are more members of the asset's JSON object (", \"keysCompare\": \"IgnoreCase\"").
  void WriteTable(const std::string& name, const std::string& rows, const std::string& fields = "") {
    dir.Write("assets/Localization/" + name + ".json",
              R"({"$type": "LocalizationTable", "table": "Localization/)" + name + "\"" + fields + "}");
    dir.Write("tables/Localization/" + name + ".tsv", rows);
  }

  // An object with a plain UI text, active in the scene.
  Engine::GameObject& MakeLabel(const std::string& name = "Label") {
    Engine::GameObject& object = app.Scenes().CreateGameObject(name);
    object.AddComponent<Engine::UI::Text>();
    return object;
  }

  std::string TextOf(const Engine::GameObject& object) const {
    return object.GetComponent<Engine::UI::Text>()->GetText();
  }

  TestSupport::TempDir dir;
  Engine::Application app;
  TestSupport::LogCapture log;
};

}  // namespace LocalizationTests
