#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Run {
  int ExitCode = -1;
  std::string Stdout;
  std::string Stderr;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the game executable through the shell with stdout and stderr captured apart.
Run RunGame(const std::string& arguments, const fs::path& scratch) {
  const fs::path out = scratch / "stdout.txt";
  const fs::path err = scratch / "stderr.txt";
  const std::string command = std::string("'") + MERGECAMP_EXE + "' " + arguments + " >'" + out.string() + "' 2>'" +
                              err.string() + "' </dev/null";
  const int status = std::system(command.c_str());
  Run run;
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Stdout = ReadFile(out);
  run.Stderr = ReadFile(err);
  return run;
}

class Executable : public testing::Test {
 protected:
  void SetUp() override {
    scratch = fs::temp_directory_path() / ("mergecamp-exe-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(scratch);
    fs::create_directories(scratch / "content" / "scenes");
    std::ofstream(scratch / "content" / "scenes" / "Empty.json") << R"({"objects": []})";
    common = "--headless --data-dir '" + (scratch / "data").string() + "' --content '" +
             (scratch / "content").string() + "' ";
  }
  void TearDown() override { fs::remove_all(scratch); }

  fs::path scratch;
  std::string common;
};

TEST_F(Executable, VersionAndHelpExitZero) {
  auto run = RunGame("--version", scratch);
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Stdout.rfind("mergecamp ", 0), 0u) << run.Stdout;
  run = RunGame("--help", scratch);
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_NE(run.Stdout.find("--seconds"), std::string::npos);
}

TEST_F(Executable, BadValuesExitTwoWithOneLine) {
  for (const std::string arguments : {"--frames ten", "--seconds -1", "--log-level loud", "--bogus"}) {
    const auto run = RunGame(common + arguments, scratch);
    EXPECT_EQ(run.ExitCode, 2) << arguments;
    EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), 1) << arguments << ": " << run.Stderr;
    EXPECT_TRUE(run.Stdout.empty()) << arguments;
  }
}

TEST_F(Executable, HeadlessRunStopsAtTheFrameOrTimeLimit) {
  auto run = RunGame(common + "--scene Empty --frames 10", scratch);
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_NE(run.Stdout.find("stopped after 10 frames, 0.17 s"), std::string::npos) << run.Stdout;

  // Fixed 1/60 s frames: two seconds of game time are 120 frames.
  run = RunGame(common + "--scene Empty --seconds 2", scratch);
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_NE(run.Stdout.find("stopped after 120 frames, 2.00 s"), std::string::npos) << run.Stdout;

  EXPECT_TRUE(fs::exists(scratch / "data" / "mergecamp.log"));
  EXPECT_TRUE(fs::exists(scratch / "data" / "mergecamp.previous.log"));
}

TEST_F(Executable, LogLevelSelectsWhatStderrShows) {
  auto run = RunGame(common + "--scene Empty --frames 1 --seed 7 --log-level Log", scratch);
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_NE(run.Stderr.find("seed 7"), std::string::npos) << run.Stderr;
  run = RunGame(common + "--scene Empty --frames 1 --seed 7", scratch);
  EXPECT_EQ(run.Stderr.find("seed 7"), std::string::npos) << run.Stderr;
  // The log file keeps everything whatever the level.
  EXPECT_NE(ReadFile(scratch / "data" / "mergecamp.log").find("seed 7"), std::string::npos);
}

TEST_F(Executable, MalformedSceneStopsWithTheFileNamed) {
  std::ofstream(scratch / "content" / "scenes" / "Broken.json") << R"({"objects": [ {"name": )";
  const auto run = RunGame(common + "--scene Broken --frames 5", scratch);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Stderr.find("Broken.json"), std::string::npos) << run.Stderr;
}

TEST_F(Executable, TheShippedFirstSceneRuns) {
  const auto run = RunGame("--headless --frames 3 --data-dir '" + (scratch / "data").string() + "'", scratch);
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_NE(run.Stdout.find("stopped after 3 frames"), std::string::npos) << run.Stdout;
}

}  // namespace
