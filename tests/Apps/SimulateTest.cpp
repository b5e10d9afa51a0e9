/*
 * Checks the simulator at two levels: whole runs through the shell, judged by exit code, captured
 * text and the report files left on disk, and direct calls into the report code with hand-made
 * results. The command-line tests share one helper that runs the program in a temporary directory,
 * and compare reports as whole strings, so a single differing byte fails them. The direct tests
 * start no process and pin down how seeds are split among shards and how the summary figures are
 * worked out.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Support/ReadFile.h"
#include "SimulationReport.h"
#include "Support/SceneFixture.h"

// The simulator through the game executable: what a designer or a batch job runs.
namespace SimulateTests {

namespace fs = std::filesystem;

// ExitCode stays -1 when the shell did not exit normally, so it can't be mistaken for an exit code
// of the program.
struct Ran {
  int ExitCode = -1;
  std::string Stdout;
  std::string Stderr;
};

// The arguments go into the shell line as they are, so callers put their own quotes around paths.
// Each call truncates stdout.txt and stderr.txt in scratch, which is why the text is read back
// before returning: the next call with the same directory overwrites it.
Ran Mergecamp(const std::string& arguments, const fs::path& scratch) {
  const fs::path out = scratch / "stdout.txt";
  const fs::path err = scratch / "stderr.txt";
  const std::string command = std::string("'") + MERGECAMP_EXE + "' " + arguments + " >'" + out.string() + "' 2>'" +
                              err.string() + "' </dev/null";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TestSupport::ReadWholeFile(out), TestSupport::ReadWholeFile(err)};
}

// Short sweeps: three seeds of two game minutes each, enough to see the camp's first steps.
const std::string Sweep = "--runs 3 --seed 40 --seconds 120 --jobs 3";

TEST(Simulate, TheSameSeedsGiveTheSameReportAndShardsJoinIntoIt) {
  TestSupport::TempDir dir;
  const fs::path root = dir.Path();
  ASSERT_EQ(Mergecamp("simulate " + Sweep + " --report '" + (root / "a").string() + "'", root).ExitCode, 0);
  ASSERT_EQ(Mergecamp("simulate " + Sweep + " --report '" + (root / "b").string() + "'", root).ExitCode, 0);
  // Two empty reads would compare equal, so the first report must have content before the
  // comparison means anything.
  const std::string whole = TestSupport::ReadWholeFile(root / "a.json");
  ASSERT_FALSE(whole.empty());
  EXPECT_EQ(whole, TestSupport::ReadWholeFile(root / "b.json"));

  // The first character of the shard names its report: "1/2" writes part1 and "2/2" writes part2.
  for (const char* shard : {"1/2", "2/2"}) {
    const std::string name = std::string("part") + shard[0];
    const Ran ran = Mergecamp("simulate " + Sweep + " --shard " + shard + " --report '" + (root / name).string() + "'", root);
    ASSERT_EQ(ran.ExitCode, 0) << ran.Stderr;
    // Not a terminal: plain progress lines.
    EXPECT_NE(ran.Stderr.find("simulate: "), std::string::npos);
  }
  // If a shard ignored its share and ran the full sweep, the merge check below could prove
  // nothing.
  EXPECT_NE(TestSupport::ReadWholeFile(root / "part1.json"), whole);
  const Ran merged = Mergecamp("simulate-merge '" + (root / "part1.json").string() + "' '" + (root / "part2.json").string() +
                                   "' --report '" + (root / "merged").string() + "'",
                               root);
  ASSERT_EQ(merged.ExitCode, 0) << merged.Stderr;
  EXPECT_EQ(TestSupport::ReadWholeFile(root / "merged.json"), whole);
  EXPECT_EQ(TestSupport::ReadWholeFile(root / "merged.html"), TestSupport::ReadWholeFile(root / "a.html"));
  const std::string page = TestSupport::ReadWholeFile(root / "a.html");
  EXPECT_NE(page.find("<svg"), std::string::npos);
  // Self-contained: nothing fetched from elsewhere.
  EXPECT_EQ(page.find("src="), std::string::npos);
  EXPECT_EQ(page.find("href="), std::string::npos);

  // One shard alone is not the sweep.
  const Ran partial = Mergecamp("simulate-merge '" + (root / "part1.json").string() + "' --report '" +
                                    (root / "half").string() + "'",
                                root);
  // Exit code 1 here, unlike the 2 expected for the refused command lines in the next test.
  EXPECT_EQ(partial.ExitCode, 1);
  EXPECT_NE(partial.Stderr.find("a shard is missing"), std::string::npos);
  // Saves stayed in memory: the runs wrote nothing but the reports.
  for (const auto& entry : fs::directory_iterator(root)) {
    // The .txt files are the helper's own captures, which land in the same directory.
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.ends_with(".json") || name.ends_with(".html") || name.ends_with(".txt")) << name;
  }
}

TEST(Simulate, RefusesWhatItCannotRun) {
  TestSupport::TempDir dir;
  struct Case {
    const char* Arguments;
    int ExitCode;
  };
  const Case cases[] = {
      {"simulate --runs 2 --seconds 60", 2},                              // no report
      {"simulate --runs 0 --seconds 60 --report r", 2},                   // no runs
      {"simulate --runs 2 --seconds 60 --report r --shard 3/2", 2},       // no such shard
      {"simulate --runs 2 --seconds 60 --report r --shard x", 2},
      {"simulate --runs 2 --seconds 60 --report r --tables /nonexistent", 2},
      {"simulate-merge --report r", 2},                                   // nothing to join
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Arguments);
    EXPECT_EQ(Mergecamp(test.Arguments, dir.Path()).ExitCode, test.ExitCode);
  }
}

// Eight seeds do not divide evenly by three, so the split has to deal with a remainder. Sorting
// makes the check independent of which shard gets which seed, while a dropped or repeated seed
// still changes the list.
TEST(SimulationReport, ShardsCoverEverySeedOnce) {
  std::vector<std::uint64_t> all;
  for (int shard = 1; shard <= 3; ++shard) {
    for (std::uint64_t seed : ::Mergecamp::ShardSeeds(100, 8, shard, 3)) all.push_back(seed);
  }
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::uint64_t>{100, 101, 102, 103, 104, 105, 106, 107}));
  // More shards than seeds: the extra ones are empty, not an error.
  EXPECT_TRUE(::Mergecamp::ShardSeeds(1, 2, 3, 4).empty());
}

TEST(SimulationReport, FiguresComeFromTheRuns) {
  ::Mergecamp::SimulationReport report;
  report.Setup.Version = "test";
  report.Setup.Runs = 3;
  report.Setup.Seconds = 3600;
  // Each run differs only in the values the summary is built from; the coin stock equals the seed,
  // so its median over seeds 1, 2 and 3 is 2.
  const auto run = [](std::uint64_t seed, double location1, int attempts, bool stuck) {
    ::Mergecamp::RunResult result;
    result.Seed = seed;
    result.Completed.push_back({1, location1});
    result.Waves.push_back({1, 0, attempts, true});
    // A second wave with four attempts and a false last field is what makes a run count as stuck.
    if (stuck) result.Waves.push_back({2, 0, 4, false});
    result.Stock.push_back({60, {{"coin", static_cast<double>(seed)}}});
    return result;
  };
  report.Results = {run(1, 600, 1, false), run(2, 900, 3, true), run(3, 1500, 2, true)};
  std::string error;
  const auto parsed = nlohmann::json::parse(::Mergecamp::ReportJson(report));
  const auto& location = parsed["summary"]["locations"][0];
  EXPECT_EQ(location["runs"], 3);
  EXPECT_EQ(location["min"], 600.0);
  EXPECT_EQ(location["median"], 900.0);
  EXPECT_EQ(location["max"], 1500.0);
  // Attempts come in as 1, 3, 2: the median is 2 only if they are sorted first, as the middle one
  // in run order is 3.
  EXPECT_EQ(parsed["summary"]["waves"][0]["median"], 2.0);
  EXPECT_EQ(parsed["summary"]["stuck"][0]["runs"], 2);
  EXPECT_EQ(parsed["summary"]["stock"][0]["median"]["coin"], 2.0);
  // The JSON reads back into the same report.
  const auto again = ::Mergecamp::ParseReportJson(::Mergecamp::ReportJson(report), error);
  ASSERT_TRUE(again.has_value()) << error;
  // Comparing the serialized text covers each field the JSON carries without needing equality on
  // the report type.
  EXPECT_EQ(::Mergecamp::ReportJson(*again), ::Mergecamp::ReportJson(report));
}

}  // namespace SimulateTests
