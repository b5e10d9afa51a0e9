/*
 * Checks how command-line arguments and an injected environment become options, an error or a text
 * to print, without starting the game. The fixture builds a small content folder on disk and
 * points the environment at it, and Parse hands both to ParseCommandLine. A result either runs
 * with its parsed options or exits with a code: 2 with an error line for refused input, 0 for help
 * and version. Tests change the environment between calls, and each call reads it as it stands at
 * that moment.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

namespace fs = std::filesystem;
using Mergecamp::Environment;
using Mergecamp::ParseCommandLine;
using Mergecamp::ParseResult;

class CommandLine : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the path, so TearDown has to empty it for the next one.
    root = fs::temp_directory_path() / ("mergecamp-cli-" + std::to_string(::getpid()));
    fs::create_directories(root / "content" / "scenes");
    // The one scene name this content folder offers. The unnamed stream closes at the end of the
    // statement, so the file is complete before a test parses anything.
    std::ofstream(root / "content" / "scenes" / "Showroom.json") << "{}";
    environment.Home = (root / "home").string();
    // The first candidate is never created, so taking the first entry without looking at the disk
    // would fail the ContentDir check.
    environment.ContentCandidates = {root / "missing", root / "content"};
  }
  void TearDown() override { fs::remove_all(root); }

  ParseResult Parse(std::vector<std::string> arguments) { return ParseCommandLine(arguments, environment); }

  fs::path root;
  Environment environment;
};

TEST_F(CommandLine, DefaultsFollowTheEnvironment) {
  auto result = Parse({});
  ASSERT_EQ(result.Action, ParseResult::Outcome::Run) << result.Error;
  EXPECT_EQ(result.Parsed.DataDir, root / "home" / ".local" / "share" / "mergecamp");
  EXPECT_EQ(result.Parsed.ContentDir, root / "content");  // the first candidate with scenes
  // No frame limit is an empty value rather than zero; zero itself is refused as an argument.
  EXPECT_FALSE(result.Parsed.Frames);
  EXPECT_FALSE(result.Parsed.SeedGiven);

  // Home is still set here, so this shows which of the two wins. The --data-dir case below beats
  // both and is used as given, with no "mergecamp" folder added.
  environment.XdgDataHome = (root / "xdg").string();
  result = Parse({});
  EXPECT_EQ(result.Parsed.DataDir, root / "xdg" / "mergecamp");

  result = Parse({"--data-dir", (root / "mine").string()});
  EXPECT_EQ(result.Parsed.DataDir, root / "mine");
}

TEST_F(CommandLine, GoodValuesAreParsed) {
  const auto result = Parse({"--headless", "--frames", "120", "--seconds", "2.5", "--seed", "18446744073709551615",
                             "--log-level", "error", "--scene", "Showroom", "--autoplay", "--language", "ru",
                             "--open-console"});
  ASSERT_EQ(result.Action, ParseResult::Outcome::Run) << result.Error;
  const auto& options = result.Parsed;
  EXPECT_TRUE(options.Headless);
  EXPECT_TRUE(options.Autoplay);
  EXPECT_TRUE(options.OpenConsole);
  EXPECT_EQ(options.Frames, 120);
  EXPECT_EQ(options.Seconds, 2.5);
  // The largest 64-bit value, 2^64 - 1. One more is among the refused cases, so together they pin
  // the upper end of the range.
  EXPECT_EQ(options.Seed, 18446744073709551615ULL);
  EXPECT_TRUE(options.SeedGiven);
  EXPECT_EQ(options.LogLevel, Engine::LogType::Error);
  EXPECT_EQ(options.Scene, "Showroom");
  EXPECT_EQ(options.Language, Quillfern::Localization::DeviceLanguage::Russian);
  EXPECT_EQ(Parse({"--language", "en"}).Parsed.Language, Quillfern::Localization::DeviceLanguage::English);
  // Unset: the saved choice or the device's language decides.
  EXPECT_FALSE(Parse({}).Parsed.Language.has_value());
}

TEST_F(CommandLine, TheBalancerSwitchIsOffUnlessGiven) {
  EXPECT_FALSE(Parse({}).Parsed.Balancer);
  // The switch goes together with --headless, but naming a scene beside it is refused, as the bad
  // cases show.
  const auto result = Parse({"--balancer", "--headless"});
  ASSERT_EQ(result.Action, ParseResult::Outcome::Run) << result.Error;
  EXPECT_TRUE(result.Parsed.Balancer);
}

// ErrorMentions is a part the message must contain, not the whole message, so the wording around
// it may change.
struct BadCase {
  std::vector<std::string> Arguments;
  std::string ErrorMentions;
};

TEST_F(CommandLine, BadValuesGiveOneLineAndExitCodeTwo) {
  // Limits are tested from just outside: 15 and 16385 fail as window sides, while 16 and 16384
  // pass in the window test below. The screenshot case without a limit fails because such a run
  // would have no end at which to take the picture.
  const std::vector<BadCase> cases = {
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "-3"}, "--frames"},
      {{"--frames", "ten"}, "--frames"},
      {{"--seconds", "0"}, "--seconds"},
      {{"--seconds", "nan"}, "--seconds"},
      {{"--seconds", "inf"}, "--seconds"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--seed", "12x"}, "--seed"},
      {{"--log-level", "Verbose"}, "Verbose"},
      {{"--scene", "../etc/passwd"}, "not a scene name"},
      {{"--scene", "Nowhere"}, "no scene named 'Nowhere'"},
      {{"--content", "/nonexistent-folder"}, "--content"},
      {{"--no-such-option"}, "no-such-option"},
      {{"--frames"}, "--frames"},
      {{"--window", "540"}, "--window"},
      {{"--window", "540x"}, "--window"},
      {{"--window", "x960"}, "--window"},
      {{"--window", "0x960"}, "--window"},
      {{"--window", "15x960"}, "--window"},
      {{"--window", "540x16385"}, "--window"},
      {{"--window", "540x960x2"}, "--window"},
      {{"--window", "wide x tall"}, "--window"},
      {{"--window", "99999999999x960"}, "--window"},
      {{"--screenshot", "shot.png"}, "--frames N or --seconds S"},
      {{"--screenshot", "", "--frames", "2"}, "--screenshot"},
      {{"--press", ""}, "--press"},
      {{"--press", "Canvas/\x01Button"}, "--press"},
      {{"--press", std::string(257, 'a')}, "--press"},
      {{"--balancer", "--scene", "Boot"}, "--balancer"},
      {{"--language", "de"}, "unknown language 'de' (en or ru)"},
      {{"--language", "english"}, "unknown language 'english'"},
      {{"--language", ""}, "--language"},
      {{"--language"}, "--language"},
  };
  for (const auto& c : cases) {
    const auto result = Parse(c.Arguments);
    // Names the case in the output of the checks that follow. An option given without its value
    // has only one argument, hence the size test before reading the second.
    SCOPED_TRACE(c.Arguments.front() + (c.Arguments.size() > 1 ? " " + c.Arguments[1] : ""));
    EXPECT_EQ(result.Action, ParseResult::Outcome::Exit);
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_NE(result.Error.find(c.ErrorMentions), std::string::npos) << result.Error;
    EXPECT_EQ(result.Error.find('\n'), std::string::npos) << result.Error;
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // prefix test.
    EXPECT_EQ(result.Error.rfind("mergecamp: error: ", 0), 0u) << result.Error;
  }
}

TEST_F(CommandLine, WindowSizesAndScreenshotsAreParsed) {
  auto result = Parse({"--window", "720x1280", "--screenshot", "shot.png", "--seconds", "1.5"});
  ASSERT_EQ(result.Action, ParseResult::Outcome::Run) << result.Error;
  EXPECT_TRUE(result.Parsed.WindowSizeGiven);
  EXPECT_EQ(result.Parsed.WindowWidth, 720);
  EXPECT_EQ(result.Parsed.WindowHeight, 1280);
  EXPECT_EQ(result.Parsed.Screenshot, "shot.png");

  // A capital X separates the sides as well, and a frame limit serves a screenshot just as a time
  // limit does.
  result = Parse({"--window", "16X16384", "--screenshot", "shot.png", "--frames", "1"});
  ASSERT_EQ(result.Action, ParseResult::Outcome::Run) << result.Error;
  EXPECT_EQ(result.Parsed.WindowWidth, 16);
  EXPECT_EQ(result.Parsed.WindowHeight, 16384);

  // Without --window: the portrait default, no screenshot.
  result = Parse({});
  // The flag is needed because an explicit 540x960 would give the same numbers as the default.
  EXPECT_FALSE(result.Parsed.WindowSizeGiven);
  EXPECT_EQ(result.Parsed.WindowWidth, 540);
  EXPECT_EQ(result.Parsed.WindowHeight, 960);
  EXPECT_TRUE(result.Parsed.Screenshot.empty());
}

TEST_F(CommandLine, PressesKeepTheirOrder) {
  // A repeated --press adds to the list instead of replacing the earlier value, and a path with
  // spaces stays one argument.
  const auto result = Parse({"--press", "Canvas/Settings Button", "--press", "Settings Modal(0)/Panel/SoundToggle"});
  ASSERT_EQ(result.Action, ParseResult::Outcome::Run) << result.Error;
  EXPECT_EQ(result.Parsed.Presses,
            (std::vector<std::string>{"Canvas/Settings Button", "Settings Modal(0)/Panel/SoundToggle"}));
}

TEST_F(CommandLine, MissingContentAndHomeAreReported) {
  environment.ContentCandidates = {root / "missing"};
  auto result = Parse({});
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_NE(result.Error.find("--content"), std::string::npos);

  // The content folder is put back before Home is taken away, so the second error can come only
  // from the data folder.
  environment.ContentCandidates = {root / "content"};
  environment.Home.reset();
  result = Parse({});
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_NE(result.Error.find("--data-dir"), std::string::npos);
}

TEST_F(CommandLine, HelpAndVersionExitCleanly) {
  auto result = Parse({"--version"});
  // The text to print arrives in Output, apart from Error, though the action is Exit as it is for
  // refused input.
  EXPECT_EQ(result.Action, ParseResult::Outcome::Exit);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output.rfind("mergecamp ", 0), 0u);

  result = Parse({"--help"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_NE(result.Output.find("--data-dir"), std::string::npos);
  // play.sh opens a window when the help mentions it.
  EXPECT_NE(result.Output.find("--window"), std::string::npos);
  EXPECT_NE(result.Output.find("--screenshot"), std::string::npos);
}

TEST_F(CommandLine, TheSavePeriodComesFromTheEnvironment) {
  EXPECT_EQ(Parse({}).Parsed.SavePeriod, 1.0);  // unset: once a second
  struct Case {
    const char* Text;
    bool Accepted;
    double Seconds;
  };
  // Both ends of the range, 0 and 86400, are accepted and 86401 is not. An empty text counts as
  // set and is refused, unlike the unset variable above. Seconds is not read for refused cases.
  for (const Case& c : {Case{"0", true, 0.0}, Case{"0.25", true, 0.25}, Case{"86400", true, 86400.0},
                        Case{"", false, 0}, Case{"-1", false, 0}, Case{"soon", false, 0}, Case{"1s", false, 0},
                        Case{"nan", false, 0}, Case{"inf", false, 0}, Case{"86401", false, 0}, Case{" 1", false, 0}}) {
    environment.SavePeriod = c.Text;
    const auto result = Parse({});
    if (c.Accepted) {
      EXPECT_EQ(result.Action, ParseResult::Outcome::Run) << c.Text << ": " << result.Error;
      // Exact comparison works since 0, 0.25 and 86400 have exact binary forms.
      EXPECT_EQ(result.Parsed.SavePeriod, c.Seconds) << c.Text;
    } else {
      EXPECT_EQ(result.ExitCode, 2) << c.Text;
      EXPECT_NE(result.Error.find("MERGECAMP_SAVE_PERIOD must be a number of seconds from 0 to 86400"),
                std::string::npos)
          << c.Text << ": " << result.Error;
    }
  }
}

}  // namespace
