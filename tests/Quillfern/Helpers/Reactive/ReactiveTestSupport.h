#pragma once
// Shared by the reactive tests: an application whose engine log is captured, so tests can check
// the exact error texts the reactive types report.

#include <functional>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Log/Logger.h"

namespace ReactiveTest {

class LogCapture {
 public:
  LogCapture() : application(Engine::ApplicationSettings{}) {
    application.GetLogger().OnLogMessage.Add(std::function<void(const Engine::LogMessage&)>(
        [this](const Engine::LogMessage& message) {
          if (message.Type == Engine::LogType::Error) errors.push_back(message.Message);
        }));
  }

  const std::vector<std::string>& Errors() const { return errors; }

 private:
  Engine::Application application;
  std::vector<std::string> errors;
};

}  // namespace ReactiveTest
