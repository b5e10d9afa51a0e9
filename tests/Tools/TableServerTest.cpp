/*
 * Checks the table server in three ways: in process over real HTTP, through its command-line
 * parser alone, and as a spawned program stopped by a signal. The fixture builds a throw-away
 * folder with servable files and with traps, such as hidden names, links and files outside the
 * served part. The HTTP tests start a server on a port the system picks, ask through Fetch with
 * the engine's own client, and compare status, type and body with what the fixture wrote.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Net/CurlHttpClient.h"
#include "Support/SceneFixture.h"
#include "Support/TestHttpServer.h"
#include "TableServer.h"

// POSIX leaves this declaration to the program; posix_spawn gets it so the child runs with the
// test's environment.
extern char** environ;

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace TableServerTests {

using Engine::AddressPolicy;
using Engine::CurlHttpClient;
using Engine::HttpRequest;
using Mergecamp::TableServer;
using Mergecamp::TableServerOptions;
using Clock = std::chrono::steady_clock;

// Both written by the fixture and expected back by the tests, so the served bytes are compared
// exactly, tabs and final newline included.
const std::string Buildings = "id\tname\tprice\nmill\tMill\tcoin=10,wood=5\n";

std::shared_ptr<HttpRequest> Fetch(const std::string& url, int timeoutSeconds = 5) {
  CurlHttpClient client(AddressPolicy::LoopbackOnly);
  auto request = client.Get({url, timeoutSeconds});
  // Longer than the request time-outs used here (1 and 5 s), so a slow server shows up as the
  // request's own error and not as a failure of this helper.
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!request->IsDone() && Clock::now() < deadline) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT. The
  // request is returned even when unfinished.
  EXPECT_TRUE(request->IsDone()) << url;
  return request;
}

// Only the tables folder below the temp folder is served; what lies beside it must never come back
// in an answer.
class TableFolder : public testing::Test {
 protected:
  TableFolder() {
    folder.Write("tables/Buildings.tsv", Buildings);
    folder.Write("tables/Prices.csv", "id,coin\nmill,10\n");
    folder.Write("tables/notes.txt", "designer notes");
    // The capital extension checks that the content type is chosen without regard to case.
    folder.Write("tables/UPPER.TSV", "a\tb\n");
    folder.Write("tables/.hidden.tsv", "hidden");
    folder.Write("tables/Tycoon/Workers.tsv", "location\tprice\n1\tcoin=5\n");
    // The file name itself is servable here, so only the folder part of the path can rule it out.
    folder.Write("tables/.hidden/Workers.tsv", "hidden");
    folder.Write("secret.tsv", "outside the folder");
    folder.Write("outside/secret.tsv", "outside the folder");
    // Both links lead to readable files with servable names, so an answer with their text would
    // show that a link was followed.
    std::filesystem::create_symlink(folder.Path() / "secret.tsv", folder.Path() / "tables" / "link.tsv");
    std::filesystem::create_directory_symlink(folder.Path() / "outside", folder.Path() / "tables" / "linked");
  }

  TableServerOptions Options() const {
    TableServerOptions options;
    options.Folder = folder.Path() / "tables";
    options.Port = 0;
    return options;
  }

  TestSupport::TempDir folder;
};

TEST_F(TableFolder, ServesItsFilesWithTheContentTypeOfTheirExtension) {
  struct Case {
    std::string File;
    std::string ContentType;
    std::string Body;
  };
  const std::vector<Case> cases = {
      {"Buildings.tsv", "text/tab-separated-values; charset=utf-8", Buildings},
      {"Prices.csv", "text/csv", "id,coin\nmill,10\n"},
      {"notes.txt", "text/plain", "designer notes"},
      {"UPPER.TSV", "text/tab-separated-values; charset=utf-8", "a\tb\n"},
      {"Tycoon/Workers.tsv", "text/tab-separated-values; charset=utf-8", "location\tprice\n1\tcoin=5\n"},
  };
  TableServer server(Options());
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  for (const Case& c : cases) {
    const auto request = Fetch(server.Url() + c.File);
    EXPECT_FALSE(request->HasError()) << c.File << ": " << request->Error();
    EXPECT_EQ(request->ContentType(), c.ContentType) << c.File;
    EXPECT_EQ(request->Text(), c.Body) << c.File;
  }
  // Sorted by byte value, so capitals come first and UPPER.TSV precedes notes.txt. Hidden names
  // and links do not appear.
  EXPECT_EQ(Fetch(server.Url())->Text(), "Buildings.tsv\nPrices.csv\nTycoon/Workers.tsv\nUPPER.TSV\nnotes.txt\n");
}

TEST_F(TableFolder, NeverServesAnythingButAPlainFileOfTheFolder) {
  TableServer server(Options());
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  // The paths fail for different reasons. Decoded, "Tycoon%2F..%2F..%2Fsecret.tsv" has a part that
  // starts with a dot, "Tycoon//Workers.tsv" has an empty part, "linked/secret.tsv" goes through a
  // link, and "sub/Buildings.tsv" names a folder that does not exist.
  for (const char* path : {"missing.tsv", "%2e%2e%2fsecret.tsv", "..%2Fsecret.tsv", ".hidden.tsv", "link.tsv",
                           "%2Fetc%2Fpasswd", "sub/Buildings.tsv", "Tycoon/..%2F..%2Fsecret.tsv",
                           "Tycoon%2F..%2F..%2Fsecret.tsv", ".hidden/Workers.tsv", "linked/secret.tsv", "Tycoon//Workers.tsv",
                           "Tycoon\\Workers.tsv"}) {
    const auto request = Fetch(server.Url() + path);
    EXPECT_EQ(request->StatusCode(), 404) << path;
    // The 404 text repeats the name asked for, so the check looks for the file's content and not
    // its name.
    EXPECT_EQ(request->Text().find("outside the folder"), std::string::npos) << path;
  }
}

TEST_F(TableFolder, SwitchesMakeItMisbehaveOnPurpose) {
  struct Case {
    std::string Name;
    void (*Set)(TableServerOptions&);
    int TimeoutSeconds;
    std::string Error;  // empty: succeeds
    long Status;
  };
  // A 2500 ms delay outlasts the 1 s time-out, so no status arrives and it stays 0. The 16 MiB
  // body begins with status 200 and fails only once the client's 4 MiB limit is passed.
  const std::vector<Case> cases = {
      {"--fail 404", [](TableServerOptions& o) { o.FailStatus = 404; }, 5, "HTTP/1.1 404 Not Found", 404},
      {"--fail 500", [](TableServerOptions& o) { o.FailStatus = 500; }, 5, "HTTP/1.1 500 Internal Server Error", 500},
      {"--delay past the time-out", [](TableServerOptions& o) { o.DelayMs = 2500; }, 1, "timed out", 0},
      {"--huge", [](TableServerOptions& o) { o.HugeBytes = 16u * 1024u * 1024u; }, 5, "The body is larger than 4 MiB",
       200},
      {"--chunked", [](TableServerOptions& o) { o.Chunked = true; }, 5, "", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Fresh options for each case keep one switch from carrying over into the next.
    TableServerOptions options = Options();
    c.Set(options);
    // Destroyed at the end of each round; in the delayed case its stop wakes a handler that may
    // still be waiting.
    TableServer server(options);
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    const auto start = Clock::now();
    const auto request = Fetch(server.Url() + "Buildings.tsv", c.TimeoutSeconds);
    EXPECT_EQ(request->StatusCode(), c.Status);
    if (c.Error.empty()) {
      EXPECT_FALSE(request->HasError()) << request->Error();
      EXPECT_EQ(request->Text(), Buildings);
      // A chunked answer has no length to announce; the absent header reads as an empty string.
      EXPECT_EQ(request->Header("Content-Length"), "");
      EXPECT_EQ(request->Header("Transfer-Encoding"), "chunked");
    } else {
      EXPECT_NE(request->Error().find(c.Error), std::string::npos) << request->Error();
    }
    // Within the client's time-out plus a second: the delayed answer (2.5 s) is given up at 1 s,
    // and a loaded machine may take its time over the others.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(c.TimeoutSeconds + 1));
  }
}

TEST_F(TableFolder, GarbageIsRandomBytesOfTheAskedSizeUnderTheFilesContentType) {
  TableServerOptions options = Options();
  options.GarbageBytes = 5000;
  options.Seed = 9;
  TableServer server(options);
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  // The server adds its count of garbage answers to the seed, so these two bodies come from seeds
  // 9 and 10 and differ, while another run gives the same pair.
  const auto first = Fetch(server.Url() + "Buildings.tsv");
  const auto second = Fetch(server.Url() + "Buildings.tsv");
  EXPECT_FALSE(first->HasError()) << first->Error();
  EXPECT_EQ(first->ContentType(), "text/tab-separated-values; charset=utf-8");
  EXPECT_EQ(first->Text().size(), 5000u);
  EXPECT_NE(first->Text(), second->Text());
  // 5000 draws from 256 values hold about 20 zero bytes on average, and the fixed seed keeps the
  // outcome the same from run to run.
  EXPECT_NE(first->Text().find('\0'), std::string::npos);
}

TEST_F(TableFolder, StartSaysWhyItCannotServe) {
  TableServer first(Options());
  std::string error;
  ASSERT_TRUE(first.Start(error)) << error;

  TableServerOptions samePort = Options();
  // The first server stays alive to the end of the test, so its port is certainly taken.
  samePort.Port = first.Port();
  TableServer second(samePort);
  EXPECT_FALSE(second.Start(error));
  EXPECT_EQ(error, "cannot listen on 127.0.0.1:" + std::to_string(first.Port()) + " (is the port in use?)");

  TableServerOptions noFolder = Options();
  noFolder.Folder = folder.Path() / "nowhere";
  // The folder is checked before a port is bound, and the new message replaces the one left in
  // error.
  TableServer third(noFolder);
  EXPECT_FALSE(third.Start(error));
  EXPECT_EQ(error, "cannot serve " + noFolder.Folder.string() + ": not a folder");
}

TEST(TableServerCommandLine, ReadsItsSwitchesAndRefusesBadOnes) {
  const auto defaults = Mergecamp::ParseTableServerCommandLine({});
  EXPECT_FALSE(defaults.Exit);
  EXPECT_EQ(defaults.Options.Folder, std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data" / "tables");
  EXPECT_EQ(defaults.Options.Port, 8765);
  EXPECT_TRUE(defaults.Options.LogRequests);

  const auto set = Mergecamp::ParseTableServerCommandLine(
      {"--folder", "/tmp/t", "--port", "0", "--fail", "500", "--delay", "6000", "--chunked", "--quiet"});
  EXPECT_FALSE(set.Exit) << set.Error;
  EXPECT_EQ(set.Options.Folder, "/tmp/t");
  EXPECT_EQ(set.Options.Port, 0);
  EXPECT_EQ(set.Options.FailStatus, 500);
  EXPECT_EQ(set.Options.DelayMs, 6000);
  EXPECT_TRUE(set.Options.Chunked);
  EXPECT_FALSE(set.Options.LogRequests);

  // Each list breaks one rule: a number out of range (--fail starts at 400, --port ends at 65535),
  // two switches that exclude each other, an unknown switch, or a word where a number belongs.
  const std::vector<std::vector<std::string>> refused = {
      {"--fail", "200"}, {"--port", "70000"}, {"--delay", "-1"}, {"--garbage", "0"},
      {"--garbage", "10", "--huge", "10"}, {"--host", "0.0.0.0"}, {"--port", "eighty"},
  };
  for (const auto& arguments : refused) {
    const auto result = Mergecamp::ParseTableServerCommandLine(arguments);
    EXPECT_TRUE(result.Exit) << arguments[0];
    // 2 marks a bad command line; main returns 1 when the server cannot start.
    EXPECT_EQ(result.ExitCode, 2) << arguments[0];
    EXPECT_TRUE(result.Error.starts_with("table-server: error: ")) << result.Error;
  }

  // Help also ends the program, but with code 0 and its text in Output rather than Error.
  const auto help = Mergecamp::ParseTableServerCommandLine({"--help"});
  EXPECT_TRUE(help.Exit);
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_NE(help.Output.find("--delay"), std::string::npos);
}

// Reads what the process wrote until a line ends or the time runs out.
std::string ReadLine(int fd, std::chrono::seconds limit) {
  // A time-out or the end of the stream returns what has arrived, perhaps nothing, and the
  // caller's comparison then shows it.
  std::string text;
  const auto deadline = Clock::now() + limit;
  while (text.find('\n') == std::string::npos && Clock::now() < deadline) {
    pollfd readable{fd, POLLIN, 0};
    // Waiting in steps of 50 ms keeps the deadline in force while the process writes nothing.
    if (::poll(&readable, 1, 50) <= 0) continue;
    char buffer[512];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

TEST_F(TableFolder, TheProgramPrintsItsAddressServesAndStopsOnCtrlC) {
  int output[2];
  ASSERT_EQ(::pipe(output), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, standard output becomes the pipe's write end; the read end is closed there
  // because only the test reads.
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  const std::string folderArgument = (folder.Path() / "tables").string();
  std::vector<std::string> arguments = {MERGECAMP_TABLE_SERVER_EXE, "--port", "0", "--folder", folderArgument};
  std::vector<char*> argv;
  // argv points into these strings, so arguments must not change between here and the spawn.
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  ASSERT_EQ(::posix_spawn(&child, MERGECAMP_TABLE_SERVER_EXE, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);

  // With the test's own write end closed, the pipe reports its end once the child is gone, instead
  // of staying open.
  const std::string banner = ReadLine(output[0], std::chrono::seconds(10));
  const std::string prefix = "Serving " + folderArgument + " at http://127.0.0.1:";
  EXPECT_TRUE(banner.starts_with(prefix)) << banner;
  const std::size_t urlStart = banner.find("http://");
  // The address stops at the space before "(Ctrl-C stops)" and ends in '/', so a file name can be
  // appended directly.
  const std::size_t urlEnd = banner.find(' ', urlStart);
  // A malformed banner skips the request but not the signal and the wait below, so the child is
  // not left running.
  if (urlStart != std::string::npos && urlEnd != std::string::npos) {
    const auto request = Fetch(banner.substr(urlStart, urlEnd - urlStart) + "Buildings.tsv");
    EXPECT_EQ(request->Text(), Buildings) << request->Error();
    // Reading the request's log line here also leaves only "Stopped." for the last read.
    EXPECT_EQ(ReadLine(output[0], std::chrono::seconds(5)), "GET /Buildings.tsv -> 200\n");
  }

  ::kill(child, SIGINT);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // False if SIGINT had ended the process by its default action; a normal exit shows that the
  // program took the signal itself.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The pipe keeps what was written before the exit, so this can be read after the child is gone.
  EXPECT_EQ(ReadLine(output[0], std::chrono::seconds(5)), "Stopped.\n");
  ::close(output[0]);
}

}  // namespace TableServerTests
