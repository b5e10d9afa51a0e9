#pragma once
// A headless application over a throw-away content folder, with its log captured, for the
// helper tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/SceneFixture.h"

namespace HelpersTests {

class HelpersApp : public testing::Test {
 protected:
  HelpersApp() : app(TestSupport::SettingsFor(dir.Path())), log(app.GetLogger()) {}

  std::vector<std::string> Infos() const { return log.Texts(Engine::LogType::Log); }

  TestSupport::TempDir dir;
  Engine::Application app;
  TestSupport::LogCapture log;
};

}  // namespace HelpersTests
