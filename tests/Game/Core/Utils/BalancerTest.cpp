/*
 * Runs the shipped Balancer scene in temporary folders and checks what its buttons do to save
 * files, snapshot folders and the active scene. The Screen fixture builds the content folder,
 * edits two values of the scene text and registers the game types; a test then writes its saves,
 * calls Open and presses buttons or calls the screen directly. Saves come before Open because the
 * rows are compared right after it. Tree snapshots of the folder, taken before and after an
 * action, show which files changed. ScreenWithTables adds two balance tables and an HTTP client
 * that answers from a script, so that fetches end at a known poll.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "Engine/Application.h"
#include "Engine/IO/FileSystem.h"
#include "Engine/IO/PosixFileSystem.h"
#include "Engine/Net/HttpClient.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Text/CalendarTime.h"
#include "Engine/Text/Format.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/Text.h"
#include "Game/Core/Utils/Balancer.h"
#include "Game/Core/Utils/BalancerSnapshot.h"
#include "Game/GameComponents.h"
#include "Quillfern/Localization/Localizator.h"
#include "Quillfern/Helpers/Utils/RemoteData.h"
#include "Support/SceneFixture.h"

namespace BalancerTests {

namespace fs = std::filesystem;
using Game::Core::Utils::Balancer;
using Game::Core::Utils::BalancerSnapshot;
using testing::HasSubstr;

// Source of the real templates, captions and scene. The fixture copies from here and edits only
// its copy, so a run leaves this folder as it was.
const fs::path Shipped = fs::path(MERGECAMP_SOURCE_DIR) / "data";

// Binary mode keeps line ends and zero bytes as they are on disk. A file that cannot be opened
// gives an empty string, the same as an empty file.
std::string Contents(const fs::path& file) {
  std::ifstream input(file, std::ios::binary);
  std::ostringstream text;
  text << input.rdbuf();
  return text.str();
}

// Every file below folder (relative path -> contents), links as "-> target".
std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> files;
  // The iterator does not enter linked folders by default, so a link shows up as one entry and its
  // target's files are not listed. Ordinary folders add no entry of their own, which means that an
  // empty folder does not show in the map.
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    // Relative keys let trees of different folders be compared, such as a snapshot with a literal
    // map.
    const std::string relative = fs::relative(it->path(), folder).string();
    // This test has to come before is_regular_file, which follows links: a link to a file would
    // otherwise be recorded as the contents of its target.
    if (it->is_symlink()) {
      files[relative] = "-> " + fs::read_symlink(it->path()).string();
    } else if (it->is_regular_file()) {
      files[relative] = Contents(it->path());
    }
  }
  return files;
}

// The shipped screen over a temporary data folder; its PLAY opens a small "Next" scene here
// instead of the game, so nothing but the screen touches the files.
class Screen : public testing::Test {
 protected:
  // The tables argument is JSON array text that is pasted into the scene as its remoteBalances
  // value; the default "[]" gives a screen with no tables to wait for.
  explicit Screen(const std::string& tables = "[]")
      : app(TestSupport::SettingsFor(content.Path(), data.Path() / "data")), log(app.GetLogger()) {
    fs::copy(Shipped / "templates", content.Path() / "templates", fs::copy_options::recursive);
    // The screen's captions come from the general table, in English.
    for (const char* folder : {"assets", "tables"}) {
      // The parent must exist first, since fs::copy creates only the last folder of its target
      // path. Without the recursive option the copy takes just the files directly inside
      // Localization.
      fs::create_directories(content.Path() / folder);
      fs::copy(Shipped / folder / "Localization", content.Path() / folder / "Localization");
    }
    Quillfern::Localization::Localizator::SetRunLanguage(app, Quillfern::Localization::DeviceLanguage::English);
    std::string scene = Contents(Shipped / "scenes" / "Balancer.json");
    // The searched text must match the shipped scene to the letter, spaces included. If it is not
    // found, find returns npos and replace throws std::out_of_range, so a reworded scene stops the
    // tests here instead of letting them run with the wrong next scene.
    const std::string next = R"("nextSceneName": "Boot")";
    scene.replace(scene.find(next), next.size(), R"("nextSceneName": "Next")");
    const std::string balances = R"("remoteBalances": [])";
    scene.replace(scene.find(balances), balances.size(), R"("remoteBalances": )" + tables);
    content.Write("scenes/Balancer.json", scene);
    content.Write("scenes/Next.json", R"({"objects": []})");
    // Made up front because Tree throws when its folder does not exist.
    fs::create_directories(DataDir());
    Game::RegisterGameTypes(app);
  }

  // The data folder sits one level below the temporary folder, so a test can also watch what
  // happens beside it, as with a snapshot named "../escape".
  fs::path DataDir() const { return data.Path() / "data"; }
  void Save(const std::string& relative, const std::string& text) { data.Write("data/" + relative, text); }

  // The switch is set before the load, and the screen is looked up before the first frame, because
  // that frame may already lead on to "Next". With showScreen false the result should therefore be
  // ignored, as the callers here do. The checks are EXPECT since ASSERT cannot be used in a
  // function that returns a value.
  Balancer& Open(bool showScreen = true) {
    Balancer::EnableScreen(app, showScreen);
    EXPECT_TRUE(app.Scenes().LoadSceneNow("Balancer").Loaded);
    Balancer* screen = app.Scenes().FindObjectOfType<Balancer>(true);
    EXPECT_NE(screen, nullptr);
    Step();
    return *screen;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app.Step(1.0f / 60.0f);
  }
  std::string ActiveScene() { return app.Scenes().GetActiveScene().GetName(); }
  Engine::GameObject* Find(const std::string& path) { return app.Scenes().Find(path); }
  Engine::UI::Button& ButtonAt(const std::string& path) {
    Engine::GameObject* object = Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object->GetComponent<Engine::UI::Button>();
  }
  std::string PlayCaption() { return Find("Balancer/Play Button/Label")->GetComponent<Engine::UI::Text>()->GetText(); }
  std::string LogText() { return Find("Balancer/Log Panel/Log")->GetComponent<Engine::UI::Text>()->GetText(); }
  std::vector<std::string> RowIds(const Balancer& screen) {
    std::vector<std::string> ids;
    // A row handle can be empty once its row is destroyed. It is written as "<gone>", so a stale
    // row shows up as a mismatch in the comparison.
    for (const auto& row : screen.Rows()) ids.push_back(row ? row->Id() : "<gone>");
    return ids;
  }
  std::vector<std::string> Logged(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const auto& message : log.messages) {
      // With start position 0, rfind can match only at the very beginning, which makes this a
      // prefix test that does not search the rest of the message.
      if (message.Message.rfind(prefix, 0) == 0) lines.push_back(message.Message);
    }
    return lines;
  }

  // The order of these members matters. The initialiser of app uses the paths of content and data,
  // and log needs the logger of app. Destruction runs the other way round, so log goes before app
  // and app before the folders.
  TestSupport::TempDir content;
  TestSupport::TempDir data;
  Engine::Application app;
  TestSupport::LogCapture log;
};

TEST_F(Screen, WithoutTheSwitchItPassesStraightToPlay) {
  Save("Economy.slot", "current");
  const auto before = Tree(DataDir());
  Open(false);
  Step();
  EXPECT_EQ(ActiveScene(), "Next");
  EXPECT_EQ(Tree(DataDir()), before);
}

TEST_F(Screen, PlayWithTheCurrentSaveTouchesNoFile) {
  Save("Economy.slot", "current");
  Save("Economy.buffer", "buffer");
  Save("Economy.backup", "backup");
  Save("snap_old/Economy.slot", "old");
  const auto before = Tree(DataDir());
  // The write time is kept as well because Tree compares contents only: a save rewritten with the
  // same bytes would leave the tree equal.
  const auto written = fs::last_write_time(DataDir() / "Economy.slot");
  Balancer& screen = Open();
  EXPECT_TRUE(log.Warnings().empty()) << testing::PrintToString(log.Warnings());
  EXPECT_TRUE(log.Errors().empty()) << testing::PrintToString(log.Errors());
  // The row with the empty id stands for the current save and comes first. While it is selected,
  // PLAY is shown and SELECT is hidden.
  EXPECT_EQ(RowIds(screen), (std::vector<std::string>{"", "snap_old"}));
  EXPECT_TRUE(Find("Balancer/Play Button")->ActiveSelf());
  EXPECT_FALSE(Find("Balancer/Select Button")->ActiveSelf());

  ButtonAt("Balancer/Play Button").Press();
  Step();
  EXPECT_EQ(ActiveScene(), "Next");
  EXPECT_FALSE(app.IsQuitRequested());
  EXPECT_EQ(Tree(DataDir()), before);
  EXPECT_EQ(fs::last_write_time(DataDir() / "Economy.slot"), written);
}

TEST_F(Screen, PlayWithASnapshotRestoresOnlyItsSaveFilesAndQuits) {
  // The snapshot holds Economy and Tycoon, while the current save holds Economy and Merge. After
  // the restore Economy has the old text, Tycoon is new and Merge is gone, because the save
  // becomes what the snapshot holds and is not mixed with it. The .buffer and .backup files of the
  // replaced save go too, while preferences and log stay.
  Save("Economy.slot", "current economy");
  Save("Economy.buffer", "economy buffer");
  Save("Economy.backup", "economy backup");
  Save("Merge.slot", "current merge");
  Save("Merge.backup", "merge backup");
  Save("PlayerPrefs.json", "{}");
  Save("mergecamp.log", "log");
  Save("snap_old/Economy.slot", "old economy");
  Save("snap_old/Tycoon.slot", "old tycoon");
  // Neither this buffer nor the notes nor the nested Battle.slot may be restored: only .slot files
  // directly in the snapshot folder count.
  Save("snap_old/Tycoon.buffer", "old tycoon buffer");
  Save("snap_old/notes.txt", "notes");
  Save("snap_old/deep/Battle.slot", "not directly in the snapshot");
  Balancer& screen = Open();

  ASSERT_EQ(RowIds(screen), (std::vector<std::string>{"", "snap_old"}));
  // A click on a row only selects it. No file changes until SELECT is pressed, which is why the
  // buttons and colours are checked in between.
  screen.Rows()[1]->OnClick();
  EXPECT_EQ(screen.SelectedSnapshot(), "snap_old");
  EXPECT_FALSE(Find("Balancer/Play Button")->ActiveSelf());
  EXPECT_TRUE(Find("Balancer/Select Button")->ActiveSelf());
  EXPECT_EQ(screen.Rows()[1]->Background()->GetColor(), screen.Rows()[1]->ActiveColor());
  EXPECT_EQ(screen.Rows()[0]->Background()->GetColor(), screen.Rows()[0]->NormalColor());

  // Taken before the press to show that restoring copies the files out and leaves the snapshot
  // whole for another use.
  const auto snapshot = Tree(DataDir() / "snap_old");
  ButtonAt("Balancer/Select Button").Press();
  EXPECT_TRUE(app.IsQuitRequested());
  auto after = Tree(DataDir());
  // Drops the snapshot's entries so that the data folder's own files are left to compare. erase
  // returns the next iterator, so the loop advances with ++ only when nothing was erased.
  for (auto it = after.begin(); it != after.end();) it = it->first.starts_with("snap_old") ? after.erase(it) : ++it;
  EXPECT_EQ(after, (std::map<std::string, std::string>{{"Economy.slot", "old economy"},
                                                       {"Tycoon.slot", "old tycoon"},
                                                       {"PlayerPrefs.json", "{}"},
                                                       {"mergecamp.log", "log"}}));
  EXPECT_EQ(Tree(DataDir() / "snap_old"), snapshot);
  // The order is left open because a folder listing promises none. The matcher still demands
  // exactly these two lines, so a copied buffer or nested file would fail it.
  EXPECT_THAT(Logged("Restore "),
              testing::UnorderedElementsAre(
                  "Restore " + (DataDir() / "snap_old" / "Economy.slot").string() + " -> " +
                      (DataDir() / "Economy.slot").string(),
                  "Restore " + (DataDir() / "snap_old" / "Tycoon.slot").string() + " -> " +
                      (DataDir() / "Tycoon.slot").string()));
}

// The real files, except that reading one named file fails as a damaged disk would.
class FailingRead final : public Engine::FileSystem {
 public:
  explicit FailingRead(fs::path broken) : brokenFile(std::move(broken)) {}
  std::error_code List(const fs::path& folder, std::vector<std::string>& names) override {
    return real.List(folder, names);
  }
  std::error_code Read(const fs::path& file, std::string& bytes) override {
    // Paths are compared as written, without resolving links or "..", so brokenFile must be
    // spelled the way the screen builds it. List and Exists still report the file, which makes the
    // failure appear at the read and not earlier.
    if (file == brokenFile) return {EIO, std::generic_category()};
    return real.Read(file, bytes);
  }
  std::error_code Write(const fs::path& file, std::string_view bytes, bool sync) override {
    return real.Write(file, bytes, sync);
  }
  std::error_code Rename(const fs::path& from, const fs::path& to) override { return real.Rename(from, to); }
  std::error_code ReplaceWithBackup(const fs::path& source, const fs::path& target, const fs::path& backup) override {
    return real.ReplaceWithBackup(source, target, backup);
  }
  std::error_code Delete(const fs::path& file) override { return real.Delete(file); }
  std::error_code CreateDirectories(const fs::path& folder) override { return real.CreateDirectories(folder); }
  std::error_code SyncDirectory(const fs::path& folder) override { return real.SyncDirectory(folder); }
  std::error_code LastWriteTime(const fs::path& file, Clock::time_point& time) override {
    return real.LastWriteTime(file, time);
  }
  std::error_code Exists(const fs::path& file, bool& exists) override { return real.Exists(file, exists); }
  std::error_code ListFolders(const fs::path& folder, std::vector<std::string>& names) override {
    return real.ListFolders(folder, names);
  }
  std::error_code DeleteFolder(const fs::path& folder) override { return real.DeleteFolder(folder); }

 private:
  // Does the work of each call that is not made to fail, so the other files are read and written
  // on the real disk.
  Engine::PosixFileSystem real;
  fs::path brokenFile;
};

// A snapshot that cannot be read whole is not restored, and the save it would replace stays.
TEST_F(Screen, AnUnreadableSnapshotLeavesTheSaveAlone) {
  Save("Economy.slot", "current");
  Save("Economy.buffer", "buffer");
  Save("snap_bad/Economy.slot", "old");
  // This is the file that will fail to read, while Economy.slot beside it stays readable. A
  // restore that copied file by file could already have replaced the current economy before it met
  // the failure; the unchanged tree shows that this does not happen.
  Save("snap_bad/Merge.slot", "old merge");
  Balancer& screen = Open();
  // Swapped in after Open, so the rows were listed beforehand and only the restore meets the
  // damaged file.
  screen.SetFileSystem(std::make_shared<FailingRead>(DataDir() / "snap_bad" / "Merge.slot"));
  const auto before = Tree(DataDir());
  screen.SelectSnapshot("snap_bad");
  ButtonAt("Balancer/Select Button").Press();
  EXPECT_FALSE(app.IsQuitRequested());
  EXPECT_EQ(Tree(DataDir()), before);
  // The expected text stops after the colon because the system's wording of the error differs
  // between platforms.
  EXPECT_THAT(LogText(), HasSubstr("Cannot read " + (DataDir() / "snap_bad" / "Merge.slot").string() + ": "));
}

TEST(SnapshotNames, TheProposedNameAtSevenPastThreeOnTheFirstOfMay) {
  // The h field is the hour on a 12-hour clock without a leading zero, while mm has two digits, so
  // 15:07 becomes 3-07. A snapshot proposed at 03:07 the same day would get the same name.
  const Engine::Text::CalendarTime at{2026, 5, 1, 15, 7, 0, 0};
  EXPECT_EQ(Engine::Text::Format("snap_{0:yyyy-MM-dd-h-mm}", at), "snap_2026-05-01-3-07");
  // The folder prefix is put before a proposed name that already starts with "snap_", hence the
  // doubled form. TitleFor removes each "snap_", even in the middle of a name, and shows a blank
  // id as the current save.
  EXPECT_EQ(BalancerSnapshot::TitleFor("snap_snap_2026-05-01-3-07"), "2026-05-01-3-07");
  EXPECT_EQ(BalancerSnapshot::TitleFor(""), "Current save");
  EXPECT_EQ(BalancerSnapshot::TitleFor("  "), "Current save");
  EXPECT_EQ(BalancerSnapshot::TitleFor("snap_before snap_after"), "before after");
}

// 15:07 on 1 May in local time, through the screen: the proposal, then the folder it makes.
TEST_F(Screen, MakingASnapshotAtSevenPastThreeOnTheFirstOfMay) {
  Save("Economy.slot", "economy");
  Save("Merge.slot", "merge");
  Save("Merge.buffer", "merge buffer");
  Save("PlayerPrefs.json", "{}");
  Balancer& screen = Open();
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, so 127 and 4 stand for May 2027.
  local.tm_year = 2027 - 1900;
  local.tm_mon = 4;
  local.tm_mday = 1;
  local.tm_hour = 15;
  local.tm_min = 7;
  // A negative value lets mktime work out whether summer time applies. With 0, a zone that has
  // summer time on 1 May would give a moment one hour off, and the proposed name would no longer
  // say 3-07.
  local.tm_isdst = -1;
  const auto moment = std::chrono::system_clock::from_time_t(std::mktime(&local));
  // A fixed clock makes the proposed name independent of when the test runs. The lambda holds the
  // moment by value, so it does not depend on the local variable.
  screen.SetClock([moment] { return moment; });

  ButtonAt("Balancer/Snapshot Button").Press();
  ASSERT_TRUE(screen.SnapshotDialog()->ActiveSelf());
  EXPECT_EQ(screen.SnapshotDialogInput()->GetText(), "snap_2027-05-01-3-07");
  EXPECT_EQ(Balancer::ProposedSnapshotName(moment), "snap_2027-05-01-3-07");

  ButtonAt("Balancer/Snapshot Dialog/Panel/Save Button").Press();
  EXPECT_FALSE(screen.SnapshotDialog()->ActiveSelf());
  const fs::path made = DataDir() / "snap_snap_2027-05-01-3-07";
  // Only the .slot files are copied. Merge.buffer and PlayerPrefs.json stay out of the snapshot,
  // which also explains the two "Copy " lines below.
  EXPECT_EQ(Tree(made), (std::map<std::string, std::string>{{"Economy.slot", "economy"}, {"Merge.slot", "merge"}}));
  ASSERT_EQ(RowIds(screen), (std::vector<std::string>{"", "snap_snap_2027-05-01-3-07"}));
  EXPECT_EQ(screen.Rows()[1]->Title()->GetText(), "2027-05-01-3-07");
  EXPECT_TRUE(screen.Rows()[1]->Trash()->ActiveSelf());
  EXPECT_EQ(screen.Rows()[0]->Title()->GetText(), "Current save");
  EXPECT_FALSE(screen.Rows()[0]->Trash()->ActiveSelf());
  EXPECT_EQ(Logged("Copy ").size(), 2u);
  EXPECT_THAT(Logged("Copy "), testing::Contains("Copy " + (DataDir() / "Economy.slot").string() + " -> " +
                                                  (made / "Economy.slot").string()));
}

// A typed name must not name a folder outside the data folder, nor an odd one inside it.
TEST_F(Screen, RefusesSnapshotNamesThatCouldLeaveTheDataFolder) {
  // The save is needed for the check at the end: a snapshot made in the wrong place would hold a
  // copy of this file, while an empty folder would not show in Tree.
  Save("Economy.slot", "economy");
  Balancer& screen = Open();
  // Covers the parent of the data folder too, so a folder made beside it by "../escape" would be
  // noticed.
  const auto outside = Tree(data.Path());
  struct Case {
    std::string Name;
    std::string Reason;
  };
  // The name with a zero byte is built with its length, because a plain literal would end at that
  // byte and arrive as "a", a valid name.
  const Case cases[] = {
      {"", "Snapshot name is empty"},
      {"   ", "Snapshot name is empty"},
      {"../escape", "may not hold / or \\"},
      {"a/b", "may not hold / or \\"},
      {"a\\b", "may not hold / or \\"},
      {"/tmp/x", "may not hold / or \\"},
      {"..", "may not hold \"..\""},
      {"x..y", "may not hold \"..\""},
      {std::string("a\0b", 3), "control characters"},
      {"line\nbreak", "control characters"},
  };
  ButtonAt("Balancer/Snapshot Button").Press();
  for (const Case& c : cases) {
    screen.SnapshotDialogInput()->SetText(c.Name);
    screen.MakeSnapshotFinally();
    // The newest message is the first line of the log. Looking only there keeps an older refusal
    // further down from satisfying a later case with another reason. When the log has a single
    // line, find gives npos and substr takes all of it.
    EXPECT_THAT(LogText().substr(0, LogText().find('\n')), HasSubstr(c.Reason)) << c.Name;
    EXPECT_TRUE(screen.SnapshotDialog()->ActiveSelf()) << "the dialog stays for a better name";
  }
  EXPECT_EQ(Tree(data.Path()), outside);
  EXPECT_EQ(RowIds(screen), (std::vector<std::string>{""}));
}

// Ids reach the disk only as snapshot folders directly in the data folder.
TEST_F(Screen, SelectAndRemoveOnlyReachSnapshotFoldersInTheDataFolder) {
  Save("Economy.slot", "economy");
  Save("keep/Economy.slot", "a folder that is no snapshot");
  Save("snap_a/Economy.slot", "a");
  Save("snap_b/Economy.slot", "b");
  data.Write("outside/Economy.slot", "outside");
  // The link has the right prefix and lies in the data folder, but leads outside. It must be
  // neither listed nor removed nor selected, and the folder behind it must keep its file.
  fs::create_directory_symlink(data.Path() / "outside", DataDir() / "snap_link");
  Balancer& screen = Open();
  EXPECT_THAT(RowIds(screen), testing::UnorderedElementsAre("", "snap_a", "snap_b"));
  const auto before = Tree(data.Path());

  // "snap_a/../keep" starts with the prefix yet ends at a folder that is no snapshot, so checking
  // the prefix alone would not be enough. "snap_missing" is well formed but does not exist. The
  // blank ids stand for the current save, which cannot be removed.
  for (const std::string id : {"", "  ", "..", "../outside", "keep", "snap_link", "snap_missing", "snap_a/../keep"}) {
    screen.RemoveSnapshot(id);
  }
  EXPECT_EQ(Tree(data.Path()), before);
  for (const std::string id : {"../outside", "snap_link", "snap_missing", ".", "/"}) {
    // A refused id leaves the selection empty, which means the current save.
    screen.SelectSnapshot(id);
    EXPECT_EQ(screen.SelectedSnapshot(), "") << id;
  }

  screen.SelectSnapshot("snap_a");
  ASSERT_EQ(screen.SelectedSnapshot(), "snap_a");
  // A copy, because OnTrashClick rebuilds the screen's own list while the loop is still running.
  const auto rows = screen.Rows();
  for (const auto& row : rows) {
    // Removing lists the rows anew, so the later ones of this copy are gone.
    if (row && row->Id() == "snap_a") row->OnTrashClick();
  }
  EXPECT_FALSE(fs::exists(DataDir() / "snap_a"));
  EXPECT_THAT(RowIds(screen), testing::UnorderedElementsAre("", "snap_b"));
  EXPECT_EQ(screen.SelectedSnapshot(), "") << "a removed snapshot is no longer the one to play";
  EXPECT_TRUE(Find("Balancer/Play Button")->ActiveSelf());
  EXPECT_EQ(Contents(data.Path() / "outside" / "Economy.slot"), "outside");
  screen.Rows()[0]->OnTrashClick();  // the current save's row has no trash to press
  EXPECT_TRUE(fs::exists(DataDir() / "Economy.slot"));
  Step();
  EXPECT_EQ(Find("Balancer/Snapshots")->ChildCount(), 2u) << "the old rows are gone after the frame";
}

// Answers from a script: each address gives a body (as a tab-separated table) or an error,
// done at the next poll, as a transfer finishing between two frames.
class ScriptedHttp final : public Engine::HttpClient {
 public:
  // An empty Error means success with Body as the sheet; any other Error makes the request fail.
  struct Answer {
    std::string Body;
    std::string Error;
  };
  // Read when a request is made, and the answer is copied into it. A changed entry therefore
  // affects later requests only.
  std::map<std::string, Answer> script;

  std::shared_ptr<Engine::HttpRequest> Get(const Engine::HttpGet& get) override {
    auto request = std::make_shared<Request>(get.Url);
    const auto found = script.find(get.Url);
    // An address missing from the script answers as not found, so a test gets a failing table by
    // leaving it out.
    request->answer = found != script.end() ? found->second : Answer{"", "HTTP/1.1 404 Not Found"};
    pending.push_back(request);
    return request;
  }
  // Completes the waiting requests and lets go of them; a request lives on through the pointer
  // that Get handed to its caller.
  void Poll() override {
    for (const auto& request : pending) request->done = true;
    pending.clear();
  }

 private:
  struct Request final : Engine::HttpRequest {
    explicit Request(std::string address) : HttpRequest(std::move(address)) {}
    bool IsDone() const override { return done; }
    // Tied to done, so a request that is going to fail does not reveal it before the poll.
    bool HasError() const override { return done && !answer.Error.empty(); }
    const std::string& Error() const override { return answer.Error; }
    long StatusCode() const override { return answer.Error.empty() ? 200 : 404; }
    const std::string& Text() const override { return answer.Body; }
    std::string Header(std::string_view) const override { return "text/tab-separated-values"; }
    Answer answer;
    bool done = false;
  };
  std::vector<std::shared_ptr<Request>> pending;
};

// A table that keeps how many rows its last sheet had.
class ScoresInfo final : public Quillfern::Helpers::Utils::RemoteData {
 public:
  std::size_t rows = 0;
  using RemoteData::OnData;
  // Without the using-declaration above, this override would hide the other OnData overloads of
  // the base class.
  void OnData(const Quillfern::Helpers::Utils::TableRows& sheet) override { rows = sheet.size(); }
  static constexpr auto Fields() { return RemoteData::Fields(); }
};

class ScreenWithTables : public Screen {
 protected:
  ScreenWithTables() : Screen(R"(["Tables/Good", "Tables/Bad"])") {
    app.Assets().Register<ScoresInfo>("ScoresInfo");
    content.Write("assets/Tables/Good.json", R"({"$type": "ScoresInfo", "dataUrl": "http://127.0.0.1/good.tsv"})");
    content.Write("assets/Tables/Bad.json", R"({"$type": "ScoresInfo", "dataUrl": "http://127.0.0.1/bad.tsv"})");
    auto client = std::make_unique<ScriptedHttp>();
    // The application takes ownership of the client below, so this plain pointer is kept to change
    // the script later. It is valid as long as the application keeps that client.
    http = client.get();
    // Only the good table has an answer. The bad one fails as not found until a test scripts its
    // address.
    http->script["http://127.0.0.1/good.tsv"] = {"id\tscore\na\t1\n", ""};
    app.SetHttpClient(std::move(client));
  }
  // For use after Open, once the scene has loaded its tables; the result is dereferenced without a
  // check.
  ScoresInfo& Table(const std::string& path) { return *dynamic_cast<ScoresInfo*>(app.Assets().Loaded(path)); }
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::istringstream text(LogText());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  ScriptedHttp* http = nullptr;
};

// PLAY waits until every listed table has loaded since the last reload; each table's end of
// fetch is logged on the screen, newest first.
TEST_F(ScreenWithTables, PlayWaitsForEveryTableOfTheReload) {
  Open();
  Engine::UI::Button& play = ButtonAt("Balancer/Play Button");
  Step(3);
  // The text "id\tscore\na\t1\n" gives three rows: the header, the data row and an empty one after
  // the final line feed.
  EXPECT_EQ(Table("Tables/Good").rows, 3u) << "the fetched sheet was parsed";
  // A failed fetch is logged but not counted, so the caption stays at 1 of 2 and PLAY stays
  // disabled.
  EXPECT_EQ(PlayCaption(), "PLAY (balance loaded 1/2)");
  EXPECT_FALSE(play.Interactable());
  std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\d\d:\d\d (Balance Good is loaded|Unable to load balance Bad))")))
      << lines[0];
  EXPECT_THAT(lines, testing::UnorderedElementsAre("00:00 Balance Good is loaded", "00:00 Unable to load balance Bad"));

  // Another fetch of the same table in this cycle counts once.
  Table("Tables/Good").FetchData();
  Step(3);
  EXPECT_EQ(PlayCaption(), "PLAY (balance loaded 1/2)");

  // Both tables are ready already, so only their updates can tell that the reload worked.
  http->script["http://127.0.0.1/bad.tsv"] = {"id\tscore\n", ""};
  // The new answer had to be scripted before this press, since a request takes its answer when it
  // is made. The count falls to 0/2 at once, without a frame in between.
  ButtonAt("Balancer/Reload Button").Press();
  EXPECT_EQ(PlayCaption(), "PLAY (balance loaded 0/2)");
  Step(3);
  EXPECT_EQ(PlayCaption(), "PLAY");
  EXPECT_TRUE(play.Interactable());
  lines = LogLines();
  // Two lines from the first load, one from the extra fetch of Good and two from the reload make
  // five.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 2),
              testing::UnorderedElementsAre("00:00 Balance Good is loaded", "00:00 Balance Bad is loaded"));

  play.Press();
  Step();
  EXPECT_EQ(ActiveScene(), "Next");
}

// Without the screen nothing listens and nothing is fetched: the run goes straight on.
TEST_F(ScreenWithTables, WithoutTheScreenNoTableIsFetched) {
  Open(false);
  Step(3);
  EXPECT_EQ(ActiveScene(), "Next");
  // The table asset itself is loaded even without the screen; zero rows shows that no sheet
  // reached it.
  EXPECT_EQ(Table("Tables/Good").rows, 0u);
  EXPECT_TRUE(Logged("Good: Requesting").empty());
}

}  // namespace BalancerTests
