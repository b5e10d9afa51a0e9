// The whole game under SIGKILL: the bot plays headless on one data folder, the process is
// killed at seeded random moments and started again on the same folder, over and over. After
// every kill each of the six slots must read from its target or its backup, the saved progress
// must never go back, and it must hold at least what the run had reached two save periods
// before its last progress line. The next start must resume from what was saved. Half the
// runs save every frame, so that kills also fall inside save passes.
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
#include <chrono>
#include <compare>
#include <cstdio>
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

extern char** environ;

namespace KillRestartTests {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int Kills = 200;
// Game seconds between save passes. Headless frames advance the save clock by 1/60 s each, so
// a period is game time there. Two periods make one progress line (a game minute), so "the
// line before the last one is saved" is exactly "at most two save periods lost".
constexpr int SavePeriod = 30;
// Every other run saves every frame instead, so that kills often land inside a save pass.
constexpr int EveryFrame = 0;
const char* const SlotNames[] = {"Economy", "Merge", "Battle", "Tycoon", "Progress", "Tutorial"};

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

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
  for (const std::string name : SlotNames) {
    if (fs::exists(data / (name + ".buffer"))) ++saved.Buffers;
    std::optional<nlohmann::json> slot;
    for (const char* extension : {".slot", ".backup"}) {
      const std::string text = Slurp(data / (name + extension));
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
  if (fs::exists(data / "PlayerPrefs.json") && !nlohmann::json::accept(Slurp(data / "PlayerPrefs.json"))) {
    saved.AllReadable = false;
    saved.Problem += " PlayerPrefs.json does not parse;";
  }
  return saved;
}

class KillRestart : public testing::Test {
 protected:
  void SetUp() override {
    scratch = fs::temp_directory_path() / ("mergecamp-kill-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch / "data");
    content = scratch / "content";
    fs::copy(fs::path(MERGECAMP_SOURCE_DIR) / "data", content, fs::copy_options::recursive);
    nlohmann::json settings =
        nlohmann::json::parse(Slurp(content / "settings" / "Storage.json"), nullptr, true, true);
    settings["security"] = "Never";
    std::ofstream(content / "settings" / "Storage.json", std::ios::trunc) << settings.dump();
  }
  void TearDown() override { fs::remove_all(scratch); }

  // Starts the game on the test's folder with stdout and stderr into files of the scratch.
  pid_t Start(const std::vector<std::string>& extra, int savePeriod) {
    std::vector<std::string> arguments = {MERGECAMP_EXE, "--headless", "--autoplay", "--data-dir",
                                          (scratch / "data").string(), "--content", content.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      if (!std::string_view(*variable).starts_with("MERGECAMP_SAVE_PERIOD=")) environment.emplace_back(*variable);
    }
    environment.push_back("MERGECAMP_SAVE_PERIOD=" + std::to_string(savePeriod));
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

  fs::path scratch;
  fs::path content;
};

TEST_F(KillRestart, EveryRestartResumesFromTheSavedProgress) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr bool sanitized = true;
#elif defined(__has_feature)
  constexpr bool sanitized = __has_feature(address_sanitizer);
#else
  constexpr bool sanitized = false;
#endif
  // The series is about the save files, which the release suite's run proves; the sanitizer
  // build's executable starts so slowly that most kills would land before its first save.
  if (sanitized) GTEST_SKIP() << "the kill series runs in the release suite";
  std::mt19937_64 random(20261225);
  const auto began = Clock::now();
  Saved before = ReadSaved(scratch / "data");
  int fromBackup = 0;
  int leftBuffers = 0;
  int lostLastMinute = 0;
  int longestLossMinutes = 0;
  int failures = 0;
  long long gameMinutes = 0;
  std::set<std::string> everSaved;
  for (int kill = 0; kill < Kills && failures < 5; ++kill) {
    const pid_t child = Start({"--seconds", "36000", "--seed", std::to_string(kill + 1)},
                              kill % 2 == 0 ? SavePeriod : EveryFrame);
    ASSERT_GT(child, 0);
    // From inside start-up to a few game minutes in (the run makes about a game minute per
    // 0.1 s of wall time here).
    std::this_thread::sleep_for(std::chrono::milliseconds(40 + random() % 560));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "kill " << kill << ": the run ended by itself, status " << status << "\n" << Slurp(scratch / "stderr.txt");

    const std::vector<Stage> lines = ProgressLines(Slurp(scratch / "stdout.txt"));
    gameMinutes += static_cast<long long>(lines.size());
    const Saved after = ReadSaved(scratch / "data");
    fromBackup += after.FromBackup;
    leftBuffers += after.Buffers > 0 ? 1 : 0;
    const auto fail = [&](const std::string& what) {
      ++failures;
      ADD_FAILURE() << "kill " << kill << ": " << what << " (loaded before " << before.Progress << ", saved now "
                    << after.Progress << ", " << lines.size() << " progress lines)";
    };
    if (!after.AllReadable) fail("a slot is lost:" + after.Problem);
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
    if (!lines.empty() && after.Progress < lines.back()) ++lostLastMinute;
    int behind = 0;
    while (behind < static_cast<int>(lines.size()) && after.Progress < lines[lines.size() - 1 - behind]) ++behind;
    longestLossMinutes = std::max(longestLossMinutes, behind);
    before = after;
  }

  // A last run that ends by itself: it must load everything, resume and end cleanly.
  const pid_t last = Start({"--seconds", "120", "--seed", "7"}, SavePeriod);
  ASSERT_GT(last, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(last, &status, 0), last);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << Slurp(scratch / "stderr.txt");
  const std::vector<Stage> lines = ProgressLines(Slurp(scratch / "stdout.txt"));
  ASSERT_FALSE(lines.empty());
  EXPECT_GE(lines.front(), before.Progress);
  EXPECT_GE(lines.back().Location, 1);
  const std::string log = Slurp(scratch / "data" / "mergecamp.log");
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
  std::cout << "kill and restart: " << Kills << " kills, " << gameMinutes << " game minutes printed, "
            << leftBuffers << " kills left a buffer file, "
            << fromBackup << " slots read from a backup, " << lostLastMinute
            << " restarts below the last printed minute, longest loss " << longestLossMinutes
            << " printed minute(s), ended at " << final.Progress << ", " << seconds << " s\n";
  EXPECT_EQ(failures, 0);
}

}  // namespace KillRestartTests
