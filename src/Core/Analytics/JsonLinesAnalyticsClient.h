#pragma once
// Appends each mission event as one JSON object on a line of its own to a file
// (analytics.jsonl in the data folder), keys in this order:
//
//   {"kind":"mission_failed","type":"Wave","name":"wave","id":"wave_4","attempt":2,"score":0,
//    "tutorial":false,"time":"2026-12-25T11:39:35.123Z"}
//
// "score" is null for started missions; "time" is UTC to the millisecond. Each line goes to
// the system in one write as it is sent, with no buffer of our own, so a crash of the game
// loses at most the event being written. (No fsync: that would guard against power cuts at the
// cost of a stall per event on the main thread.) A line torn by a crash is closed with a line
// break before the next run appends, so every later line stays readable.
//
// A file that cannot be opened or written is logged once (tag Common) until writing works
// again; the events meanwhile are dropped. The file is opened on the first event.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "Core/Analytics/IAnalyticsClient.h"

namespace Core::Analytics {

class JsonLinesAnalyticsClient final : public IAnalyticsClient {
 public:
  static constexpr const char* FileName = "analytics.jsonl";
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // An empty path writes nothing. Without a clock the system clock stamps the events.
  explicit JsonLinesAnalyticsClient(std::filesystem::path file, Clock clock = {});
  ~JsonLinesAnalyticsClient() override;
  JsonLinesAnalyticsClient(const JsonLinesAnalyticsClient&) = delete;
  JsonLinesAnalyticsClient& operator=(const JsonLinesAnalyticsClient&) = delete;

  void Send(const MissionEvent& event) override;

  const std::filesystem::path& FilePath() const { return file; }
  // The line an event is written as, without its line break.
  static std::string ToLine(const MissionEvent& event, std::chrono::system_clock::time_point time);
  // "2026-12-25T11:39:35.123Z"
  static std::string FormatTime(std::chrono::system_clock::time_point time);

 private:
  bool Open();
  void Close();
  bool WriteAll(const std::string& bytes);
  void ReportFailure(int error);

  std::filesystem::path file;
  Clock clock;
  int descriptor = -1;
  bool failing = false;
};

}  // namespace Core::Analytics
