#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Application.h"
#include "Engine/IO/Clipboard.h"
#include "Engine/Log/Logger.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Text.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteConsole.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteLogItemView.h"
#include "Quillfern/TestingGameplay/QuillfernGameplayTestSuite.h"
#include "Quillfern/TestingGameplay/ShakeDetector.h"
#include "Support/SceneFixture.h"

namespace GameplayTestSuiteConsoleTests {

using Engine::LogType;
using Quillfern::TestingGameplay::GameplayTestSuiteConsole;
using Quillfern::TestingGameplay::GameplayTestSuiteLogItemView;
using Quillfern::TestingGameplay::QuillfernGameplayTestSuite;
using Quillfern::TestingGameplay::ShakeDetector;

class FakeClipboard final : public Engine::IO::Clipboard {
 public:
  void SetText(std::string_view value) override {
    text = std::string(value);
    ++copies;
  }
  std::string GetText() const override { return text; }
  std::string text;
  int copies = 0;
};

class GameplayConsole : public testing::Test {
 protected:
  Engine::Logger logger;
  FakeClipboard clipboard;
  GameplayTestSuiteConsole console{logger, clipboard};
};

// What the list holds after a run of messages: ordinary lines make room once there are more
// than 100, errors and exceptions never do, and a later ordinary line drops the oldest message
// whatever its type.
TEST_F(GameplayConsole, TheLimitDropsTheOldestButNeverForAnErrorOrException) {
  struct Case {
    const char* Name;
    std::vector<std::pair<LogType, int>> Runs;  // (type, count) in order
    std::size_t Held;
    std::string First;  // the oldest message left
  };
  const std::vector<Case> cases = {
      {"100 logs", {{LogType::Log, 100}}, 100, "Log 0"},
      {"101 logs keep the last 100", {{LogType::Log, 101}}, 100, "Log 1"},
      {"101 warnings keep the last 100", {{LogType::Warning, 101}}, 100, "Warning 1"},
      {"101 asserts keep the last 100", {{LogType::Assert, 101}}, 100, "Assert 1"},
      {"101 errors keep all", {{LogType::Error, 101}}, 101, "Error 0"},
      {"101 exceptions keep all", {{LogType::Exception, 101}}, 101, "Exception 0"},
      {"an error past the limit keeps all", {{LogType::Log, 100}, {LogType::Error, 1}}, 101, "Log 0"},
      {"a log after errors drops the oldest error", {{LogType::Error, 101}, {LogType::Log, 1}}, 101, "Error 1"},
      {"errors stop at the hard limit", {{LogType::Error, GameplayTestSuiteConsole::MaxKeptLog + 5}},
       GameplayTestSuiteConsole::MaxKeptLog, "Error 5"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.Name);
    console.ClearLogs();
    for (const auto& [type, count] : each.Runs) {
      for (int i = 0; i < count; ++i) logger.Write(type, {}, std::string(Engine::ToString(type)) + " " + std::to_string(i));
    }
    ASSERT_EQ(console.LogMessages().size(), each.Held);
    EXPECT_EQ(console.LogMessages().front().Message, each.First);
  }
}

TEST_F(GameplayConsole, EachMessageIsRaisedWithItsTextOriginAndType) {
  std::vector<Quillfern::TestingGameplay::LogMessage> received;
  auto subscription = Engine::Subscribe(console.OnNewLogReceived, [&](const auto& message) { received.push_back(message); });
  logger.SetFrame(7);
  logger.Write(LogType::Warning, "Battle", "Wave lost");
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].Message, "Battle: Wave lost");
  EXPECT_EQ(received[0].StackTrace, "frame 7, tag Battle");
  EXPECT_EQ(received[0].Type, LogType::Warning);
}

TEST_F(GameplayConsole, CopyJoinsMessageAndOriginWithNothingBetweenEntries) {
  console.OnHandlerLog("first", "at a", LogType::Log);
  console.OnHandlerLog("second", "at b", LogType::Error);
  console.CopyLogsToClipboard();
  EXPECT_EQ(clipboard.text, "first at asecond at b");
}

TEST_F(GameplayConsole, DisposeStopsTheCaptureAndKeepsWhatItHas) {
  logger.Log("before");
  console.Dispose();
  logger.Log("after");
  ASSERT_EQ(console.LogMessages().size(), 1u);
  EXPECT_EQ(console.LogMessages()[0].Message, "before");
  console.ClearLogs();
  EXPECT_TRUE(console.LogMessages().empty());
}

TEST(LogItemView, ColoursByLevel) {
  struct Case {
    LogType Type;
    Engine::Color Expected;
  };
  const Case cases[] = {{LogType::Warning, {1, 0.92156863f, 0.015686275f, 1}},
                        {LogType::Log, {1, 1, 1, 1}},
                        {LogType::Error, {1, 0, 0, 1}},
                        {LogType::Assert, {1, 0, 0, 1}},
                        {LogType::Exception, {1, 0, 0, 1}}};
  for (const Case& each : cases) {
    SCOPED_TRACE(std::string(Engine::ToString(each.Type)));
    const Engine::Color color = GameplayTestSuiteLogItemView::ColorOf(each.Type);
    EXPECT_FLOAT_EQ(color.R, each.Expected.R);
    EXPECT_FLOAT_EQ(color.G, each.Expected.G);
    EXPECT_FLOAT_EQ(color.B, each.Expected.B);
    EXPECT_FLOAT_EQ(color.A, each.Expected.A);
  }
}

TEST(LogItemView, RowsShowTheFirstLineCutWithoutSplittingACharacter) {
  EXPECT_EQ(GameplayTestSuiteLogItemView::RowText("one\ntwo"), "one");
  const std::string longLine(GameplayTestSuiteLogItemView::MaxRowCharacters + 5, 'x');
  EXPECT_EQ(GameplayTestSuiteLogItemView::RowText(longLine),
            std::string(GameplayTestSuiteLogItemView::MaxRowCharacters, 'x') + "...");
  // A two-byte character straddling the cut is left out whole.
  std::string straddling(GameplayTestSuiteLogItemView::MaxRowCharacters - 1, 'x');
  straddling += "\xC3\xA9tail";
  EXPECT_EQ(GameplayTestSuiteLogItemView::RowText(straddling),
            std::string(GameplayTestSuiteLogItemView::MaxRowCharacters - 1, 'x') + "...");
}

// With the defaults the threshold becomes 4 (2 g squared) and the filter factor 1/60; a jolt
// opens the popup when its difference from the slow average reaches 2 g, not below.
TEST(ShakeDetectorTest, ThresholdsWithTheDefaults) {
  const glm::vec3 still(0, 0, -1);
  struct Case {
    const char* Name;
    glm::vec3 Jolt;
    bool Shakes;
  };
  // After one Refresh the average has moved by f = 1/60 towards the jolt, so the difference is
  // (1 - f) times the jolt's step from the still reading.
  constexpr float f = 1.0f / 60.0f;
  const Case cases[] = {
      {"still", still, false},
      {"1.9 g", still + glm::vec3(1.9f, 0, 0), false},
      {"just short of 2 g after filtering", still + glm::vec3(2.0f, 0, 0), false},
      {"2 g after filtering", still + glm::vec3(2.0f / (1 - f) + 1e-4f, 0, 0), true},
      {"3 g on two axes", still + glm::vec3(0, 3.0f, -3.0f), true},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.Name);
    ShakeDetector detector;
    detector.Init(still);
    EXPECT_FLOAT_EQ(detector.ShakeDetectionThreshold(), 4.0f);
    EXPECT_FLOAT_EQ(detector.LowPassFilterFactor(), f);
    int shakes = 0;
    detector.OnShaked.AddBaseListener(std::function<void()>([&] { ++shakes; }));
    detector.Refresh(each.Jolt);
    EXPECT_EQ(shakes, each.Shakes ? 1 : 0);
  }
}

TEST(ShakeDetectorTest, ASecondInitDoesNotSquareAgainAndASlowTiltIsNoShake) {
  ShakeDetector detector;
  detector.Init({0, 0, -1});
  detector.Init({0, 0, -1});
  EXPECT_FLOAT_EQ(detector.ShakeDetectionThreshold(), 4.0f);
  int shakes = 0;
  detector.OnShaked.AddBaseListener(std::function<void()>([&] { ++shakes; }));
  // Turning the phone over in a second: the average follows closely enough.
  for (int frame = 1; frame <= 60; ++frame) {
    const float t = static_cast<float>(frame) / 60.0f;
    detector.Refresh({0, 0, -1 + 2 * t});
  }
  EXPECT_EQ(shakes, 0);
}

class GameplaySuite : public testing::Test {
 protected:
  GameplaySuite() : app(TestSupport::SettingsFor(data.Path())) {}
  TestSupport::TempDir data;
  Engine::Application app;
};

TEST_F(GameplaySuite, WithoutASuiteInstanceWarnsAndAnswersNothing) {
  TestSupport::LogCapture log(app.GetLogger());
  EXPECT_EQ(QuillfernGameplayTestSuite::Instance(app), nullptr);
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"QuillfernGameplayTestSuite: plugin isn't initialized."});
}

// A, B, C on tabs Location, Resources, Location: two tabs in first-use order, Location with A
// then C; the tab names compare exactly.
TEST_F(GameplaySuite, ButtonsGroupByTabInRegistrationOrder) {
  auto& object = app.Scenes().GetActiveScene().CreateGameObject("Suite");
  auto* suite = &object.AddComponent<QuillfernGameplayTestSuite>();
  EXPECT_EQ(QuillfernGameplayTestSuite::Instance(app), suite);
  suite->AddButton("Location", "A", {});
  suite->AddButton("Resources", "B", {});
  suite->AddButton("Location", "C", {});
  suite->AddButton("location", "D", {});
  const auto& tabs = suite->TabButtons();
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(tabs[0].Name, "Location");
  ASSERT_EQ(tabs[0].TestButtonsByTab.size(), 2u);
  EXPECT_EQ(tabs[0].TestButtonsByTab[0].TitleText, "A");
  EXPECT_EQ(tabs[0].TestButtonsByTab[1].TitleText, "C");
  EXPECT_EQ(tabs[1].Name, "Resources");
  EXPECT_EQ(tabs[2].Name, "location");
  suite->ClearTabButtonsInfo();
  EXPECT_TRUE(suite->TabButtons().empty());
}

// The smoothed frame time starts at 0 and approaches the frame time by a tenth each frame: the
// counter reads very high at first and FPS: 60 after a few seconds at 1/60 s.
TEST_F(GameplaySuite, TheFpsCounterSettlesOnTheFrameRate) {
  auto& object = app.Scenes().GetActiveScene().CreateGameObject("Suite");
  auto& label = app.Scenes().GetActiveScene().CreateGameObject("FPS");
  auto* text = &label.AddComponent<Engine::UI::Text>();
  auto* suite = &object.AddComponent<QuillfernGameplayTestSuite>();
  Engine::Ref<Engine::UI::Text> ref(text);
  // No template here: the label is wired the way a template's reference would be.
  std::get<1>(QuillfernGameplayTestSuite::Fields()).Of(*suite) = ref;
  label.SetActive(false);
  suite->OnSwitchFPSHandler();
  EXPECT_TRUE(label.ActiveSelf());
  app.Step(1.0f / 60.0f);
  EXPECT_EQ(text->GetText(), "FPS: 600");
  for (int frame = 0; frame < 300; ++frame) app.Step(1.0f / 60.0f);
  EXPECT_EQ(text->GetText(), "FPS: 60");
  suite->OnSwitchFPSHandler();
  EXPECT_FALSE(label.ActiveSelf());
  text->SetText("off");
  app.Step(1.0f / 60.0f);
  EXPECT_EQ(text->GetText(), "off");
}

}  // namespace GameplayTestSuiteConsoleTests
