#pragma once
// The engine's log: every message has a level, an optional tag and an optional context
// object. Listeners of OnLogMessage see every message (the developer console reads it);
// sinks (stderr, a file) print those at or above the minimum severity.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Object/ObjectTable.h"

namespace spdlog {
namespace sinks {
class sink;
}
}  // namespace spdlog

namespace Engine {

class Object;

// The numbers are the log's own and are kept; they are not a severity order (see Severity).
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

std::string_view ToString(LogType type);
// Accepts the names above, any case ("warning", "Log").
std::optional<LogType> ParseLogType(std::string_view text);
// Log < Warning < Assert < Error < Exception.
int Severity(LogType type);

struct LogMessage {
  LogType Type = LogType::Log;
  std::string Tag;      // empty when untagged
  std::string Message;
  ObjectId Context;     // null when there is none
  std::string ContextName;
  std::int64_t Frame = 0;
};

class Logger {
 public:
  Logger();
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  void Write(LogType type, std::string_view tag, std::string_view message, const Object* context = nullptr);

  void Log(std::string_view message, const Object* context = nullptr) { Write(LogType::Log, {}, message, context); }
  void LogWarning(std::string_view message, const Object* context = nullptr) {
    Write(LogType::Warning, {}, message, context);
  }
  void LogError(std::string_view message, const Object* context = nullptr) {
    Write(LogType::Error, {}, message, context);
  }
  void LogException(std::string_view message, const Object* context = nullptr) {
    Write(LogType::Exception, {}, message, context);
  }
  void LogAssert(std::string_view message, const Object* context = nullptr) {
    Write(LogType::Assert, {}, message, context);
  }

  // Raised for every message, whatever the minimum severity of the sinks.
  Event<const LogMessage&> OnLogMessage;

  // Sinks print messages of this severity and above (each sink may ask for more).
  void SetMinimumLevel(LogType type);
  LogType MinimumLevel() const { return minimumLevel; }

  // Sinks print "[Level] line" (see FormatLine); a sink skips messages below its minimum.
  void AddStderrSink(LogType minimum = LogType::Log);
  // Appends to the file, creating its folder; false (and a message on stderr) when it cannot.
  bool AddFileSink(const std::filesystem::path& file, LogType minimum = LogType::Log);
  void ClearSinks();

  // The frame number stamped on messages; the loop keeps it current.
  void SetFrame(std::int64_t value) { frame = value; }

  // The line a sink prints for a message, without the level prefix.
  static std::string FormatLine(const LogMessage& message);
  // An error for code that has no application at hand (data records, reactive types): the log
  // of the running application (Application::Current), or stderr when none runs.
  static void ErrorToCurrent(std::string_view message);

 private:
  struct Sink {
    std::shared_ptr<spdlog::sinks::sink> Output;
    LogType Minimum;
  };
  std::vector<Sink> sinks;
  LogType minimumLevel = LogType::Log;
  std::int64_t frame = 0;
};

}  // namespace Engine
