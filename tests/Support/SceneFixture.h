#pragma once
// Helpers for engine tests: a headless application over a throw-away content folder, and a
// capture of what the application logged.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Log/Logger.h"

namespace TestSupport {

// A fresh folder under the system temp folder, removed again at the end of the test.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "mergecamp-test-";
    if (test != nullptr) name += std::string(test->test_suite_name()) + "-" + test->name() + "-";
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    root =
        std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return root; }
  // Writes text to a file below the folder, creating its folders.
  std::filesystem::path Write(const std::string& relative, std::string_view text) const {
    const std::filesystem::path file = root / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    return file;
  }

 private:
  std::filesystem::path root;
};

class LogCapture {
 public:
  explicit LogCapture(Engine::Logger& logger)
      : subscription(Engine::Subscribe(logger.OnLogMessage,
                                       [this](const Engine::LogMessage& message) { messages.push_back(message); })) {}
  enum AllowFreshCampTag { FreshCamp };
  LogCapture(Engine::Logger& logger, AllowFreshCampTag) : LogCapture(logger) { allowFreshCamp = true; }

  std::vector<Engine::LogMessage> messages;

  // Every message of that type, as logged.
  std::vector<std::string> Texts(Engine::LogType type) const {
    std::vector<std::string> out;
    for (const auto& message : messages) {
      if (message.Type == type) out.push_back(message.Message);
    }
    return out;
  }
  std::vector<std::string> Warnings() const { return Filtered(Engine::LogType::Warning); }
  std::vector<std::string> Errors() const { return Filtered(Engine::LogType::Error); }
  // Every message above the information level: warnings, errors, asserts, exceptions.
  std::vector<std::string> Problems() const {
    std::vector<std::string> texts;
    for (const auto& message : messages) {
      if (message.Type != Engine::LogType::Log && !Allowed(message.Message)) texts.push_back(message.Message);
    }
    return texts;
  }

  // A fresh camp logs two errors by design: the worker count read while no worker is bought,
  // and a product's stock read before its building adds it. Tests of a booted location that
  // are about something else leave them out of Warnings(), Errors() and Problems().
  static bool IsFreshCampMessage(const std::string& text) {
    static const std::string noWorkers = "HasWorkers(): You has no workers!";
    static const std::string notFound = "Not found ";
    static const std::string inSlot = " in EconomySlot";
    return text == noWorkers || (text.size() > notFound.size() + inSlot.size() && text.starts_with(notFound) &&
                                 text.ends_with(inSlot) && text.find(' ', notFound.size()) == text.size() - inSlot.size());
  }
  void AllowFreshCamp() { allowFreshCamp = true; }

 private:
  bool Allowed(const std::string& text) const { return allowFreshCamp && IsFreshCampMessage(text); }
  std::vector<std::string> Filtered(Engine::LogType type) const {
    std::vector<std::string> out;
    for (const auto& message : messages) {
      if (message.Type == type && !Allowed(message.Message)) out.push_back(message.Message);
    }
    return out;
  }

  Engine::Subscription subscription;
  bool allowFreshCamp = false;
};

inline Engine::ApplicationSettings SettingsFor(const std::filesystem::path& contentDir,
                                              const std::filesystem::path& dataDir) {
  Engine::ApplicationSettings settings;
  settings.ContentDir = contentDir;
  settings.DataDir = dataDir;
  return settings;
}

inline Engine::ApplicationSettings SettingsFor(const std::filesystem::path& contentDir) {
  Engine::ApplicationSettings settings;
  settings.ContentDir = contentDir;
  settings.DataDir = contentDir / "userdata";
  return settings;
}

}  // namespace TestSupport
