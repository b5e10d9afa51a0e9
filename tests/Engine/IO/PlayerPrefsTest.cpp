/*
 * Checks a store of typed settings against real files: the exact text it writes, what a second
 * store reads back, and how it treats a file it cannot parse or a place it cannot write to. The
 * fixture gives a test an empty folder of its own and a logger whose messages are gathered in a
 * list, so both the disk and the reports can be asserted. A round trip needs the first store to
 * save, by a call or by its destruction, before another is built on the same path. The last test
 * goes through the application, which owns a store and publishes it as the current one.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/IO/PlayerPrefs.h"
#include "Engine/Log/Logger.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace PlayerPrefsTests {

namespace fs = std::filesystem;
using Engine::PlayerPrefs;

// Binary mode keeps the bytes as they are on disk, so results can be compared exactly. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream input(path, std::ios::binary);
  std::ostringstream text;
  text << input.rdbuf();
  return text.str();
}

// Replaces any existing content. The stream closes on return, so a store built right afterwards
// sees the whole text. Parent folders must already exist.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream output(path, std::ios::binary);
  output << text;
}

class PlayerPrefsFile : public testing::Test {
 protected:
  PlayerPrefsFile() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    // The process id, suite and test name together keep tests running in parallel processes out of
    // each other's folders.
    folder = fs::path(testing::TempDir()) /
             ("prefs_" + std::to_string(::getpid()) + "_" + test->test_suite_name() + "_" + test->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    file = folder / "PlayerPrefs.json";
    // Messages are kept whatever their type, so a test that expects an empty list also rules out
    // plain notices.
    logger.OnLogMessage.Add(std::function<void(const Engine::LogMessage&)>(
        [this](const Engine::LogMessage& message) { errors.push_back(message.Message); }));
  }
  // Runs after the locals of the test body are gone, so a store that saves in its destructor has
  // finished before the folder is removed.
  ~PlayerPrefsFile() override { fs::remove_all(folder); }

  fs::path folder;
  fs::path file;
  Engine::Logger logger;
  std::vector<std::string> errors;
};

TEST_F(PlayerPrefsFile, EntriesSurviveASaveAndANewStore) {
  {
    PlayerPrefs prefs(file, &logger);
    prefs.SetInt("AudioController::Sound", 0);
    prefs.SetFloat("volume", 0.1f);
    prefs.SetString("name", "Ann \"the\" Builder");
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.HasUnsavedChanges());
  }
  // Entries come out sorted by key, not in the order they were set, and 0.1f is written in its
  // short form 0.1.
  EXPECT_EQ(ReadFile(file),
            "{\n"
            "  \"AudioController::Sound\": {\n    \"int\": 0\n  },\n"
            "  \"name\": {\n    \"string\": \"Ann \\\"the\\\" Builder\"\n  },\n"
            "  \"volume\": {\n    \"float\": 0.1\n  }\n"
            "}\n");
  // No temporary sibling may remain once a save has succeeded.
  EXPECT_FALSE(fs::exists(folder / "PlayerPrefs.json.tmp"));

  PlayerPrefs reloaded(file, &logger);
  // The default of 1 differs from the stored 0, so a lost entry would show.
  EXPECT_EQ(reloaded.GetInt("AudioController::Sound", 1), 0);
  EXPECT_EQ(reloaded.GetFloat("volume"), 0.1f);
  EXPECT_EQ(reloaded.GetString("name"), "Ann \"the\" Builder");
  EXPECT_TRUE(errors.empty());
}

TEST_F(PlayerPrefsFile, ReadsGiveTheDefaultForMissingKeysAndOtherTypes) {
  PlayerPrefs prefs(file, &logger);
  prefs.SetString("language", "3");
  // The text "3" is not converted to a number: a key holding another type counts as missing for
  // this getter, though HasKey still finds it.
  EXPECT_EQ(prefs.GetInt("language", 7), 7);
  EXPECT_EQ(prefs.GetFloat("language", 0.5f), 0.5f);
  EXPECT_EQ(prefs.GetString("missing", "none"), "none");
  EXPECT_TRUE(prefs.HasKey("language"));

  prefs.SetInt("language", 3);  // replaces the string
  EXPECT_EQ(prefs.GetInt("language"), 3);
  EXPECT_EQ(prefs.GetString("language", "x"), "x");

  prefs.DeleteKey("language");
  EXPECT_FALSE(prefs.HasKey("language"));
}

// JSON has no literals for NaN or infinity, so these values need a form of their own in the file.
TEST_F(PlayerPrefsFile, FloatsThatJsonCannotHoldRoundTrip) {
  {
    PlayerPrefs prefs(file, &logger);
    prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    prefs.SetFloat("inf", -std::numeric_limits<float>::infinity());
    prefs.SetFloat("zero", -0.0f);
  }  // saved on destruction
  PlayerPrefs reloaded(file, &logger);
  EXPECT_TRUE(std::isnan(reloaded.GetFloat("nan")));
  EXPECT_EQ(reloaded.GetFloat("inf"), -std::numeric_limits<float>::infinity());
  // -0.0f equals 0.0f in a comparison, so the sign bit is tested; the default of 1.0f has it clear
  // and would fail here.
  EXPECT_TRUE(std::signbit(reloaded.GetFloat("zero", 1.0f)));
  EXPECT_TRUE(errors.empty());
}

TEST_F(PlayerPrefsFile, ADamagedFileIsReportedAndKeptAside) {
  struct Case {
    const char* name;
    std::string text;
    // How many entries still load. In the mixed case "a" and "c" are kept and "b" is dropped,
    // which gives 2.
    int readableEntries;
  };
  const std::vector<Case> cases = {
      {"not JSON", "{\"volume\": {\"float\": 0.5", 0},
      {"not an object", "[1, 2]", 0},
      {"empty", "", 0},
      {"bad entry among good ones", R"({"a": {"int": 1}, "b": {"int": "x"}, "c": {"string": "ok"}})", 2},
      {"integer out of range", R"({"a": {"int": 4294967296}})", 0},
      {"two types", R"({"a": {"int": 1, "float": 2}})", 0},
  };
  for (const Case& c : cases) {
    // The messages and the copy from the previous case must go, or they would satisfy or spoil the
    // checks of this one.
    errors.clear();
    fs::remove(folder / "PlayerPrefs.json.damaged");
    WriteFile(file, c.text);

    PlayerPrefs prefs(file, &logger);

    EXPECT_EQ(static_cast<int>(prefs.All().size()), c.readableEntries) << c.name;
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_NE(errors[0].find("is damaged"), std::string::npos) << errors[0];
    EXPECT_EQ(ReadFile(folder / "PlayerPrefs.json.damaged"), c.text) << c.name;

    // Saving writes a new main file, while the copy set aside must keep the damaged text.
    prefs.SetInt("fresh", 1);
    EXPECT_TRUE(prefs.Save()) << c.name;
    EXPECT_EQ(ReadFile(folder / "PlayerPrefs.json.damaged"), c.text) << c.name;
    PlayerPrefs reloaded(file, &logger);
    EXPECT_EQ(reloaded.GetInt("fresh"), 1) << c.name;
    // Still the one report from the first load: the file just saved reads back without another.
    EXPECT_EQ(errors.size(), 1u) << c.name;
  }
}

TEST_F(PlayerPrefsFile, SavingCreatesTheDataFolder) {
  const fs::path nested = folder / "a" / "b" / "PlayerPrefs.json";
  PlayerPrefs prefs(nested, &logger);
  prefs.SetInt("x", 1);
  EXPECT_TRUE(prefs.Save());
  EXPECT_TRUE(fs::exists(nested));
}

TEST_F(PlayerPrefsFile, AFailedSaveIsReportedAndStaysUnsaved) {
  // A plain file named "a" makes it impossible to create a folder of that name, so the save has
  // nowhere to write.
  WriteFile(folder / "a", "a plain file where a folder should be");
  PlayerPrefs prefs(folder / "a" / "PlayerPrefs.json", &logger);
  prefs.SetInt("x", 1);
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(prefs.HasUnsavedChanges());
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("cannot save"), std::string::npos) << errors.back();
}

// With no path there is nothing to write, and Save still reports success.
TEST(PlayerPrefs, WithoutAFileTheStoreLivesInMemory) {
  PlayerPrefs prefs;
  prefs.SetInt("x", 2);
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(prefs.GetInt("x"), 2);
}

TEST_F(PlayerPrefsFile, TheApplicationStoreLivesInTheDataFolder) {
  {
    Engine::ApplicationSettings settings;
    settings.DataDir = folder;
    Engine::Application application(settings);
    EXPECT_EQ(PlayerPrefs::Current(), &application.GetPlayerPrefs());
    PlayerPrefs::Current()->SetString("localizatorForceLanguage", "2");
  }
  // The current store is published for the application's lifetime only, so the pointer is null
  // once it is gone.
  EXPECT_EQ(PlayerPrefs::Current(), nullptr);
  PlayerPrefs reloaded(folder / PlayerPrefs::FileName, &logger);
  // The test made no call to Save, so the value can be here only because shutting the application
  // down wrote it.
  EXPECT_EQ(reloaded.GetString("localizatorForceLanguage"), "2");
}

}  // namespace
