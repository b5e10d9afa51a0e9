// The whole game under SIGKILL: the bot plays headless on one data folder, the process is
// killed and started again on the same folder, over and over. After every kill each of the six
// slots must read from its target or its backup, the saved progress must never go back, and it
// must hold at least what the run had reached two save periods before its last progress line.
// The next start must resume from what was saved.
//
// Most kills are aimed into a save pass: SaveKiller stops the game at the entry of one step of
// writing a slot (the buffer's write or fsync, the journal's fsync, the rotation of the target
// into the backup, the buffer's rename into the target, the folder's fsync) and kills it there,
// and the folder must show that step half done. The rest fall at random moments, start-up and loading included. A
// control series with an unsafe save (each target rewritten in place, no backup) must fail the
// same checks, or they could not see what the buffer and the backup are for.
//
// The save files are plain JSON here (content copied with "security": "Never"), so the test
// reads what the loader would find: the target when it parses, else the backup.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <compare>
#include <cstdio>
#include <functional>
#include <map>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Support/ReadFile.h"
#include "Apps/SaveKiller.h"

extern char** environ;

namespace KillRestartTests {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int Kills = 200;
// Game seconds between save passes. Headless frames advance the save clock by 1/60 s each, so
// a period is game time there. Two periods make one progress line (a game minute), so "the
// line before the last one is saved" is exactly "at most two save periods lost".
constexpr int SavePeriod = 30;
// Every other seven runs save every frame instead, so that passes are many and differ.
constexpr int EveryFrame = 0;
const char* const SlotNames[] = {"Economy", "Merge", "Battle", "Tycoon", "Progress", "Tutorial"};

// Location, wave and attempts at it: a play-through only moves forward in this order (a won
// wave resets the attempts, a completed location the wave).
struct Stage {
  int Location = 0;
  int Wave = 0;
  int Attempts = 0;
  auto operator<=>(const Stage&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Stage& progress) {
  return out << "location " << progress.Location << " wave " << progress.Wave << " attempts " << progress.Attempts;
}

// The progress lines a run printed ("[03:00] location 1 wave 2 attempts 1 ..."), in order.
std::vector<Stage> ProgressLines(const std::string& stdoutText) {
  static const std::regex line(R"(^\[\d+:\d\d\] location (\d+) wave (\d+) attempts (\d+) )");
  std::vector<Stage> lines;
  std::istringstream in(stdoutText);
  std::string text;
  std::smatch match;
  while (std::getline(in, text)) {
    if (std::regex_search(text, match, line)) {
      lines.push_back({std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3])});
    }
  }
  return lines;
}

// What a start would load from the folder, and whether anything in it is unreadable.
struct Saved {
  bool AllReadable = true;
  int FromBackup = 0;
  int Buffers = 0;  // buffer files left: the kill fell between writing one and renaming it
  Stage Progress;
  long long BattleCount = 0;
  std::string Problem;
  std::set<std::string> Read;     // slots that load
  std::set<std::string> Missing;  // slots with no file at all: never saved yet (a kill that early)
};

Saved ReadSaved(const fs::path& data) {
  Saved saved;
  // A whole journal: the load finishes its renames first, so its buffers are what loads.
  std::set<std::string> journaled;
  const std::string journal = TestSupport::ReadWholeFile(data / "Slots.journal");
  if (journal.ends_with("\nend\n")) {
    std::istringstream lines(journal);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.size() > 7) journaled.insert(line.substr(7));
    }
  }
  for (const std::string name : SlotNames) {
    if (fs::exists(data / (name + ".buffer"))) ++saved.Buffers;
    std::optional<nlohmann::json> slot;
    std::vector<const char*> extensions = {".slot", ".backup"};
    if (journaled.count(name) != 0 && fs::exists(data / (name + ".buffer"))) extensions.insert(extensions.begin(), ".buffer");
    for (const char* extension : extensions) {
      const std::string text = TestSupport::ReadWholeFile(data / (name + extension));
      if (!text.empty() && nlohmann::json::accept(text)) {
        slot = nlohmann::json::parse(text);
        if (std::string_view(extension) == ".backup") ++saved.FromBackup;
        break;
      }
    }
    if (!slot && !fs::exists(data / (name + ".slot")) && !fs::exists(data / (name + ".backup"))) {
      saved.Missing.insert(name);
      continue;
    }
    if (!slot || !slot->is_object()) {
      saved.AllReadable = false;
      saved.Problem += " " + name + " reads from neither file;";
      continue;
    }
    saved.Read.insert(name);
    if (name == "Progress") {
      saved.Progress = {slot->value("CurrentLocation", 0), slot->value("CurrentWave", 0),
                        slot->value("WaveAttemptsCount", 0)};
      saved.BattleCount = slot->value("BattleCount", 0LL);
    }
  }
  // The preferences are replaced whole by a rename, so they too must read after any kill.
  if (fs::exists(data / "PlayerPrefs.json") && !nlohmann::json::accept(TestSupport::ReadWholeFile(data / "PlayerPrefs.json"))) {
    saved.AllReadable = false;
    saved.Problem += " PlayerPrefs.json does not parse;";
  }
  return saved;
}

// Whether the folder shows the step a kill was aimed at half done: what was killed in is the
// file the stopped call worked on.
bool ShowsTheStep(SavePoint point, const SaveKill& kill, const fs::path& data) {
  std::error_code error;
  const auto parses = [](const fs::path& file) {
    const std::string text = TestSupport::ReadWholeFile(file);
    return !text.empty() && nlohmann::json::accept(text);
  };
  switch (point) {
    case SavePoint::Anywhere: return false;
    case SavePoint::BufferOpened:
    case SavePoint::TargetWritten: return fs::exists(kill.File) && fs::file_size(kill.File, error) == 0;
    case SavePoint::BufferWritten: return parses(kill.File);
    case SavePoint::JournalWritten: return TestSupport::ReadWholeFile(kill.File).ends_with("\nend\n");
    case SavePoint::BufferClosed: {
      fs::path buffer = kill.File;
      buffer.replace_extension(".buffer");
      return parses(buffer) && fs::exists(kill.File);
    }
    case SavePoint::TargetMoved: return parses(kill.File) && !fs::exists(kill.To);
    case SavePoint::FolderSynced: {
      // Every buffer of the pass is renamed: any buffer left is older than the newest target
      // (one an earlier kill left beside a slot that has not changed since).
      fs::file_time_type newestTarget = fs::file_time_type::min();
      fs::file_time_type newestBuffer = fs::file_time_type::min();
      for (const auto& entry : fs::directory_iterator(data, error)) {
        const fs::file_time_type written = entry.last_write_time(error);
        if (entry.path().extension() == ".slot") newestTarget = std::max(newestTarget, written);
        if (entry.path().extension() == ".buffer") newestBuffer = std::max(newestBuffer, written);
      }
      return !error && newestBuffer < newestTarget;
    }
  }
  return false;
}

constexpr std::array<SavePoint, 6> SaveSteps = {SavePoint::BufferOpened, SavePoint::BufferWritten,
                                                SavePoint::JournalWritten, SavePoint::BufferClosed,
                                                SavePoint::TargetMoved, SavePoint::FolderSynced};

// What a series of kills saw.
struct Series {
  int Kills = 0;
  int Unreadable = 0;  // kills after which some slot read from neither file
  int FromBackup = 0;
  int LeftBuffers = 0;
  int LostLastMinute = 0;
  int LongestLossMinutes = 0;
  int Resets = 0;
  long long GameMinutes = 0;
  std::map<SavePoint, int> Aimed;
  std::map<SavePoint, int> Landed;  // the kill stopped at the step and the folder shows it
  std::vector<std::string> Problems;
  Saved Last;
};

class KillRestart : public testing::Test {
 protected:
  void SetUp() override {
    scratch = fs::temp_directory_path() / ("mergecamp-kill-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch / "data");
    content = scratch / "content";
    fs::copy(fs::path(MERGECAMP_SOURCE_DIR) / "data", content, fs::copy_options::recursive);
    nlohmann::json settings =
        nlohmann::json::parse(TestSupport::ReadWholeFile(content / "settings" / "Storage.json"), nullptr, true, true);
    settings["security"] = "Never";
    std::ofstream(content / "settings" / "Storage.json", std::ios::trunc) << settings.dump();
  }
  void TearDown() override { fs::remove_all(scratch); }

  std::vector<std::string> Arguments(const std::vector<std::string>& extra) const {
    std::vector<std::string> arguments = {MERGECAMP_EXE, "--headless", "--autoplay", "--data-dir",
                                          (scratch / "data").string(), "--content", content.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
  }

  // This process's environment with the save period set and, for the control, the unsafe save.
  static std::vector<std::string> Environment(int savePeriod, bool unsafeSave) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string_view text(*variable);
      if (!text.starts_with("MERGECAMP_SAVE_PERIOD=") && !text.starts_with("LD_PRELOAD=")) {
        environment.emplace_back(text);
      }
    }
    environment.push_back("MERGECAMP_SAVE_PERIOD=" + std::to_string(savePeriod));
    if (unsafeSave) environment.push_back(std::string("LD_PRELOAD=") + MERGECAMP_INPLACE_SAVE);
    return environment;
  }

  // Starts the game on the test's folder with stdout and stderr into files of the scratch.
  pid_t Start(const std::vector<std::string>& extra, int savePeriod) {
    std::vector<std::string> arguments = Arguments(extra);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = Environment(savePeriod, false);
    std::vector<char*> envp;
    for (auto& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (scratch / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (scratch / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, MERGECAMP_EXE, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
  }

  // Kills the game `kills` times, each run at the step pointOf gives it (after a seeded 40 to
  // 600 ms), and checks the folder after each. Stops early after maxProblems problems. With a
  // resetAtLocation (0: never) the folder is emptied before the next run once the saves stand
  // there, or when an aimed kill found no save to land in.
  Series Run(int kills, const std::function<SavePoint(int)>& pointOf, bool unsafeSave, int maxProblems,
             int resetAtLocation) {
    std::mt19937_64 random(20261225);
    Series series;
    for (const SavePoint point : SaveSteps) series.Aimed[point] = series.Landed[point] = 0;
    series.Aimed[SavePoint::TargetWritten] = series.Landed[SavePoint::TargetWritten] = 0;
    Saved before = ReadSaved(scratch / "data");
    std::set<std::string> everSaved;
    // The last aimed kill found no save to land in: the bot stood still and changed nothing.
    bool stoodStill = false;
    for (int kill = 0; kill < kills && static_cast<int>(series.Problems.size()) < maxProblems; ++kill) {
      // A deliberate reset, the one way progress may go back: a new player in the same folder.
      if (resetAtLocation > 0 && (stoodStill || before.Progress.Location >= resetAtLocation)) {
        fs::remove_all(scratch / "data");
        fs::create_directories(scratch / "data");
        before = ReadSaved(scratch / "data");
        everSaved.clear();
        ++series.Resets;
      }
      stoodStill = false;
      const SavePoint point = pointOf(kill);
      const auto arm = std::chrono::milliseconds(40 + random() % 560);
      const SaveKill killed = SaveKiller::Run(
          Arguments({"--seconds", "36000", "--seed", std::to_string(kill + 1)}),
          Environment((kill / 7) % 2 == 0 ? SavePeriod : EveryFrame, unsafeSave), scratch / "stdout.txt",
          scratch / "stderr.txt", scratch / "data", point, arm, arm + std::chrono::milliseconds(1500));
      ++series.Kills;
      const int status = killed.Status;
      if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
        series.Problems.push_back("kill " + std::to_string(kill) + ": the run ended by itself, status " +
                                  std::to_string(status) + "\n" + TestSupport::ReadWholeFile(scratch / "stderr.txt"));
        break;
      }
      if (point != SavePoint::Anywhere) {
        ++series.Aimed[point];
        if (killed.Landed && ShowsTheStep(point, killed, scratch / "data")) ++series.Landed[point];
        stoodStill = !killed.Landed;
      }

      const std::vector<Stage> lines = ProgressLines(TestSupport::ReadWholeFile(scratch / "stdout.txt"));
      series.GameMinutes += static_cast<long long>(lines.size());
      const Saved after = ReadSaved(scratch / "data");
      series.FromBackup += after.FromBackup;
      series.LeftBuffers += after.Buffers > 0 ? 1 : 0;
      if (!after.AllReadable) ++series.Unreadable;
      const auto fail = [&](const std::string& what) {
        std::ostringstream text;
        text << "kill " << kill << " (" << ToString(point) << " " << killed.File.filename().string() << "): " << what
             << " (loaded before " << before.Progress << ", saved now " << after.Progress << ", " << lines.size()
             << " progress lines)";
        series.Problems.push_back(text.str());
      };
      if (!after.AllReadable) fail("a slot is lost:" + after.Problem);
      // The bot plays the first location without pause: a run there with nothing to save
      // resumed in a state it cannot leave (once, slots of two passes side by side).
      if (stoodStill && resetAtLocation > 0 && after.Progress.Location < resetAtLocation) {
        fail("the game stood still on the first location with nothing to save");
      }
      // A slot may have no file yet when the kill came before the first save pass, never after.
      for (const std::string& name : after.Missing) {
        if (everSaved.count(name) != 0) fail("the saved slot " + name + " has no file any more");
      }
      everSaved.insert(after.Read.begin(), after.Read.end());
      // The run started from what the last one saved; it cannot have saved less.
      if (after.Progress < before.Progress || after.BattleCount < before.BattleCount) fail("the saved progress went back");
      if (!lines.empty() && lines.front() < before.Progress) fail("the run did not resume from the saved progress");
      // A line is printed once a game minute: the one before the last is two save periods (of
      // 30 s; many more of a frame) older than the moment the last one was printed, so a
      // finished pass holds it.
      if (lines.size() >= 2 && after.Progress < lines[lines.size() - 2]) fail("more than two save periods were lost");
      if (!lines.empty() && after.Progress < lines.back()) ++series.LostLastMinute;
      int behind = 0;
      while (behind < static_cast<int>(lines.size()) && after.Progress < lines[lines.size() - 1 - behind]) ++behind;
      series.LongestLossMinutes = std::max(series.LongestLossMinutes, behind);
      before = after;
    }
    series.Last = before;
    return series;
  }

  fs::path scratch;
  fs::path content;
};

// The series is about the save files, which the release suite's run proves; the sanitizer
// build's executable starts so slowly that most kills would land before its first save.
bool Sanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
  return __has_feature(address_sanitizer);
#else
  return false;
#endif
}

TEST_F(KillRestart, EveryRestartResumesFromTheSavedProgress) {
  if (Sanitized()) GTEST_SKIP() << "the kill series runs in the release suite";
  if (!SaveKiller::Supported()) GTEST_SKIP() << "the aimed kills need x86-64 Linux";
  const auto began = Clock::now();
  // One kill in seven at a random moment, the others at each step of a save in turn.
  // The bot stalls on the second location (no coins, nothing to build or fight), and a game
  // that changes nothing saves nothing to kill into: each time the saves get there, or a run
  // stood still some other way, a new player starts in the folder.
  const Series series = Run(
      Kills, [](int kill) { return kill % 7 == 0 ? SavePoint::Anywhere : SaveSteps[kill % 7 - 1]; }, false, 5, 2);
  for (const std::string& problem : series.Problems) ADD_FAILURE() << problem;
  ASSERT_EQ(series.Kills, Kills);
  int landed = 0;
  for (const SavePoint point : SaveSteps) {
    landed += series.Landed.at(point);
    // Of about 33 kills aimed at each step, those that miss are the runs that reached the
    // second location before their arming time and had nothing more to save.
    EXPECT_GE(series.Landed.at(point), 20) << ToString(point) << " of " << series.Aimed.at(point);
  }

  // A last run that ends by itself: it must load everything, resume and end cleanly.
  const pid_t last = Start({"--seconds", "120", "--seed", "7"}, SavePeriod);
  ASSERT_GT(last, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(last, &status, 0), last);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << TestSupport::ReadWholeFile(scratch / "stderr.txt");
  const std::vector<Stage> lines = ProgressLines(TestSupport::ReadWholeFile(scratch / "stdout.txt"));
  ASSERT_FALSE(lines.empty());
  EXPECT_GE(lines.front(), series.Last.Progress);
  EXPECT_GE(lines.back().Location, 1);
  const std::string log = TestSupport::ReadWholeFile(scratch / "data" / "mergecamp.log");
  EXPECT_EQ(log.find("[Exception]"), std::string::npos) << log;
  for (const std::string name : SlotNames) {
    const bool loaded = log.find("/" + name + ".slot\n") != std::string::npos ||
                        log.find("/" + name + ".backup\n") != std::string::npos;
    EXPECT_TRUE(loaded) << name << " was not loaded:\n" << log;
  }
  const Saved final = ReadSaved(scratch / "data");
  EXPECT_TRUE(final.AllReadable) << final.Problem;
  EXPECT_TRUE(final.Missing.empty()) << "a run that ends by itself has saved every slot";
  EXPECT_GE(final.Progress, lines.back());

  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  std::cout << "kill and restart: " << series.Kills << " kills, " << landed << " inside a save (";
  for (const SavePoint point : SaveSteps) {
    std::cout << ToString(point) << " " << series.Landed.at(point) << "/" << series.Aimed.at(point)
              << (point == SaveSteps.back() ? "" : ", ");
  }
  std::cout << "), " << series.GameMinutes << " game minutes printed, " << series.LeftBuffers
            << " kills left a buffer file, " << series.FromBackup << " slots read from a backup, "
            << series.LostLastMinute << " restarts below the last printed minute, longest loss "
            << series.LongestLossMinutes << " printed minute(s), " << series.Resets << " resets, ended at "
            << final.Progress << ", " << seconds
            << " s\n";
}

// The control: the same checks on a game whose save rewrites each target in place must find
// lost slots, or a series that passes would prove nothing about the buffer and the backup.
TEST_F(KillRestart, AnUnsafeSaveFailsTheChecks) {
  if (Sanitized()) GTEST_SKIP() << "the kill series runs in the release suite";
  if (!SaveKiller::Supported()) GTEST_SKIP() << "the aimed kills need x86-64 Linux";
  // Six runs are enough: each kill inside a target's write leaves it empty with no backup to
  // read. (A game that lost its economy this way may stall with nothing left to save, so more
  // runs would mostly wait for their deadline.)
  constexpr int ControlKills = 6;
  const Series series = Run(ControlKills, [](int) { return SavePoint::TargetWritten; }, true, ControlKills * 10, 0);
  ASSERT_EQ(series.Kills, ControlKills) << (series.Problems.empty() ? "" : series.Problems.back());
  const int landed = series.Landed.at(SavePoint::TargetWritten);
  EXPECT_GE(landed, ControlKills / 2);
  EXPECT_GE(series.Unreadable, landed);
  EXPECT_FALSE(series.Problems.empty());
  std::cout << "unsafe control: " << series.Kills << " kills, " << landed << " inside a target's write, "
            << series.Unreadable
            << " left a slot unreadable, " << series.Problems.size() << " problems found\n";
}

}  // namespace KillRestartTests
