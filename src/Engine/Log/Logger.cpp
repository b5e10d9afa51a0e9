/*
 * Turns each log call into a LogMessage, prints it to the sinks whose severity limits it meets,
 * then raises OnLogMessage whether or not a sink printed it. Comparisons go through Severity(),
 * since the LogType numbers do not rank the levels. Sinks are spdlog objects called directly,
 * without an spdlog logger in between.
 */
#include "Engine/Log/Logger.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>

#include "Engine/Application.h"
#include "Engine/Object/Object.h"

namespace Engine {

namespace {

// Indexed by LogType's numeric value in ToString and cast back from the index in ParseLogType, so
// the order must match the enum.
constexpr std::string_view names[] = {"Error", "Assert", "Warning", "Log", "Exception"};

spdlog::level::level_enum ToSpdlog(LogType type) {
  switch (type) {
    case LogType::Log: return spdlog::level::info;
    case LogType::Warning: return spdlog::level::warn;
    case LogType::Assert:
    case LogType::Error: return spdlog::level::err;
    case LogType::Exception: return spdlog::level::critical;
  }
  return spdlog::level::info;
}

}  // namespace

std::string_view ToString(LogType type) {
  // A negative value becomes a huge index here and falls back to "Log" like other unknown values.
  const auto index = static_cast<std::size_t>(type);
  return index < std::size(names) ? names[index] : "Log";
}

std::optional<LogType> ParseLogType(std::string_view text) {
  for (std::size_t i = 0; i < std::size(names); ++i) {
    const std::string_view name = names[i];
    // Sizes are compared first because std::equal reads as many characters from text as name has.
    if (name.size() == text.size() &&
        std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      return static_cast<LogType>(i);
    }
  }
  return std::nullopt;
}

int Severity(LogType type) {
  switch (type) {
    case LogType::Log: return 0;
    case LogType::Warning: return 1;
    case LogType::Assert: return 2;
    case LogType::Error: return 3;
    case LogType::Exception: return 4;
  }
  return 0;
}

Logger::Logger() = default;

Logger::~Logger() {
  for (auto& sink : sinks) sink.Output->flush();
}

void Logger::Write(LogType type, std::string_view tag, std::string_view message, const Object* context) {
  LogMessage item;
  item.Type = type;
  item.Tag = tag;
  item.Message = message;
  if (context != nullptr) {
    // The id and name are stored instead of the pointer, so the message does not depend on the
    // object staying alive.
    item.Context = context->GetId();
    item.ContextName = context->GetName();
  }
  item.Frame = frame;
  // A message must pass this limit and the sink's own, so the stricter one decides.
  if (!sinks.empty() && Severity(type) >= Severity(minimumLevel)) {
    // Filtering is ours (by severity, per sink); spdlog only writes the lines.
    std::string line = "[";
    line += ToString(type);
    line += "] ";
    line += FormatLine(item);
    // The record refers to line's characters without copying them, so line must outlive the loop.
    const spdlog::details::log_msg record("mergecamp", ToSpdlog(type), line);
    for (auto& sink : sinks) {
      if (Severity(type) < Severity(sink.Minimum)) continue;
      sink.Output->log(record);
      // Warnings and above are pushed out at once; lesser messages may wait in the sink's buffer.
      if (Severity(type) >= Severity(LogType::Warning)) sink.Output->flush();
    }
  }
  OnLogMessage.Invoke(item);
}

std::string Logger::FormatLine(const LogMessage& message) {
  std::string line;
  // The 8 covers the added punctuation, at most 5 characters: ": ", " (" and ")". Tag "Save",
  // message "failed" and context "Player" give "Save: failed (Player)".
  line.reserve(message.Tag.size() + message.Message.size() + message.ContextName.size() + 8);
  if (!message.Tag.empty()) {
    line += message.Tag;
    line += ": ";
  }
  line += message.Message;
  if (!message.Context.IsNull()) {
    line += " (";
    line += message.ContextName;
    line += ')';
  }
  return line;
}

void Logger::SetMinimumLevel(LogType type) { minimumLevel = type; }

void Logger::AddStderrSink(LogType minimum) {
  auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
  // Prints the text alone, as Write has already put the level in front.
  sink->set_pattern("%v");
  sinks.push_back({std::move(sink), minimum});
}

bool Logger::AddFileSink(const std::filesystem::path& file, LogType minimum) {
  std::error_code error;
  // The error code keeps this call from throwing; a folder that could not be made shows when
  // opening the file fails below.
  std::filesystem::create_directories(file.parent_path(), error);
  try {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string());
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e %v");
    sinks.push_back({std::move(sink), minimum});
    return true;
  } catch (const spdlog::spdlog_ex& failure) {
    std::fprintf(stderr, "cannot open log file %s: %s\n", file.string().c_str(), failure.what());
    return false;
  }
}

void Logger::ClearSinks() {
  for (auto& sink : sinks) sink.Output->flush();
  sinks.clear();
}

void Logger::ErrorToCurrent(std::string_view message) {
  if (Application* application = Application::Current()) {
    application->GetLogger().LogError(message);
    return;
  }
  // The length is passed explicitly because a string_view need not end in a null character.
  std::fprintf(stderr, "[error] %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace Engine
