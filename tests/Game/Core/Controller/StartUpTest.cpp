/*
 * Runs the whole game headless from its shipped scenes and follows it from Boot to the saved
 * location, with the save files on a real file system. GameRun stands for one launch: its
 * constructor registers the game's types, its destructor raises Quitting, and the data folder
 * outlives it, so two runs in a row over one folder act as a restart. The later tests make saving
 * fail, first with a file in place of the folder and then with a full disk, and check the notice,
 * the files and the recovery. Storage writes on a worker, so those tests step with StepSettled
 * before they look at results.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Support/ReadFile.h"
#include "Engine/Application.h"
#include "Engine/Core/Event.h"
#include "Engine/DI/ScopeContext.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Text.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/GameComponents.h"
#include "Game/Scopes/ProjectRootScopeContext.h"
#include "Quillfern/Localization/Localizator.h"
#include "Quillfern/Persistence/Storage.h"
#include "Support/SceneFixture.h"

namespace StartUpTests {

namespace fs = std::filesystem;
using Quillfern::Persistence::Storage;

const fs::path ShippedContent = fs::path(MERGECAMP_SOURCE_DIR) / "data";

// One run of the game over a data folder that outlives it, booted from the shipped scenes.
class GameRun {
 public:
  explicit GameRun(const fs::path& dataDir, const fs::path& content = ShippedContent)
      : app(TestSupport::SettingsFor(content, dataDir)), log(app.GetLogger(), TestSupport::LogCapture::FreshCamp) {
    Game::RegisterGameTypes(app);
  }
  // Quitting triggers the final save pass, so a test that reads the files or starts a second run
  // must let the first GameRun go out of scope before that.
  ~GameRun() { app.Quitting.Invoke(); }

  // Steps frames until the active scene is the one named, at most maxFrames.
  bool StepUntilScene(const std::string& name, int maxFrames = 20) {
    // The name is checked before each step, so a scene that is already open costs no frame; the
    // check after the loop catches one that opens on the last step.
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (app.Scenes().GetActiveScene().GetName() == name) return true;
      app.Step(1.0f / 60.0f);
    }
    return app.Scenes().GetActiveScene().GetName() == name;
  }
  // Null while no root scope exists or when it has no storage, so it can be called in any scene.
  Storage* GetStorage() {
    Engine::DI::ScopeContext* root = Engine::DI::ScopeContext::FindRoot(app.Scenes());
    return root != nullptr ? root->GetScope()->TryResolve<Storage>() : nullptr;
  }
  // Steps frames, each followed by waiting for the save pass it began (written on a worker),
  // so the files and the saving notice of the next frame show that pass's outcome.
  void StepSettled(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      app.Step(1.0f / 60.0f);
      if (Storage* storage = GetStorage()) storage->FinishSaving();
    }
  }
  std::vector<std::string> Logged(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const auto& message : log.messages) {
      // rfind with position 0 looks at the start of the text only, which makes this a starts-with
      // test.
      if (message.Message.rfind(prefix, 0) == 0) lines.push_back(message.Message);
    }
    return lines;
  }

  // Declared before log, which is built from this application's logger and is destroyed first.
  Engine::Application app;
  TestSupport::LogCapture log;

};

TEST(StartUp, AFirstRunWalksFromBootToLocationOneAndLeavesSixSlotFiles) {
  TestSupport::TempDir data;
  {
    GameRun run(data.Path());
    ASSERT_TRUE(run.app.Scenes().LoadSceneNow("Boot").Loaded);
    std::vector<std::string> walked;
    // Subscribed after Boot has loaded, so Boot is missing from the list. The lambda refers to
    // walked, so the subscription is declared after it and ends before it.
    Engine::Subscription chain = Engine::Subscribe(
        run.app.Scenes().OnSceneLoaded, [&walked](Engine::Scene& scene) { walked.push_back(scene.GetName()); });
    ASSERT_TRUE(run.StepUntilScene("Location_1"));
    EXPECT_EQ(walked, (std::vector<std::string>{"Game", "SceneLoader", "Location_1"}));
    EXPECT_EQ(run.app.TargetFrameRate(), 60);
    // The order is compared as well as the names, so moving a slot in the registration shows up
    // here.
    EXPECT_EQ(run.Logged("Storage: Registering"),
              (std::vector<std::string>{"Storage: Registering unique slot: Game::Economy::Data::EconomySlot", "Storage: Registering unique slot: Game::Merge::Data::MergeSlot",
                                        "Storage: Registering unique slot: Game::Battle::Data::BattleSlot", "Storage: Registering unique slot: Game::Tycoon::Data::TycoonSlot",
                                        "Storage: Registering unique slot: Game::Data::ProgressSlot",
                                        "Storage: Registering unique slot: Game::Tutorial::Data::TutorialSlot"}));
    EXPECT_TRUE(run.log.Errors().empty()) << testing::PrintToString(run.log.Errors());
    EXPECT_TRUE(run.log.Warnings().empty()) << testing::PrintToString(run.log.Warnings());
  }
  // Checked outside the block above, once the run has quit and its final save is done.
  for (const char* slot : {"Economy", "Merge", "Battle", "Tycoon", "Progress", "Tutorial"}) {
    EXPECT_TRUE(fs::is_regular_file(data.Path() / (std::string(slot) + ".slot"))) << slot;
  }
  // Read back through the storage of a new run.
  GameRun again(data.Path());
  ASSERT_TRUE(again.app.Scenes().LoadSceneNow("Boot").Loaded);
  ASSERT_TRUE(again.StepUntilScene("Location_1"));
  Storage* storage = again.GetStorage();
  ASSERT_NE(storage, nullptr);
  ASSERT_NE(storage->Get<Game::Data::ProgressSlot>(), nullptr);
  EXPECT_EQ(storage->Get<Game::Data::ProgressSlot>()->CurrentLocation, 1);
}

TEST(StartUp, TheSavedLocationIsTheSceneThatOpens) {
  TestSupport::TempDir data;
  {
    GameRun run(data.Path());
    ASSERT_TRUE(run.app.Scenes().LoadSceneNow("Boot").Loaded);
    ASSERT_TRUE(run.StepUntilScene("Location_1"));
    // Changes the slot in memory only; the file gets it when run is destroyed at the closing
    // brace.
    run.GetStorage()->Get<Game::Data::ProgressSlot>()->SetLocation(3);
  }  // the final save pass writes it
  GameRun again(data.Path());
  ASSERT_TRUE(again.app.Scenes().LoadSceneNow("Boot").Loaded);
  EXPECT_TRUE(again.StepUntilScene("Location_3"));
}

// Opening the first scene again (a restart inside one run) finds the storage initialised: it
// registers nothing twice, adds no listener and goes straight on.
TEST(StartUp, AnInitialisedStorageOpensTheNextSceneWithoutAListener) {
  TestSupport::TempDir data;
  GameRun run(data.Path());
  ASSERT_TRUE(run.app.Scenes().LoadSceneNow("Boot").Loaded);
  ASSERT_TRUE(run.StepUntilScene("Location_1"));
  // Drops the first start's registrations, so the lines checked below can only come from the
  // second pass.
  run.log.messages.clear();
  run.app.Scenes().LoadScene("Boot");
  // LoadScene only asks for the load, unlike LoadSceneNow, and this frame carries it out.
  run.app.Step(1.0f / 60.0f);
  ASSERT_EQ(run.app.Scenes().GetActiveScene().GetName(), "Boot");
  ASSERT_TRUE(run.StepUntilScene("Location_1"));
  EXPECT_TRUE(run.Logged("Storage: Registering").empty());
  EXPECT_TRUE(run.GetStorage()->OnInitialized().Empty());
  // The reopened scene's copy of the application scope went; the first one serves on.
  EXPECT_EQ(run.app.Scenes().FindObjectsOfType<Game::Scopes::ProjectRootScopeContext>(true).size(), 1u);
  EXPECT_TRUE(run.log.Errors().empty()) << testing::PrintToString(run.log.Errors());
}

// Without a loaded storage there is no progress slot: the loader says so and stays.
TEST(StartUp, TheLocationLoaderWithoutAProgressSlotLogsAndStays) {
  TestSupport::TempDir data;
  TestSupport::TempDir content;
  fs::create_directories(content.Path() / "settings");
  // The storage settings are the one shipped file this content needs; with them in place, the
  // missing progress slot is the only error expected.
  fs::copy_file(ShippedContent / "settings" / "Storage.json", content.Path() / "settings" / "Storage.json");
  content.Write("scenes/Loader.json", R"({"objects": [
    {"name": "Scope", "components": [{"type": "ProjectRootScopeContext"}]},
    {"name": "Loader", "components": [{"type": "SceneLoader"}]}]})");
  GameRun run(data.Path(), content.Path());
  ASSERT_TRUE(run.app.Scenes().LoadSceneNow("Loader").Loaded);
  // Several frames, so that the comparison below also shows the message is logged once and not on
  // each frame.
  for (int frame = 0; frame < 3; ++frame) run.app.Step(1.0f / 60.0f);
  EXPECT_EQ(run.app.Scenes().GetActiveScene().GetName(), "Loader");
  EXPECT_EQ(run.log.Errors(), (std::vector<std::string>{"ProgressSlot not found!"}));
}

// A folder that cannot take the saves shows the notice; once saving works it goes.
TEST(StartUp, ANoticeShowsWhileProgressCannotBeSaved) {
  TestSupport::TempDir data;
  const fs::path saves = data.Path() / "saves";
  // A plain file has the name of the save folder, so the folder cannot be created and writes into
  // it fail. The zero save period below is set before the run is built, so that saving is tried
  // without waiting.
  data.Write("saves", "a file where the save folder should be");
  ::setenv("MERGECAMP_SAVE_PERIOD", "0", 1);
  // A guard object, because a failed ASSERT returns early and the variable would leak into later
  // tests of this process. It is declared before run and so outlives it.
  struct RestorePeriod {
    ~RestorePeriod() { ::unsetenv("MERGECAMP_SAVE_PERIOD"); }
  } restore;

  GameRun run(saves);
  ASSERT_TRUE(run.app.Scenes().LoadSceneNow("Boot").Loaded);
  ASSERT_TRUE(run.StepUntilScene("Location_1"));
  Engine::GameObject* notice = run.app.Scenes().Find("ProjectRootScope/Save Notice Canvas/Save Notice");
  ASSERT_NE(notice, nullptr);
  run.StepSettled(3);
  EXPECT_TRUE(notice->ActiveSelf());

  // Only the file system changes here. Nothing tells the game, so the notice can go only if saving
  // is tried again by itself.
  fs::remove(saves);
  fs::create_directories(saves);
  run.StepSettled(3);
  EXPECT_FALSE(notice->ActiveSelf());
  EXPECT_TRUE(fs::is_regular_file(saves / "Progress.slot"));
}

// The saves on a real full disk (a tiny tmpfs; needs the right to mount, so root): the player
// is told in the run's language, the files saved before stay as they were, and saving comes
// back by itself once there is room.
struct DiskFullCase {
  Quillfern::Localization::DeviceLanguage Language;
  std::string Notice;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DiskFullCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DiskFullCase& c, std::ostream* out) { *out << c.Notice; }

class DiskFull : public testing::TestWithParam<DiskFullCase> {};

TEST_P(DiskFull, ThePlayerIsToldNothingSavedIsDamagedAndSavingResumes) {
  TestSupport::TempDir data;
  const fs::path saves = data.Path() / "saves";
  fs::create_directories(saves);
  // 512k holds the first saves and is quick to fill. Mounting needs privileges, so a refusal skips
  // the test and does not fail it.
  if (::mount("mergecamp-test", saves.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=512k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  }
  // Declared after data and before run: the run quits while the mount is still there, then the
  // mount goes, and only then is the temporary folder removed. MNT_DETACH lets go of the mount
  // even if something still has a file open in it.
  struct Unmount {
    fs::path Folder;
    ~Unmount() { ::umount2(Folder.c_str(), MNT_DETACH); }
  } unmount{saves};
  ::setenv("MERGECAMP_SAVE_PERIOD", "0", 1);
  struct RestorePeriod {
    ~RestorePeriod() { ::unsetenv("MERGECAMP_SAVE_PERIOD"); }
  } restore;

  GameRun run(saves);
  // Set before the first scene loads, so the notice is made with this language.
  Quillfern::Localization::Localizator::SetRunLanguage(run.app, GetParam().Language);
  ASSERT_TRUE(run.app.Scenes().LoadSceneNow("Boot").Loaded);
  ASSERT_TRUE(run.StepUntilScene("Location_1"));
  // Gets a complete, successful save first; the comparison after the failure needs good files to
  // start from.
  run.StepSettled(3);
  Storage* storage = run.GetStorage();
  ASSERT_NE(storage, nullptr);
  ASSERT_FALSE(storage->IsSavingFailing());
  ASSERT_TRUE(fs::is_regular_file(saves / "Progress.slot"));
  // The bytes are copied into memory now, because the same files are read again once the disk is
  // full.
  std::vector<std::pair<fs::path, std::string>> saved;
  for (const auto& entry : fs::directory_iterator(saves)) saved.emplace_back(entry.path(), TestSupport::ReadWholeFile(entry.path()));

  {
    const int fd = ::open((saves / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    // A write near the limit may store only part of the block and still return a positive count,
    // so the loop goes on until a call stores nothing.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // Read before close, which could overwrite errno. It shows the loop ended for lack of room and
    // not for another reason.
    EXPECT_EQ(errno, ENOSPC);
    ::close(fd);
  }
  std::vector<Quillfern::Persistence::Distributor::Error> errors;
  Engine::Subscription listening = Engine::Subscribe(
      storage->OnError, [&errors](Quillfern::Persistence::Distributor::Error error) { errors.push_back(error); });
  // Every slot changes, so every slot must be written and none can be.
  for (const auto& entry : *storage->GetState()) entry.Value->SetDirty();
  run.StepSettled(3);

  // Exactly one report, although six slots are dirty and three frames pass: the error is announced
  // for the failure as a whole, not per slot or per attempt.
  EXPECT_EQ(errors, std::vector<Quillfern::Persistence::Distributor::Error>{
                        Quillfern::Persistence::Distributor::Error::OutOfMemory});
  Engine::GameObject* notice = run.app.Scenes().Find("ProjectRootScope/Save Notice Canvas/Save Notice");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->ActiveSelf());
  Engine::GameObject* text = run.app.Scenes().Find("ProjectRootScope/Save Notice Canvas/Save Notice/Text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetComponent<Engine::UI::Text>()->GetText(), GetParam().Notice);
  // A failed save must leave the previous file whole, byte for byte, so a slot cannot be written
  // over in place.
  for (const auto& [file, bytes] : saved) EXPECT_EQ(TestSupport::ReadWholeFile(file), bytes) << file;
  for (const auto& entry : fs::directory_iterator(saves)) {
    EXPECT_NE(entry.path().extension(), ".buffer") << "a partial copy is left behind: " << entry.path();
  }

  // Deleting the filler frees the room. No slot is marked again, so the recovery relies on the
  // slots having stayed dirty through the failed passes.
  fs::remove(saves / "filler");
  run.StepSettled(3);
  EXPECT_FALSE(notice->ActiveSelf());
  EXPECT_FALSE(storage->IsSavingFailing());
  // The notice going away is not enough: each slot must also have lost its dirty mark, which shows
  // that none was left out of the retry.
  for (const auto& entry : *storage->GetState()) EXPECT_FALSE(entry.Value->IsDirty(0)) << entry.Key << " is saved again";
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, DiskFull,
    testing::Values(DiskFullCase{Quillfern::Localization::DeviceLanguage::English, "Progress cannot be saved"},
                    DiskFullCase{Quillfern::Localization::DeviceLanguage::Russian, "Прогресс не сохраняется"}),
    [](const testing::TestParamInfo<DiskFullCase>& param) {
      // Test names must be unique and made of plain letters and digits, so the language is used
      // and not the notice text. A third language needs a name of its own here.
      return param.param.Language == Quillfern::Localization::DeviceLanguage::English ? "English" : "Russian";
    });

}  // namespace StartUpTests
