/*
 * Turns mission events into JSON text and appends them to a file through a POSIX descriptor. Send
 * drives the rest: it builds the line, has Open provide a descriptor, then hands the bytes to
 * WriteAll. The descriptor stays open between events and is -1 while there is none; failing
 * remembers that a failure has been logged.
 */
#include "Core/Analytics/JsonLinesAnalyticsClient.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "Core/Logger/Log.h"

namespace Core::Analytics {

using Core::Logger::Log;
using Core::Logger::LogTag;

const char* KindName(MissionEventKind kind) {
  switch (kind) {
    case MissionEventKind::Started:
      return "mission_started";
    case MissionEventKind::Completed:
      return "mission_completed";
    case MissionEventKind::Failed:
      return "mission_failed";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "mission_unknown";
}

JsonLinesAnalyticsClient::JsonLinesAnalyticsClient(std::filesystem::path path, Clock now)
    : file(std::move(path)), clock(std::move(now)) {
  if (!clock) clock = [] { return std::chrono::system_clock::now(); };
}

JsonLinesAnalyticsClient::~JsonLinesAnalyticsClient() { Close(); }

std::string JsonLinesAnalyticsClient::FormatTime(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // Rounding down, not towards zero, keeps the millisecond part within 0 to 999 before 1970 too:
  // -1 ms becomes second -1 plus 999 ms, printed as 1969-12-31T23:59:59.999Z.
  const auto milliseconds = floor<std::chrono::milliseconds>(time);
  const auto seconds = floor<std::chrono::seconds>(milliseconds);
  const std::time_t whole = system_clock::to_time_t(seconds);
  std::tm utc{};
  gmtime_r(&whole, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>((milliseconds - seconds).count()));
  return text;
}

std::string JsonLinesAnalyticsClient::ToLine(const MissionEvent& event, std::chrono::system_clock::time_point time) {
  // ordered_json keeps the keys as inserted; plain json would sort them and put "attempt" first.
  nlohmann::ordered_json line;
  line["kind"] = KindName(event.Kind);
  line["type"] = event.Type;
  line["name"] = event.Name;
  line["id"] = event.Id;
  line["attempt"] = event.Attempt;
  // The test is whether a score is present, so a score of 0 is written as 0, not null.
  line["score"] = event.Score ? nlohmann::ordered_json(*event.Score) : nlohmann::ordered_json(nullptr);
  line["tutorial"] = event.IsTutorial;
  line["time"] = FormatTime(time);
  // Text that is not UTF-8 is replaced rather than thrown over.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonLinesAnalyticsClient::Send(const MissionEvent& event) {
  if (file.empty()) return;
  const std::string line = ToLine(event, clock()) + "\n";
  if (!Open()) return;
  if (!WriteAll(line)) {
    // Part of the line may be in the file: reopening closes it off before the next one.
    Close();
    return;
  }
  if (failing) Log::Trace(LogTag::Common, "Analytics events are written to " + file.string() + " again");
  // Cleared only after a whole line is written; an open that succeeds before a failing write does
  // not cause a second warning.
  failing = false;
}

bool JsonLinesAnalyticsClient::Open() {
  if (descriptor >= 0) return true;
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  // Read access is needed for the pread below, which fetches the last byte.
  descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    ReportFailure(errno);
    return false;
  }
  struct stat status {};
  char last = '\n';
  // An empty file, or one whose last byte cannot be read, counts as properly ended and gets no
  // extra line break.
  if (::fstat(descriptor, &status) == 0 && status.st_size > 0 &&
      ::pread(descriptor, &last, 1, status.st_size - 1) == 1 && last != '\n') {
    if (!WriteAll("\n")) {
      Close();
      return false;
    }
  }
  return true;
}

void JsonLinesAnalyticsClient::Close() {
  if (descriptor >= 0) ::close(descriptor);
  descriptor = -1;
}

bool JsonLinesAnalyticsClient::WriteAll(const std::string& bytes) {
  std::size_t written = 0;
  // A write may take fewer bytes than offered: if 120 of 200 are taken, the next call offers the
  // remaining 80. EINTR means nothing was taken, so the same bytes are offered again.
  while (written < bytes.size()) {
    const ssize_t result = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (result < 0) {
      if (errno == EINTR) continue;
      ReportFailure(errno);
      return false;
    }
    written += static_cast<std::size_t>(result);
  }
  return true;
}

void JsonLinesAnalyticsClient::ReportFailure(int error) {
  if (failing) return;
  failing = true;
  Log::TraceWarning(LogTag::Common, "Analytics events cannot be written to " + file.string() + ": " +
                                        std::generic_category().message(error) + "; they are dropped");
}

}  // namespace Core::Analytics
