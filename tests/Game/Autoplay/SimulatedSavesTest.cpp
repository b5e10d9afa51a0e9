#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Core/ServiceStore.h"
#include "Engine/IO/MemoryFileSystem.h"
#include "Engine/IO/SaveFiles.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Autoplay/PlayProgress.h"
#include "Game/GameComponents.h"
#include "Support/SceneFixture.h"

// A game whose saves go to memory: the save code writes its files there and the next game
// over the same memory reads them back, and the data folder stays empty.
namespace SimulatedSavesTests {

namespace fs = std::filesystem;

const fs::path ShippedContent = fs::path(MERGECAMP_SOURCE_DIR) / "data";

Game::Autoplay::PlayProgress Boot(const fs::path& dataDir, const std::shared_ptr<Engine::MemoryFileSystem>& memory) {
  Engine::Application app(TestSupport::SettingsFor(ShippedContent, dataDir));
  Game::RegisterGameTypes(app);
  auto& saves = app.Services().Get<Engine::SaveFiles>();
  saves.Files = memory;
  saves.Folder = "/saves";
  EXPECT_TRUE(app.Scenes().LoadSceneNow("Boot").Loaded);
  for (int frame = 0; frame < 30; ++frame) app.Step(1.0f / 60.0f);
  // Past the first save pass (once a second).
  for (int frame = 0; frame < 90; ++frame) app.Step(1.0f / 60.0f);
  const Game::Autoplay::PlayProgress progress = Game::Autoplay::PlayProgress::Read(app);
  app.Quitting.Invoke();
  return progress;
}

TEST(SimulatedSaves, GoToMemoryAndComeBackFromIt) {
  TestSupport::TempDir data;
  auto memory = std::make_shared<Engine::MemoryFileSystem>();
  const auto first = Boot(data.Path(), memory);
  EXPECT_EQ(first.Location, 1);
  // The six slots' files, in memory only.
  std::vector<std::string> names;
  ASSERT_FALSE(memory->List("/saves", names));
  EXPECT_GE(names.size(), 6u);
  for (const auto& entry : fs::directory_iterator(data.Path())) {
    EXPECT_FALSE(entry.path().extension() == ".slot") << entry.path();
  }
  std::string progressFile;
  ASSERT_FALSE(memory->Read("/saves/Progress.slot", progressFile));
  EXPECT_FALSE(progressFile.empty());
  // A second game over the same memory loads those files and saves over them.
  const auto second = Boot(data.Path(), memory);
  EXPECT_EQ(second.Location, first.Location);
  std::vector<std::string> after;
  ASSERT_FALSE(memory->List("/saves", after));
  EXPECT_GE(after.size(), names.size());
}

}  // namespace SimulatedSavesTests
