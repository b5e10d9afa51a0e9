/*
 * Plays many seeded games in child processes of this same executable and gathers their results
 * into a JSON and an HTML report. RunSimulateCommand picks the role: Simulate is the parent that
 * starts one simulate-run child per task, SimulateRun plays a single game and prints its result as
 * JSON, and SimulateMerge joins the reports of several shards. The parent collects each child's
 * stdout through a pipe until it closes, then takes the exit status and parses the text. Progress
 * and errors go to stderr, which keeps them out of that JSON.
 */
#include "Simulate.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "Engine/Application.h"
#include "SimulatedRun.h"
#include "SimulationReport.h"

// POSIX leaves this declaration to the program; Spawn passes it on so children get the parent's
// environment.
extern char** environ;

namespace Mergecamp {

namespace SimulateDetail {

namespace fs = std::filesystem;

// One game to play. With --compare each seed makes two tasks, and Compare says which folder of
// tables the task uses.
struct Task {
  std::uint64_t Seed = 0;
  bool Compare = false;
};

// A started run. Output is the read end of the pipe on the child's stdout, and Text collects what
// came through it. There is no destructor: Simulate has to close Output and wait for Pid itself.
struct Child {
  pid_t Pid = -1;
  int Output = -1;
  std::string Text;
  Task Work;
};

// Hands the code back so a caller can print and return in one statement: 1 for work that failed, 2
// for a bad command line.
int Fail(const std::string& message, int code = 1) {
  std::fprintf(stderr, "mergecamp: error: %s\n", message.c_str());
  return code;
}

// A given folder is either used or refused, never replaced by a candidate. An empty path means
// nothing suitable was found.
fs::path FindContent(const Environment& environment, const std::string& given) {
  std::error_code error;
  if (!given.empty()) return fs::is_directory(fs::path(given) / "scenes", error) ? fs::path(given) : fs::path();
  for (const auto& candidate : environment.ContentCandidates) {
    if (fs::is_directory(candidate / "scenes", error)) return candidate;
  }
  return {};
}

bool WriteFile(const fs::path& file, const std::string& text, std::string& error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Closed before the test because buffered text may reach the disk only now; a full disk can show
  // up first at this point.
  out.close();
  if (!out) {
    error = "cannot write " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// The endings are appended to the path as it stands, so "out/base" gives out/base.json and
// out/base.html. The JSON goes first and stays behind if the HTML cannot be written.
bool WriteReport(const SimulationReport& report, const std::string& path) {
  std::string error;
  if (!WriteFile(path + ".json", ReportJson(report), error) || !WriteFile(path + ".html", ReportHtml(report), error)) {
    Fail(error);
    return false;
  }
  std::fprintf(stderr, "mergecamp: report written to %s.json and %s.html\n", path.c_str(), path.c_str());
  return true;
}

// Runs done, seeds a second and the time left: a bar that redraws itself on a terminal, a
// plain line per finished run in a log.
class Progress {
 public:
  explicit Progress(std::size_t runs) : total(runs), start(std::chrono::steady_clock::now()), terminal(::isatty(2) == 1) {}

  // The rate is the average since the start: 10 of 40 runs after 20 s make 0.5 seeds/s and 60 s
  // left. Before the first finished run both figures are 0, which avoids a division by zero. done
  // must not exceed total, as the subtraction is unsigned.
  void Done(std::size_t done) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double rate = elapsed > 0 ? static_cast<double>(done) / elapsed : 0;
    const double left = rate > 0 ? static_cast<double>(total - done) / rate : 0;
    if (terminal) {
      constexpr std::size_t Width = 30;
      // Multiplied before dividing, as done / total alone would be 0 until the end: 10 of 40 fills
      // 300 / 40 = 7 of the 30 cells.
      const std::size_t filled = total == 0 ? Width : Width * done / total;
      std::fprintf(stderr, "\r[%s%s] %zu/%zu runs, %.2f seeds/s, %.0f s left ", std::string(filled, '#').c_str(),
                   std::string(Width - filled, '.').c_str(), done, total, rate, left);
      if (done == total) std::fputc('\n', stderr);
    } else {
      std::fprintf(stderr, "simulate: %zu/%zu runs, %.2f seeds/s, %.0f s left\n", done, total, rate, left);
    }
    std::fflush(stderr);
  }

 private:
  std::size_t total;
  std::chrono::steady_clock::time_point start;
  bool terminal;
};

// Help is a success; any other problem with the command line exits with 2, as the game does.
int ParseFailure(const CLI::App& cli, const CLI::ParseError& problem) {
  // exit() prints the help or the message and returns CLI11's own code, of which only zero or not
  // zero is kept.
  const int code = cli.exit(problem);
  return code == 0 ? 0 : 2;
}

std::string SelfExecutable() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string("mergecamp") : self.string();
}

// Starts exe with its stdout tied to a new pipe and returns the read end in Child; stderr is left
// alone, so a child's messages appear beside the parent's. On failure both ends are closed and
// nothing is left to clean up.
std::optional<Child> Spawn(const std::string& exe, const std::vector<std::string>& arguments, const Task& task) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These actions run in the child, in this order: the write end has to become stdout before the
  // originals are closed.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(exe.c_str()));
  // argv only borrows the strings' memory, so exe and arguments must stay unchanged until
  // posix_spawn returns.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  Child child;
  const int spawned = ::posix_spawn(&child.Pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  // The parent gives up its write end next. If it kept one, reading would never reach end of file
  // and the run would never count as finished.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawned != 0) {
    ::close(pipeEnds[0]);
    return std::nullopt;
  }
  child.Output = pipeEnds[0];
  child.Work = task;
  return child;
}

int Simulate(const std::vector<std::string>& arguments, const Environment& environment) {
  CLI::App cli("Plays seeded games with the autoplay bot and reports the balance", "mergecamp simulate");
  int runs = 0;
  std::uint64_t seed = 1;
  double seconds = 0;
  std::string tables;
  std::string compare;
  std::string report;
  std::string shard;
  // hardware_concurrency may return 0 when the number is unknown; at least one job is needed for
  // the loop below to start anything.
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string keepSaves;
  std::string content;
  cli.add_option("--runs", runs, "Play-throughs, one seed each")->required()->check(CLI::Range(1, 1000000));
  cli.add_option("--seed", seed, "The first seed; the runs take the next ones in turn");
  cli.add_option("--seconds", seconds, "Game time each run may take")->required()->check(CLI::Range(1.0, 1.0e7));
  cli.add_option("--tables", tables, "A folder of tables to play instead of the shipped ones")->check(CLI::ExistingDirectory);
  cli.add_option("--compare", compare, "A second folder of tables: the same seeds again on it")->check(CLI::ExistingDirectory);
  cli.add_option("--report", report, "Writes PATH.json and PATH.html")->required();
  cli.add_option("--shard", shard, "K/N: only the K-th of N slices of the seeds");
  cli.add_option("--jobs", jobs, "Runs at once (default: the machine's cores)")->check(CLI::Range(1, 1024));
  cli.add_option("--keep-saves", keepSaves, "Keep each run's saves under DIR/seed-S (default: in memory)");
  cli.add_option("--content", content, "The game's data folder");
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    cli.parse(reversed);
  } catch (const CLI::ParseError& problem) {
    return ParseFailure(cli, problem);
  }
  // 1 of 1 is the whole range of seeds, the case without --shard.
  int shardIndex = 1;
  int shardCount = 1;
  if (!shard.empty() && !ParseShard(shard, shardIndex, shardCount)) return Fail("--shard takes K/N with 1 <= K <= N", 2);
  const fs::path contentDir = FindContent(environment, content);
  if (contentDir.empty()) return Fail("cannot find the game's data folder; pass --content DIR", 2);
  if (!keepSaves.empty()) {
    std::error_code error;
    fs::create_directories(keepSaves, error);
    if (error) return Fail("cannot use --keep-saves " + keepSaves + ": " + error.message(), 2);
  }

  SimulationReport result;
  result.Setup.Version = std::string(Engine::Application::Version());
  result.Setup.FirstSeed = seed;
  // The full --runs value, even when this process plays just one slice of it; Shard names the
  // slice and is left unset for 1/1.
  result.Setup.Runs = runs;
  result.Setup.Seconds = seconds;
  result.Setup.Tables = tables;
  result.Setup.Compare = !compare.empty();
  result.Setup.CompareTables = compare;
  if (shardCount > 1) result.Setup.Shard = shard;

  std::vector<Task> tasks;
  // The two runs of a seed are queued side by side: seeds 1 and 2 with --compare give 1 base, 1
  // compare, 2 base, 2 compare.
  for (std::uint64_t one : ShardSeeds(seed, runs, shardIndex, shardCount)) {
    tasks.push_back({one, false});
    if (!compare.empty()) tasks.push_back({one, true});
  }
  const std::string exe = SelfExecutable();
  const auto childArguments = [&](const Task& task) {
    // fmt's "{}" writes the shortest text that reads back as the same double, so the child gets
    // exactly the parent's limit; std::to_string would cut it to six decimals.
    std::vector<std::string> list = {"simulate-run", "--seed", std::to_string(task.Seed), "--seconds",
                                     fmt::format("{}", seconds), "--content", contentDir.string()};
    const std::string& folder = task.Compare ? compare : tables;
    if (!folder.empty()) list.insert(list.end(), {"--tables", folder});
    if (!keepSaves.empty()) {
      // Base and compare runs share their seeds, so each kind needs a folder of its own to keep
      // the saves apart.
      list.insert(list.end(), {"--keep-saves", (fs::path(keepSaves) / (task.Compare ? "compare" : "base")).string()});
    }
    return list;
  };

  // Children finish in any order. The key sorts base runs before compare runs and each group by
  // seed, so the report's order does not depend on timing.
  std::map<std::pair<bool, std::uint64_t>, RunResult> finished;
  std::vector<Child> running;
  std::size_t next = 0;
  Progress progress(tasks.size());
  std::string failure;
  // Each pass fills the free job slots, waits for output and reads it. After a failed start or a
  // failed run no new child is started, but those still running are read to their end and waited
  // for.
  while ((next < tasks.size() || !running.empty())) {
    while (failure.empty() && next < tasks.size() && static_cast<int>(running.size()) < jobs) {
      auto child = Spawn(exe, childArguments(tasks[next]), tasks[next]);
      if (!child) {
        failure = "cannot start a run: " + std::string(std::strerror(errno));
        break;
      }
      running.push_back(std::move(*child));
      ++next;
    }
    // Reached when a start failed with no other child alive. Without it poll would wait on an
    // empty list with no time limit.
    if (running.empty()) break;
    // Rebuilt on each pass so that watched[i] belongs to running[i].
    std::vector<pollfd> watched;
    for (const Child& child : running) watched.push_back({child.Output, POLLIN, 0});
    if (::poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR) {
      failure = std::string("poll: ") + std::strerror(errno);
      break;
    }
    // Backwards, because erasing entry i moves only the later ones, which are already handled; the
    // indexes still to come keep matching watched.
    for (std::size_t i = running.size(); i-- > 0;) {
      // Any event counts, not just POLLIN: a closed pipe may report only POLLHUP, and the read
      // below then returns 0.
      if (watched[i].revents == 0) continue;
      Child& child = running[i];
      char buffer[65536];
      const ssize_t got = ::read(child.Output, buffer, sizeof buffer);
      if (got > 0) {
        child.Text.append(buffer, static_cast<std::size_t>(got));
        continue;
      }
      ::close(child.Output);
      // The wait comes after end of file on purpose. A child with more output than the pipe holds
      // would block on writing while the parent blocked on waiting.
      int status = 0;
      ::waitpid(child.Pid, &status, 0);
      std::string error;
      // The exit status means something only after a normal exit, so a child killed by a signal
      // counts as failed and its text is not parsed.
      auto parsed = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ParseRunResultJson(child.Text, error) : std::nullopt;
      if (!parsed) {
        // The first failure is the one reported. error is empty when the child itself ended badly.
        if (failure.empty()) failure = fmt::format("the run of seed {} failed{}", child.Work.Seed, error.empty() ? "" : ": " + error);
      } else {
        finished[{child.Work.Compare, child.Work.Seed}] = std::move(*parsed);
      }
      // child refers into running and must not be used past this point.
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      progress.Done(finished.size());
    }
    if (!failure.empty() && running.empty()) break;
  }
  // One failed run means no report at all, even if other seeds finished.
  if (!failure.empty()) return Fail(failure);
  for (auto& [key, run] : finished) (key.first ? result.CompareResults : result.Results).push_back(std::move(run));
  return WriteReport(result, report) ? 0 : 1;
}

// The child's side of childArguments: the option names here must match the ones built there. A
// nonzero exit makes the parent discard the output.
int SimulateRun(const std::vector<std::string>& arguments) {
  CLI::App cli("One simulated play-through; prints its result as JSON", "mergecamp simulate-run");
  RunSettings settings;
  std::string content;
  std::string tables;
  std::string keepSaves;
  cli.add_option("--seed", settings.Seed)->required();
  cli.add_option("--seconds", settings.Seconds)->required();
  cli.add_option("--content", content)->required();
  cli.add_option("--tables", tables);
  cli.add_option("--keep-saves", keepSaves);
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    cli.parse(reversed);
  } catch (const CLI::ParseError& problem) {
    return ParseFailure(cli, problem);
  }
  settings.ContentDir = content;
  settings.TablesDir = tables;
  settings.KeepSaves = keepSaves;
  const RunResult result = PlayRun(settings);
  if (!result.Error.empty()) return Fail(result.Error);
  std::printf("%s\n", RunResultJson(result).c_str());
  return 0;
}

// All parts are read before anything is written, so a part that does not parse ends the command
// with no report touched.
int SimulateMerge(const std::vector<std::string>& arguments) {
  CLI::App cli("Joins the partial reports of simulate --shard into one report", "mergecamp simulate-merge");
  std::vector<std::string> parts;
  std::string report;
  cli.add_option("parts", parts, "Partial reports (.json)")->required()->check(CLI::ExistingFile);
  cli.add_option("--report", report, "Writes PATH.json and PATH.html")->required();
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    cli.parse(reversed);
  } catch (const CLI::ParseError& problem) {
    return ParseFailure(cli, problem);
  }
  std::vector<SimulationReport> reports;
  for (const std::string& part : parts) {
    std::ifstream in(part, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto parsed = ParseReportJson(text.str(), error);
    if (!parsed) return Fail(part + ": " + error);
    reports.push_back(std::move(*parsed));
  }
  std::string error;
  const auto whole = MergeReports(reports, error);
  if (!whole) return Fail(error);
  return WriteReport(*whole, report) ? 0 : 1;
}

}  // namespace SimulateDetail

using namespace SimulateDetail;

// Looks at the first argument alone: "--headless simulate" is left to the game's own parser.
bool IsSimulateCommand(const std::vector<std::string>& arguments) {
  return !arguments.empty() &&
         (arguments.front() == "simulate" || arguments.front() == "simulate-merge" || arguments.front() == "simulate-run");
}

// Call only after IsSimulateCommand returned true: front() and begin() + 1 need at least one
// argument, and any other name would run as plain simulate.
int RunSimulateCommand(const std::vector<std::string>& arguments, const Environment& environment) {
  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  if (arguments.front() == "simulate-run") return SimulateRun(rest);
  if (arguments.front() == "simulate-merge") return SimulateMerge(rest);
  return Simulate(rest, environment);
}

}  // namespace Mergecamp
