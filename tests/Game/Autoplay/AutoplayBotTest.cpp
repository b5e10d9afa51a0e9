#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/DI/Scope.h"
#include "Engine/DI/ScopeContext.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Autoplay/AutoplayBot.h"
#include "Game/Autoplay/PlayProgress.h"
#include "Game/Autoplay/ScreenReader.h"
#include "Game/GameComponents.h"
#include "Game/Tutorial/Data/TutorialSlot.h"
#include "Quillfern/Persistence/Storage.h"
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
  bool TutorialCompleted = false;
  float SecondsToStop = -1;  // when a run asked to stop at a location got there
};

// Plays up to that many game seconds; a run asked to stop at a location ends once it is there.
Played Play(const fs::path& dataDir, std::uint64_t seed, float seconds, int stopAtLocation = 0) {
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
    if (stopAtLocation > 0 && app.Scenes().GetActiveScene().GetName() == "Location_" + std::to_string(stopAtLocation)) {
      played.SecondsToStop = elapsed;
      break;
    }
  }
  if (played.SecondsToStop < 0) {
    for (const auto& building : camp.Buildings->Buildings()) {
      if (building.Get() != nullptr && building.Get()->IsBuilt()) ++played.BuiltBuildings;
    }
  }
  played.Progress = Game::Autoplay::PlayProgress::Read(app);
  if (auto* root = Engine::DI::ScopeContext::FindRoot(app.Scenes())) {
    if (auto* tutorial = root->GetScope()->Resolve<Quillfern::Persistence::Storage>().Get<Game::Tutorial::Data::TutorialSlot>()) {
      played.TutorialCompleted = tutorial->IsTutorialCompleted;
    }
  }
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

// A new player's whole first location, played by the bot from an empty data folder: the
// tutorial to its end, every wave of location 1, and the location-complete window's button
// into Location_2 (about 40 game minutes with the shipped tables).
TEST(AutoplayBot, FinishesTheTutorialAndTheFirstLocationAndEntersTheSecond) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr bool sanitized = true;
#elif defined(__has_feature)
  constexpr bool sanitized = __has_feature(address_sanitizer);
#else
  constexpr bool sanitized = false;
#endif
  // The hour of play takes over three minutes under the sanitizers; the release suite runs it,
  // and the shorter bot runs above cover the same code there.
  if (sanitized) GTEST_SKIP() << "too slow under the sanitizers; run in the release suite";
  TestSupport::TempDir data;
  const Played played = Play(data.Path(), 11, 60 * 60, 2);
  ASSERT_GE(played.SecondsToStop, 0) << "Location_2 within an hour of game time";
  std::printf("Location_2 after %.0f game seconds\n", played.SecondsToStop);
  EXPECT_TRUE(played.TutorialCompleted);
  EXPECT_EQ(played.Progress.Location, 2);
  EXPECT_EQ(played.Progress.Wave, 0);
}

}  // namespace AutoplayBotTests
