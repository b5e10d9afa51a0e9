/*
 * Loads a small hand-written scene with a settings window into an application that has temporary
 * content and data folders, then drives the window through its toggles and buttons. Load prepares
 * the content, registers the game types, loads the scene and leaves the window in modal; Control
 * fetches the widgets the tests press or read. Results are checked where they land: in the player
 * preferences, the audio controller's snapshot weights, the label text, the opened addresses and
 * the log. Preferences that the window should find must be written before Load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Core/Audio/Controller/AudioController.h"
#include "Core/UI/TogglePlus.h"
#include "Engine/Application.h"
#include "Engine/IO/PlayerPrefs.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/Toggle.h"
#include "Game/GameComponents.h"
#include "Game/Modal/UI/SettingsModal.h"
#include "Support/SceneFixture.h"

namespace SettingsModalTests {

namespace fs = std::filesystem;
using Core::Audio::Controller::AudioController;
using Game::Modal::UI::SettingsModal;

const fs::path ShippedContent = fs::path(MERGECAMP_SOURCE_DIR) / "data";

// A root scope (with or without the shipped audio template) and a settings window built from
// plain controls: a toolkit toggle, an engine toggle, a label and two buttons.
std::string SceneText(bool withAudio) {
  // The audio fragment brings its own leading comma, so without audio the key is absent rather
  // than empty. telegramURL is two spaces, the blank address of the link test. Music is authored
  // on and Sound off, so the toggle test can tell a bound toggle from an untouched one.
  return std::string(R"({"objects": [
    {"name": "Root", "components": [{"type": "ProjectRootScopeContext", "infos": [])") +
         (withAudio ? R"(, "audioController": "Audio/AudioController")" : "") + R"(}]},
    {"name": "Settings", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
      {"type": "SettingsModal", "discordURL": "https://discord.example/camp", "telegramURL": "  ",
       "version": "Settings/Version:Text", "musicToggle": "Settings/Music:Toggle",
       "soundToggle": "Settings/Sound:TogglePlus", "discordButton": "Settings/Discord:Button",
       "telegramButton": "Settings/Telegram:Button"}],
     "children": [
       {"name": "Music", "components": [{"type": "RectTransform"}, {"type": "Toggle", "isOn": true}]},
       {"name": "Sound", "components": [{"type": "RectTransform"}, {"type": "TogglePlus", "isOn": false}]},
       {"name": "Version", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "version"}]},
       {"name": "Discord", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
       {"name": "Telegram", "components": [{"type": "RectTransform"}, {"type": "Button"}]}
     ]}
  ]})";
}

class SettingsModalTest : public testing::Test {
 protected:
  // Call once per test, before using modal or Control: copy_file refuses an existing target, so a
  // second call would throw. The default build number has a space before it and a newline after
  // it, which the version test expects to be trimmed to 42. Passing null writes no build number
  // file.
  void Load(bool withAudio, const char* buildNumber = " 42\n") {
    fs::create_directories(content.Path() / "settings");
    fs::copy_file(ShippedContent / "settings" / "Storage.json", content.Path() / "settings" / "Storage.json");
    fs::create_directories(content.Path() / "templates" / "Audio");
    fs::copy_file(ShippedContent / "templates" / "Audio" / "AudioController.json",
                  content.Path() / "templates" / "Audio" / "AudioController.json");
    if (buildNumber != nullptr) content.Write("resources/BuildNumber.txt", buildNumber);
    content.Write("scenes/Settings.json", SceneText(withAudio));
    Game::RegisterGameTypes(app);
    ASSERT_TRUE(app.Scenes().LoadSceneNow("Settings").Loaded);
    app.Step(1.0f / 60.0f);
    modal = app.Scenes().FindObjectOfType<SettingsModal>(true);
    ASSERT_NE(modal, nullptr);
  }
  template <class T>
  T& Control(const char* name) {
    Engine::GameObject* object = app.Scenes().Find(std::string("Settings/") + name);
    EXPECT_NE(object, nullptr) << name;
    return *object->GetComponent<T>();
  }
  // The fallback of -1 is neither 0 nor 1, so a key that was never written cannot pass for a saved
  // off or on.
  int Pref(const char* key) { return app.GetPlayerPrefs().GetInt(key, -1); }

  // The destructor body runs before the members are destroyed, so the application, the log and
  // both folders still exist while Quitting is handled.
  ~SettingsModalTest() override { app.Quitting.Invoke(); }

  // The order of these members matters: app takes the paths of both folders and log takes the
  // logger of app, so each must be built after what it uses. Destruction runs the other way round,
  // and the folders go last.
  TestSupport::TempDir content;
  TestSupport::TempDir data;
  Engine::Application app{TestSupport::SettingsFor(content.Path(), data.Path())};
  TestSupport::LogCapture log{app.GetLogger()};
  SettingsModal* modal = nullptr;
};

// The toggles show the saved switches, whatever they were authored with, and write the
// player's changes back; the mixer follows.
TEST_F(SettingsModalTest, TogglesShowAndSetTheAudioSwitches) {
  // Only music gets a saved value. It is saved off but authored on, while sound has no saved
  // value, is authored off and is expected to show on, so both toggles must end up opposite to the
  // scene text.
  app.GetPlayerPrefs().SetInt(AudioController::MusicKey, 0);
  Load(true);
  auto* audio = app.Scenes().FindObjectOfType<AudioController>(true);
  ASSERT_NE(audio, nullptr);
  auto& music = Control<Engine::UI::Toggle>("Music");
  auto& sound = Control<Core::UI::TogglePlus>("Sound");
  EXPECT_FALSE(music.IsOn());
  EXPECT_TRUE(sound.IsOn());

  sound.SetIsOn(false);
  EXPECT_EQ(Pref(AudioController::SoundKey), 0);
  // Both switches are off now, and the whole weight sits on the first snapshot; turning music on
  // below, with sound still off, moves it to the third.
  EXPECT_EQ(audio->SnapshotWeights(), (std::array<float, 4>{1, 0, 0, 0}));
  music.SetIsOn(true);
  EXPECT_EQ(Pref(AudioController::MusicKey), 1);
  EXPECT_EQ(audio->SnapshotWeights(), (std::array<float, 4>{0, 0, 1, 0}));

  // A window that is gone no longer writes the switches.
  Engine::Object::Destroy(modal);
  // Only the modal component is destroyed, so the Music control lives on and can still be flipped.
  // The frame is stepped first so that the removal is over before the toggle changes; the
  // preference then has to stay 1 although music goes off.
  app.Step(1.0f / 60.0f);
  music.SetIsOn(false);
  EXPECT_EQ(Pref(AudioController::MusicKey), 1);
}

TEST_F(SettingsModalTest, ShowsTheVersionWithTheTrimmedBuildNumber) {
  Load(true);
  EXPECT_EQ(Control<Engine::UI::Text>("Version").GetText(), Engine::Application::Version() + " (42)");

  // VersionText takes any content folder, so the other cases need no scene: an empty folder gives
  // the question mark, and the shipped one gives dev.
  TestSupport::TempDir bare;
  EXPECT_EQ(SettingsModal::VersionText(bare.Path()), Engine::Application::Version() + " (?)");
  EXPECT_EQ(SettingsModal::VersionText(ShippedContent), Engine::Application::Version() + " (dev)");
}

// Each link opens its address through the opener it is given; a blank one opens nothing;
// without an opener of its own the application's is used, which only logs in a test.
TEST_F(SettingsModalTest, LinksOpenTheirAddressesThroughTheOpener) {
  Load(true);
  std::vector<std::string> opened;
  // The opener receives a view, so the text is copied into a string that outlives the call.
  modal->SetUrlOpener([&opened](std::string_view url) { opened.emplace_back(url); });
  Control<Engine::UI::Button>("Discord").Press();
  Control<Engine::UI::Button>("Telegram").Press();
  EXPECT_EQ(opened, std::vector<std::string>{"https://discord.example/camp"});

  modal->SetUrlOpener(nullptr);
  // Earlier messages are dropped so that the exact comparison below sees only what this press
  // logs.
  log.messages.clear();
  Control<Engine::UI::Button>("Discord").Press();
  EXPECT_EQ(log.Texts(Engine::LogType::Log),
            std::vector<std::string>{"Not opening https://discord.example/camp: no browser in this mode"});
  EXPECT_EQ(opened.size(), 1u);
}

// Without an audio controller the window still opens: the toggles keep their authored state
// and write nothing, and a warning says why.
TEST_F(SettingsModalTest, WithoutAnAudioControllerTheTogglesStayUnbound) {
  Load(false);
  EXPECT_EQ(app.Scenes().FindObjectOfType<AudioController>(true), nullptr);
  // The list is searched rather than compared whole, because the root scope logs a warning of its
  // own when it has no audio template.
  const auto warnings = log.Warnings();
  EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                      "SettingsModal: no AudioController, the sound and music toggles stay unbound"),
            warnings.end());
  auto& music = Control<Engine::UI::Toggle>("Music");
  EXPECT_TRUE(music.IsOn());
  music.SetIsOn(false);
  // The key's presence is asked instead of its value: nothing was saved before, so a write of
  // either 0 or 1 would show.
  EXPECT_FALSE(app.GetPlayerPrefs().HasKey(AudioController::MusicKey));
  EXPECT_EQ(Control<Engine::UI::Text>("Version").GetText(), Engine::Application::Version() + " (42)");
}

}  // namespace SettingsModalTests
