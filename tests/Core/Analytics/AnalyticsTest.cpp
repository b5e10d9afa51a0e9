/*
 * Checks mission analytics at two points: the events the controller hands to its client, and the
 * text the JSON lines client puts on disk. The controller tests swap in a client that keeps events
 * in memory, while the file tests inject a fixed clock so that whole files can be compared byte
 * for byte. In each test the client is declared before the controller, which holds only a pointer
 * to it and so must not outlive it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Core/Analytics/AnalyticsController.h"
#include "Core/Analytics/JsonLinesAnalyticsClient.h"
#include "Core/Analytics/MemoryAnalyticsClient.h"
#include "Engine/Application.h"
#include "Support/SceneFixture.h"

namespace AnalyticsTests {

namespace fs = std::filesystem;
using Core::Analytics::AnalyticsController;
using Core::Analytics::JsonLinesAnalyticsClient;
using Core::Analytics::MemoryAnalyticsClient;
using Core::Analytics::MissionEvent;
using Core::Analytics::MissionEventKind;

// 2026-12-25 11:39:35.123 UTC
std::chrono::system_clock::time_point FixedTime() {
  // 1798198775 whole seconds since the Unix epoch plus 123 ms, so the expected stamps end in
  // .123Z.
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(1798198775123LL));
}

// Binary mode keeps line ends as written, so the comparison also covers the newline bytes. A file
// that cannot be opened reads as an empty string, which shows up as a failed comparison rather
// than an exception.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AnalyticsController, SendsEachMissionEventWithItsTypeIdAttemptAndScore) {
  struct Case {
    const char* Call;
    std::function<void(AnalyticsController&)> Log;
    MissionEvent Expected;
  };
  // Started events carry no score, completed and failed ones carry 0. A location takes no attempt
  // argument and reports attempt 1. The name is the type in lower case and the id adds the number
  // to it: "BossFight" with 7 gives "bossfight" and "bossfight_7".
  const Case cases[] = {
      {"LogLocationStarted(3)", [](AnalyticsController& a) { a.LogLocationStarted(3); },
       {MissionEventKind::Started, "Location", "location", "location_3", 1, std::nullopt, false}},
      {"LogLocationCompleted(3)", [](AnalyticsController& a) { a.LogLocationCompleted(3); },
       {MissionEventKind::Completed, "Location", "location", "location_3", 1, 0, false}},
      {"LogWaveStarted(12, 3, true)", [](AnalyticsController& a) { a.LogWaveStarted(12, 3, true); },
       {MissionEventKind::Started, "Wave", "wave", "wave_12", 3, std::nullopt, true}},
      {"LogWaveCompleted(12, 1, false)", [](AnalyticsController& a) { a.LogWaveCompleted(12, 1, false); },
       {MissionEventKind::Completed, "Wave", "wave", "wave_12", 1, 0, false}},
      {"LogWaveFailed(4, 2, false)", [](AnalyticsController& a) { a.LogWaveFailed(4, 2, false); },
       {MissionEventKind::Failed, "Wave", "wave", "wave_4", 2, 0, false}},
      {"LogMissionFailedEvent(\"BossFight\", 7, 5, true)",
       [](AnalyticsController& a) { a.LogMissionFailedEvent("BossFight", 7, 5, true); },
       {MissionEventKind::Failed, "BossFight", "bossfight", "bossfight_7", 5, 0, true}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Call);
    // A new client for each row, so the count of one event covers this call alone.
    MemoryAnalyticsClient client;
    AnalyticsController analytics(&client);
    test.Log(analytics);
    ASSERT_EQ(client.Events().size(), 1u);
    EXPECT_EQ(client.Events()[0], test.Expected);
  }
}

// The file other tools read: one object per line, keys in a fixed order, each line in the file
// as soon as its event is sent (the client is still open when the file is read).
TEST(JsonLinesAnalyticsClient, AppendsOneLinePerEventAsItIsSent) {
  TestSupport::TempDir data;
  const fs::path file = data.Path() / "analytics.jsonl";
  JsonLinesAnalyticsClient client(file, FixedTime);
  AnalyticsController analytics(&client);

  analytics.LogWaveFailed(4, 2, false);
  const std::string failed =
      R"({"kind":"mission_failed","type":"Wave","name":"wave","id":"wave_4","attempt":2,"score":0,)"
      R"("tutorial":false,"time":"2026-12-25T11:39:35.123Z"})"
      "\n";
  EXPECT_EQ(ReadFile(file), failed);

  // The first line is expected again in front of the second, which shows that a later event
  // appends and does not rewrite the file. A started event writes its missing score as null, not
  // as 0.
  analytics.LogLocationStarted(3);
  EXPECT_EQ(ReadFile(file), failed +
                                R"({"kind":"mission_started","type":"Location","name":"location","id":"location_3",)"
                                R"("attempt":1,"score":null,"tutorial":false,"time":"2026-12-25T11:39:35.123Z"})"
                                "\n");
}

// A run that crashed half-way through a line leaves it torn: the next run closes it off, so
// its own lines stay readable, and keeps what was there.
TEST(JsonLinesAnalyticsClient, ClosesATornLastLineBeforeAppending) {
  TestSupport::TempDir data;
  // One whole line followed by the start of another with no newline, as an interrupted write would
  // leave it.
  const std::string before = R"({"kind":"mission_started","type":"Wave","name":"wave","id":"wave_1","attempt":1,)"
                             R"("score":null,"tutorial":true,"time":"2026-12-25T11:00:00.000Z"})"
                             "\n"
                             R"({"kind":"mission_comp)";
  const fs::path file = data.Write("analytics.jsonl", before);
  {
    // The inner block destroys the client, and with it its hold on the file, before the file is
    // read.
    JsonLinesAnalyticsClient client(file, FixedTime);
    AnalyticsController(&client).LogWaveCompleted(1, 1, true);
  }
  // Only a newline goes between the old text and the new line: the torn piece stays as a line of
  // its own and the new object starts on a fresh one.
  EXPECT_EQ(ReadFile(file), before + "\n" +
                                R"({"kind":"mission_completed","type":"Wave","name":"wave","id":"wave_1",)"
                                R"("attempt":1,"score":0,"tutorial":true,"time":"2026-12-25T11:39:35.123Z"})"
                                "\n");
}

// Analytics never stops the game: a file that cannot be written is reported once and the
// events are dropped.
TEST(JsonLinesAnalyticsClient, ReportsAnUnwritableFileOnceAndGoesOn) {
  TestSupport::TempDir data;
  // A plain file named "blocked" makes the path blocked/analytics.jsonl impossible to open,
  // because its parent is not a folder.
  data.Write("blocked", "a file where the folder should be");
  Engine::Application app(TestSupport::SettingsFor(data.Path(), data.Path()));
  // Capturing begins before the client exists, so the warning is counted whether it comes from the
  // constructor or from the first event.
  TestSupport::LogCapture log(app.GetLogger());
  JsonLinesAnalyticsClient client(data.Path() / "blocked" / "analytics.jsonl", FixedTime);
  AnalyticsController analytics(&client);
  analytics.LogWaveStarted(1, 1, false);
  analytics.LogWaveFailed(1, 1, false);
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_NE(log.Warnings()[0].find("Analytics events cannot be written to "), std::string::npos);
  EXPECT_NE(log.Warnings()[0].find("blocked/analytics.jsonl"), std::string::npos);
}

TEST(JsonLinesAnalyticsClient, EscapesTextAndStampsUtcToTheMillisecond) {
  // Quotes and a newline sit in both type and name; a raw newline would split the object over two
  // lines and break the one-object-per-line format.
  MissionEvent event{MissionEventKind::Started, "Say \"hi\"\n", "say \"hi\"\n", "say_1", 1, std::nullopt, false};
  EXPECT_EQ(JsonLinesAnalyticsClient::ToLine(event, std::chrono::system_clock::time_point{}),
            R"({"kind":"mission_started","type":"Say \"hi\"\n","name":"say \"hi\"\n","id":"say_1","attempt":1,)"
            R"("score":null,"tutorial":false,"time":"1970-01-01T00:00:00.000Z"})");
  // 123 ms plus 999 µs is 123.999 ms and still prints .123: the fraction is cut off, not rounded
  // up to .124.
  EXPECT_EQ(JsonLinesAnalyticsClient::FormatTime(FixedTime() + std::chrono::microseconds(999)),
            "2026-12-25T11:39:35.123Z");
}

}  // namespace AnalyticsTests
