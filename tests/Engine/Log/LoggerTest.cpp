/*
 * Checks the lines Logger writes to file sinks, which messages reach sinks and listeners, the
 * refusal of a file that cannot be opened, and the parsing of level names. The file tests share a
 * fixture that gives each its own temporary folder. Where lines are read back, the logger lives in
 * an inner scope, because the file is complete only once the logger has been destroyed.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Log/Logger.h"
#include "Engine/Object/Object.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace LoggerTests {

using Engine::LogType;

namespace fs = std::filesystem;

// The least an Object needs to be created, so that a message can be written with an object whose
// name ends up in the line.
class Named : public Engine::Object {
 public:
  Named(Engine::Application& app, std::string objectName) : Object(app, std::move(objectName)) {}
  std::string_view TypeName() const override { return "Named"; }
};

// A data folder of the test's own, removed afterwards.
class LoggerFiles : public testing::Test {
 protected:
  // The test name and process id keep parallel runs out of each other's folder. Removing it first
  // clears what an interrupted run with the same id may have left.
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::temp_directory_path() /
             ("mergecamp-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // A missing file gives no lines instead of an error, so callers assert the count before they
  // index.
  static std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The size is tested first because the subtraction would wrap round for a text shorter than the
  // ending. Only endings are compared, which leaves the start of a log line free to vary.
  static bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  }

  fs::path folder;
  Engine::Application app{Engine::ApplicationSettings{}};
};

TEST_F(LoggerFiles, FileSinkWritesTheTagBeforeTheMessage) {
  const fs::path file = folder / "logs" / "game.log";
  Named enemy(app, "Enemy_2");
  {
    Engine::Logger logger;
    ASSERT_TRUE(logger.AddFileSink(file));  // creates the folders
    logger.Write(LogType::Warning, "Battle", "Wave 3 lost", &enemy);
    // With an empty tag and no object, the line has neither the colon nor the brackets.
    logger.Write(LogType::Log, {}, "Saved");
  }  // closing the logger flushes the file
  const std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(EndsWith(lines[0], " [Warning] Battle: Wave 3 lost (Enemy_2)")) << lines[0];
  EXPECT_TRUE(EndsWith(lines[1], " [Log] Saved")) << lines[1];
}

TEST_F(LoggerFiles, MinimumLevelFiltersSinksButNotListeners) {
  const fs::path file = folder / "game.log";
  const fs::path errors = folder / "errors.log";
  // Declared outside the logger's scope because the listener below holds a reference to it.
  std::vector<std::string> heard;
  {
    Engine::Logger logger;
    ASSERT_TRUE(logger.AddFileSink(file));
    ASSERT_TRUE(logger.AddFileSink(errors, LogType::Error));  // a sink may ask for more
    logger.OnLogMessage.Add(std::function<void(const Engine::LogMessage&)>(
        [&heard](const Engine::LogMessage& m) { heard.push_back(m.Message); }));
    // Applies to sinks that were added earlier. The levels rise from Log through Warning, Assert
    // and Error to Exception, so the first file keeps three of the five messages. The second keeps
    // two, as its own Error level is stricter than Assert.
    logger.SetMinimumLevel(LogType::Assert);
    logger.Log("log");
    logger.LogWarning("warning");
    logger.LogAssert("assert");
    logger.LogError("error");
    logger.LogException("exception");
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"log", "warning", "assert", "error", "exception"}));
  const std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(EndsWith(lines[0], "] assert"));
  EXPECT_TRUE(EndsWith(lines[1], "] error"));
  EXPECT_TRUE(EndsWith(lines[2], "] exception"));
  const std::vector<std::string> errorLines = Lines(errors);
  ASSERT_EQ(errorLines.size(), 2u);
  EXPECT_TRUE(EndsWith(errorLines[0], "[Error] error"));
  EXPECT_TRUE(EndsWith(errorLines[1], "[Exception] exception"));
}

TEST_F(LoggerFiles, FileSinkThatCannotBeOpenedIsRefused) {
  fs::create_directories(folder);
  // A regular file stands where the log's parent folder would have to be, so opening fails
  // whatever rights the user has. The temporary stream closes at the end of the statement.
  std::ofstream(folder / "not-a-folder") << "x";
  Engine::Logger logger;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(logger.AddFileSink(folder / "not-a-folder" / "game.log"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot open log file"), std::string::npos);
}

TEST(Logger, ParseLogTypeAcceptsNamesInAnyCase) {
  const std::pair<const char*, LogType> accepted[] = {
      {"Error", LogType::Error}, {"assert", LogType::Assert},  {"WARNING", LogType::Warning},
      {"log", LogType::Log},     {"eXcEpTiOn", LogType::Exception},
  };
  for (const auto& [text, type] : accepted) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(Engine::ParseLogType(text).has_value());
    EXPECT_EQ(*Engine::ParseLogType(text), type);
  }
  // The whole text must match: a prefix, an extra letter, a leading space and a number are refused
  // alike.
  for (const char* text : {"", "warn", "Logs", " Log", "info", "Errorr", "3"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Engine::ParseLogType(text).has_value());
  }
}

}  // namespace
