#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Autoplay/AutoplayBot.h"
#include "Game/Autoplay/PlayProgress.h"
#include "Game/Autoplay/ScreenReader.h"
#include "Game/GameComponents.h"
#include "Game/Tycoon/CampPlay.h"
#include "Support/SceneFixture.h"

// The bot on the shipped game from an empty data folder, through the real screen and input.
namespace AutoplayBotTests {

namespace fs = std::filesystem;
using CampTesting::Camp;

const fs::path ShippedContent = fs::path(MERGECAMP_SOURCE_DIR) / "data";

struct Played {
  std::vector<std::string> Actions;
  int BuiltBuildings = 0;
  Game::Autoplay::PlayProgress Progress;
};

Played Play(const fs::path& dataDir, std::uint64_t seed, float seconds) {
  Engine::ApplicationSettings settings = TestSupport::SettingsFor(ShippedContent, dataDir);
  settings.Seed = seed;
  settings.Headless = true;
  Engine::Application app(settings);
  Game::RegisterGameTypes(app);
  Played played;
  const Camp camp = Camp::Boot(app, "Location_1", Camp::Tutorial::Fresh);
  EXPECT_TRUE(camp.Complete());
  if (!camp.Complete()) return played;
  Game::Autoplay::AutoplayBot bot(app, seed);
  bot.OnAction = [&](const Game::Autoplay::BotAction& action) { played.Actions.push_back(action.Why); };
  for (float elapsed = 0; elapsed < seconds; elapsed += CampTesting::Frame) {
    bot.BeforeFrame();
    app.Step(CampTesting::Frame);
  }
  for (const auto& building : camp.Buildings->Buildings()) {
    if (building.Get() != nullptr && building.Get()->IsBuilt()) ++played.BuiltBuildings;
  }
  played.Progress = Game::Autoplay::PlayProgress::Read(app);
  app.Quitting.Invoke();
  return played;
}

// The tutorial's steps, then the first fight: all within three game minutes of a fresh save.
TEST(AutoplayBot, BuysTheFirstBuildingAndWinsTheFirstWaveThroughTheScreen) {
  TestSupport::TempDir data;
  const Played played = Play(data.Path(), 11, 180);
  std::string actions;
  for (const std::string& action : played.Actions) actions += action + "\n";
  EXPECT_GE(played.BuiltBuildings, 1) << actions;
  EXPECT_FALSE(played.Actions.empty());
  EXPECT_EQ(played.Progress.Location, 1);
  EXPECT_GE(played.Progress.Workers, 1);
  EXPECT_GE(played.Progress.Wave, 1) << actions;
}

TEST(AutoplayBot, TheSameSeedPlaysTheSameGame) {
  TestSupport::TempDir first;
  TestSupport::TempDir second;
  const Played a = Play(first.Path(), 5, 90);
  const Played b = Play(second.Path(), 5, 90);
  EXPECT_EQ(a.Actions, b.Actions);
  EXPECT_EQ(a.Progress.Stock, b.Progress.Stock);
  EXPECT_EQ(a.BuiltBuildings, b.BuiltBuildings);
}

}  // namespace AutoplayBotTests
