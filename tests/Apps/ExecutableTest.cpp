/*
 * Runs the built game as a separate process and judges it by its exit code, its two output streams
 * and the files it leaves behind. The fixture gives each test its own scratch folder with a data
 * folder path and a tiny content folder; tests that need real scenes use the shipped content or a
 * plain-JSON copy of it. RunGame builds a shell command, waits for it and reads the captured
 * streams back. Exit code 2 means refused input, 1 a failure after that, and 0 a finished run.
 * Several tests run the game twice on one data folder, so their order of runs matters.
 */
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

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// ExitCode stays -1 unless the process ended by exiting, and no real exit code has that value.
struct Run {
  int ExitCode = -1;
  std::string Stdout;
  std::string Stderr;
};

// A file that cannot be opened reads as an empty string, which ReadSlots and PngSize rely on to
// report a missing file as a failed check.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the game executable through the shell with stdout and stderr captured apart;
// environment is put before the command ("SDL_VIDEODRIVER=dummy").
Run RunGame(const std::string& arguments, const fs::path& scratch, const std::string& environment = "") {
  // The names are the same for each run, so a second run in a test overwrites the first one's
  // output; Run keeps its own copy of the text.
  const fs::path out = scratch / "stdout.txt";
  const fs::path err = scratch / "stderr.txt";
  // Environment and arguments go in unquoted, so the shell splits them and callers quote paths
  // themselves. This also lets environment be a command prefix such as "env -u DISPLAY". Input
  // comes from /dev/null, so the game cannot wait on a terminal.
  const std::string command = environment + " '" + MERGECAMP_EXE + "' " + arguments + " >'" + out.string() + "' 2>'" +
                              err.string() + "' </dev/null";
  const int status = std::system(command.c_str());
  Run run;
  // std::system returns a wait status, not the exit code, so it has to be taken apart first.
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Stdout = ReadFile(out);
  run.Stderr = ReadFile(err);
  return run;
}

// Width and height from a PNG file's header; zero when it is not a PNG.
std::pair<unsigned, unsigned> PngSize(const fs::path& file) {
  const std::string bytes = ReadFile(file);
  // The header needs 24 bytes: 8 of signature, 4 of chunk length, 4 of chunk type, then 4 each for
  // width and height. The length is tested first because compare throws when its start lies past
  // the end.
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0) {
    return {0, 0};
  }
  const auto word = [&bytes](std::size_t at) {
    unsigned value = 0;
    // PNG stores the high byte first: 00 00 02 1C gives 2 * 256 + 28 = 540. Without the cast a
    // byte above 127 could be negative and its sign bits would spill over the bytes already read.
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return {word(16), word(20)};
}

class Executable : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together give each test a folder of its own, even when tests run in
    // parallel.
    scratch = fs::temp_directory_path() / ("mergecamp-exe-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier process with the same id may have left this folder behind, and old saves would
    // change what a first run does.
    fs::remove_all(scratch);
    fs::create_directories(scratch / "content" / "scenes");
    std::ofstream(scratch / "content" / "scenes" / "Empty.json") << R"({"objects": []})";
    // Ends in a space because tests append their own options directly. The data folder is only
    // named here, not created.
    common = "--headless --data-dir '" + (scratch / "data").string() + "' --content '" +
             (scratch / "content").string() + "' ";
  }
  void TearDown() override { fs::remove_all(scratch); }

  // The data folder of this test and the shipped content, without --headless.
  std::string Shipped() const {
    // Saves go to the scratch folder while the content is read from the source tree. Leaving out
    // --headless lets the window tests share this.
    return "--data-dir '" + (scratch / "data").string() + "' --content '" + MERGECAMP_SOURCE_DIR + "/data' ";
  }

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
    // A single newline means the refusal printed nothing else, no log lines or usage text.
    EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), 1) << arguments << ": " << run.Stderr;
    EXPECT_TRUE(run.Stdout.empty()) << arguments;
  }
}

TEST_F(Executable, HeadlessRunStopsAtTheFrameOrTimeLimit) {
  auto run = RunGame(common + "--scene Empty --frames 10", scratch);
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  // Ten frames of 1/60 s make 0.1667 s, printed as 0.17.
  EXPECT_NE(run.Stdout.find("stopped after 10 frames, 0.17 s"), std::string::npos) << run.Stdout;

  // Fixed 1/60 s frames: two seconds of game time are 120 frames.
  run = RunGame(common + "--scene Empty --seconds 2", scratch);
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_NE(run.Stdout.find("stopped after 120 frames, 2.00 s"), std::string::npos) << run.Stdout;

  // Two runs have used this data folder by now, so there is an earlier log to be kept beside the
  // current one.
  EXPECT_TRUE(fs::exists(scratch / "data" / "mergecamp.log"));
  EXPECT_TRUE(fs::exists(scratch / "data" / "mergecamp.previous.log"));
}

TEST_F(Executable, LogLevelSelectsWhatStderrShows) {
  auto run = RunGame(common + "--scene Empty --frames 1 --seed 7 --log-level Log", scratch);
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_NE(run.Stderr.find("[Log] Mergecamp"), std::string::npos) << run.Stderr;
  run = RunGame(common + "--scene Empty --frames 1 --seed 7", scratch);
  EXPECT_EQ(run.Stderr.find("[Log]"), std::string::npos) << run.Stderr;
  // A headless run still says which seed it drew.
  EXPECT_NE(run.Stderr.find("mergecamp: seed 7\n"), std::string::npos) << run.Stderr;
  // The log file keeps everything whatever the level.
  EXPECT_NE(ReadFile(scratch / "data" / "mergecamp.log").find("seed 7"), std::string::npos);
}

TEST_F(Executable, MalformedSceneStopsWithTheFileNamed) {
  // The JSON breaks off before a value, so the file is found by name but fails to parse. That
  // gives exit code 1, not the 2 of a refused argument.
  std::ofstream(scratch / "content" / "scenes" / "Broken.json") << R"({"objects": [ {"name": )";
  const auto run = RunGame(common + "--scene Broken --frames 5", scratch);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Stderr.find("Broken.json"), std::string::npos) << run.Stderr;
}

TEST_F(Executable, TheShippedFirstSceneRuns) {
  // Neither --content nor --scene is given: the game has to find its content and its first scene
  // by itself.
  const auto run = RunGame("--headless --frames 3 --data-dir '" + (scratch / "data").string() + "'", scratch);
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_NE(run.Stdout.find("stopped after 3 frames"), std::string::npos) << run.Stdout;
}

TEST_F(Executable, LanguageIsForcedForOneRunAndTheSavedChoiceStays) {
  // The player chose English earlier; this run asks for Russian.
  fs::create_directories(scratch / "data");
  // SetUp leaves the data folder uncreated, so it is made above before the file can be written.
  // The value 10 has to come out of the run unchanged.
  std::ofstream(scratch / "data" / "PlayerPrefs.json") << R"({"localizatorForceLanguage": {"int": 10}})";
  auto run = RunGame("--headless " + Shipped() + "--scene Showcase --frames 2 --language ru", scratch);
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  const std::string log = ReadFile(scratch / "data" / "mergecamp.log");
  EXPECT_NE(log.find("Texts in Russian for this run (--language)"), std::string::npos) << log;
  EXPECT_NE(log.find("Localizator: general table 'general' is loaded with languages: English, Russian"),
            std::string::npos)
      << log;
  // The last argument turns parse exceptions off. Below, -1 stands for a key that is gone, which
  // differs from the 10 written above.
  const auto prefs = nlohmann::json::parse(ReadFile(scratch / "data" / "PlayerPrefs.json"), nullptr, false);
  EXPECT_EQ(prefs.value("/localizatorForceLanguage/int"_json_pointer, -1), 10) << prefs.dump();

  run = RunGame(common + "--scene Empty --frames 1 --language de", scratch);
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Stderr, "mergecamp: error: --language: unknown language 'de' (en or ru)\n");
}

TEST_F(Executable, HeadlessScreenshotsNeedNoDisplay) {
  const fs::path shot = scratch / "shot.png";
  auto run = RunGame("--headless " + Shipped() + "--scene Showcase --frames 3 --screenshot '" + shot.string() + "'",
                     scratch, "env -u DISPLAY -u WAYLAND_DISPLAY");
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  // Without --window the picture has the default size.
  EXPECT_EQ(PngSize(shot), (std::pair<unsigned, unsigned>{540, 960}));

  // --window sets the size of the screen the screenshot shows.
  fs::remove(shot);
  run = RunGame("--headless " + Shipped() + "--window 300x200 --seconds 0.1 --screenshot '" + shot.string() + "'",
                scratch, "env -u DISPLAY -u WAYLAND_DISPLAY");
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(PngSize(shot), (std::pair<unsigned, unsigned>{300, 200}));
}

// A press waits for its control to exist; one whose control never came is reported.
TEST_F(Executable, PressesFindTheirControlsByScenePath) {
  const auto run = RunGame("--headless " + Shipped() +
                               "--frames 30 --press 'Canvas/Settings Button' --press 'Settings Modal(0)/Panel/MusicToggle' "
                               "--press 'Nowhere/Else'",
                           scratch);
  // A press that never finds its control is reported on stderr but does not fail the run.
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_NE(run.Stderr.find("--press: no active object at \"Nowhere/Else\" during the run"), std::string::npos)
      << run.Stderr;
  // The report puts the path in quotes, so a path ending followed by a quote matches only a report
  // about that control.
  EXPECT_EQ(run.Stderr.find("Settings Button\""), std::string::npos) << run.Stderr;
  EXPECT_EQ(run.Stderr.find("MusicToggle\""), std::string::npos) << run.Stderr;
}

TEST_F(Executable, TheWindowRunsOnSdlsDummyDriverAndTakesItsScreenshot) {
  const fs::path shot = scratch / "window.png";
  // With no --headless the window path itself runs, and SDL's dummy drivers stand in for screen
  // and sound.
  const auto run = RunGame(Shipped() + "--scene Showcase --frames 5 --log-level Log --window 270x480 --screenshot '" +
                               shot.string() + "'",
                           scratch, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_NE(run.Stderr.find("Window open: 270x480 pixels"), std::string::npos) << run.Stderr;
  EXPECT_NE(run.Stdout.find("stopped after 5 frames"), std::string::npos) << run.Stdout;
  EXPECT_EQ(PngSize(shot), (std::pair<unsigned, unsigned>{270, 480}));
}

TEST_F(Executable, WithoutADisplayTheGameSaysSoOnceAndRunsHeadless) {
  // SDL has no driver of this name, so opening a window fails even on a machine with a display.
  const auto run = RunGame(Shipped() + "--scene Showcase --frames 3", scratch, "SDL_VIDEODRIVER=no-such-driver");
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  const auto first = run.Stderr.find("running headless");
  ASSERT_NE(first, std::string::npos) << run.Stderr;
  // The search starts just after the first match, so a hit would be a repeat. The assertion above
  // has to come first, because npos + 1 wraps round to 0 and would search from the start.
  EXPECT_EQ(run.Stderr.find("running headless", first + 1), std::string::npos) << run.Stderr;
  EXPECT_NE(run.Stdout.find("stopped after 3 frames"), std::string::npos) << run.Stdout;
}

TEST_F(Executable, AScreenshotThatCannotBeWrittenFailsWithOneLine) {
  // The folder "missing" is never created, so the picture has nowhere to go.
  const auto run = RunGame("--headless " + Shipped() + "--scene Showcase --frames 1 --screenshot '" +
                               (scratch / "missing" / "shot.png").string() + "'",
                           scratch);
  EXPECT_EQ(run.ExitCode, 1);
  // The failure is one line, the last; the headless run's own lines come before it.
  const auto error = run.Stderr.find("mergecamp: error: cannot write the screenshot");
  ASSERT_NE(error, std::string::npos) << run.Stderr;
  // The first newline after the error's start must be the last character, so nothing follows the
  // message.
  EXPECT_EQ(run.Stderr.find('\n', error), run.Stderr.size() - 1) << run.Stderr;
}

// The shipped content with saves in plain JSON, so a test can read what the game wrote.
fs::path PlainContent(const fs::path& scratch) {
  const fs::path content = scratch / "plain-content";
  fs::copy(fs::path(MERGECAMP_SOURCE_DIR) / "data", content, fs::copy_options::recursive);
  // The two flags keep parse exceptions on and let the settings file contain comments; the
  // rewritten file has none.
  nlohmann::json settings = nlohmann::json::parse(ReadFile(content / "settings" / "Storage.json"), nullptr, true, true);
  settings["security"] = "Never";
  std::ofstream(content / "settings" / "Storage.json", std::ios::trunc) << settings.dump();
  return content;
}

const char* const SlotNames[] = {"Economy", "Merge", "Battle", "Tycoon", "Progress", "Tutorial"};

// Every slot file is plain JSON that parses; the progress slot's object.
nlohmann::json ReadSlots(const fs::path& data) {
  nlohmann::json progress;
  for (const char* name : SlotNames) {
    const std::string text = ReadFile(data / (std::string(name) + ".slot"));
    EXPECT_FALSE(text.empty()) << name;
    EXPECT_TRUE(nlohmann::json::accept(text)) << name << ": " << text;
    if (std::string(name) == "Progress" && nlohmann::json::accept(text)) progress = nlohmann::json::parse(text);
  }
  return progress;
}

TEST_F(Executable, AFirstRunWalksToTheSavedLocationAndWritesTheSixSlots) {
  const fs::path content = PlainContent(scratch);
  const std::string args = "--headless --data-dir '" + (scratch / "data").string() + "' --content '" + content.string() + "' ";
  // No --scene here, so the game walks its own chain of start scenes.
  auto run = RunGame(args + "--seconds 2", scratch);
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_NE(run.Stderr.find("mergecamp: scenes Boot -> Game -> SceneLoader -> Location_1\n"), std::string::npos)
      << run.Stderr;
  EXPECT_NE(run.Stderr.find("mergecamp: seed "), std::string::npos) << run.Stderr;
  EXPECT_NE(run.Stderr.find("120 frames, 2.00 s of game time; saves in " + (scratch / "data").string()),
            std::string::npos)
      << run.Stderr;
  const nlohmann::json progress = ReadSlots(scratch / "data");
  // The fallback of 0 makes a missing field fail, since the expected location is 1.
  EXPECT_EQ(progress.value("CurrentLocation", 0), 1) << progress.dump();

  // A saved location 3 is where the next start goes.
  nlohmann::json moved = progress;
  // Only this field of the game's own save is changed, so the rest of the slot stays as the game
  // wrote it.
  moved["CurrentLocation"] = 3;
  std::ofstream(scratch / "data" / "Progress.slot", std::ios::trunc) << moved.dump();
  run = RunGame(args + "--frames 10", scratch);
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_NE(run.Stderr.find("mergecamp: scenes Boot -> Game -> SceneLoader -> Location_3\n"), std::string::npos)
      << run.Stderr;
}

// The start screen waits for the developer: nothing of the game starts, no save is touched.
TEST_F(Executable, TheBalancerSwitchOpensTheStartScreenFirst) {
  // A kept copy of a slot with known text: it must read back the same, and no slot of the same
  // name may appear in the data folder itself.
  fs::create_directories(scratch / "data" / "snap_kept");
  std::ofstream(scratch / "data" / "snap_kept" / "Economy.slot") << "{}";
  const auto run = RunGame("--headless " + Shipped() + "--balancer --frames 10", scratch);
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_NE(run.Stderr.find("mergecamp: scenes Balancer\n"), std::string::npos) << run.Stderr;
  EXPECT_EQ(run.Stderr.find("-> Boot"), std::string::npos) << run.Stderr;
  EXPECT_FALSE(fs::exists(scratch / "data" / "Economy.slot"));
  EXPECT_EQ(ReadFile(scratch / "data" / "snap_kept" / "Economy.slot"), "{}");
}

TEST_F(Executable, ATerminatedRunLeavesEverySlotLoadable) {
  const fs::path content = PlainContent(scratch);
  const fs::path out = scratch / "stdout.txt";
  // Saving every frame, stopped in the middle of the run.
  // SIGTERM, then two SIGINTs in a row: the second must not cut the final save short.
  for (const std::string signals : {"kill -TERM $pid", "kill -INT $pid; kill -INT $pid"}) {
    // The game runs in the background so the shell can signal it after a second; the time limit is
    // far too long to end it first. The closing wait makes the game's exit status the shell's own.
    // A shell without job control starts background commands with SIGINT ignored, so the second
    // case also needs the game to install its own handler.
    const std::string command = "MERGECAMP_SAVE_PERIOD=0 '" + std::string(MERGECAMP_EXE) + "' --headless --data-dir '" +
                                (scratch / "data").string() + "' --content '" + content.string() +
                                "' --seconds 10000000 >'" + out.string() + "' 2>/dev/null </dev/null & pid=$!; " +
                                "sleep 1; " + signals + "; wait $pid";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << signals << ": " << status;
    // A game that died of the signal would show up here as 128 plus its number, such as 143 for
    // SIGTERM.
    EXPECT_EQ(WEXITSTATUS(status), 0) << signals;
    EXPECT_NE(ReadFile(out).find("stopped after"), std::string::npos) << signals << ": " << ReadFile(out);
    // The data folder is kept between the two rounds, so the second start also has to load what
    // the first one saved while stopping.
    EXPECT_EQ(ReadSlots(scratch / "data").value("CurrentLocation", 0), 1) << signals;
  }
}

TEST_F(Executable, StartUpProblemsStopWithAClearMessage) {
  // A bad save period is refused before anything runs.
  auto run = RunGame(common + "--scene Empty --frames 1", scratch, "MERGECAMP_SAVE_PERIOD=soon");
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), 1) << run.Stderr;
  EXPECT_NE(run.Stderr.find("MERGECAMP_SAVE_PERIOD"), std::string::npos) << run.Stderr;

  // A scene of the chain that is not there names itself.
  const fs::path content = PlainContent(scratch);
  // The third scene of the start chain is taken from the copy, so the run starts normally and
  // fails only on the way.
  fs::remove(content / "scenes" / "SceneLoader.json");
  run = RunGame("--headless --data-dir '" + (scratch / "data").string() + "' --content '" + content.string() +
                    "' --frames 30",
                scratch);
  EXPECT_EQ(run.ExitCode, 1) << run.Stderr;
  EXPECT_NE(run.Stderr.find("cannot load scene \"SceneLoader\""), std::string::npos) << run.Stderr;
}

}  // namespace
