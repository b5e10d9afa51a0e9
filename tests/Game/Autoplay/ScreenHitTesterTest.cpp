#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Camera/Screen.h"
#include "Engine/Input/EventSystem.h"
#include "Engine/Input/PointerEvents.h"
#include "Game/Autoplay/AutoplayBot.h"
#include "Game/Autoplay/ScreenHitTester.h"
#include "Game/Autoplay/ScreenReader.h"
#include "Game/GameComponents.h"
#include "Game/Tycoon/CampPlay.h"
#include "Support/SceneFixture.h"

// The bot's hit tester must name the object the event system's own cast names first, or the
// bot would press what a player cannot reach (or skip what a player can).
namespace ScreenHitTesterTests {

namespace fs = std::filesystem;
using CampTesting::Camp;

struct Tally {
  int Points = 0;
  int Mismatches = 0;
  int UiHits = 0;
  std::set<const Engine::GameObject*> Distinct;
  std::string FirstMismatch;
};

// Every 12 pixels of the screen and a little past its edges.
void CompareGrid(Engine::Application& app, Game::Autoplay::ScreenHitTester& tester, Tally& tally) {
  tester.Reset();
  std::vector<Engine::RaycastResult> hits;
  Engine::PointerEventData probe;
  const int width = app.GetScreen().Width();
  const int height = app.GetScreen().Height();
  for (int y = -12; y <= height + 12; y += 12) {
    for (int x = -12; x <= width + 12; x += 12) {
      probe.Position = glm::vec2(static_cast<float>(x), static_cast<float>(y));
      app.GetEventSystem().RaycastAll(probe, hits);
      const Engine::GameObject* expected = hits.empty() ? nullptr : hits.front().Object.Get();
      const Engine::GameObject* got = tester.FirstHit(probe.Position);
      ++tally.Points;
      if (!hits.empty() && hits.front().IsUI) ++tally.UiHits;
      tally.Distinct.insert(expected);
      if (got != expected) {
        if (tally.Mismatches++ == 0) {
          tally.FirstMismatch = "at " + std::to_string(x) + "," + std::to_string(y) + ": cast " +
                                (expected ? Game::Autoplay::ScreenReader::PathOf(*expected) : "nothing") + ", tester " +
                                (got ? Game::Autoplay::ScreenReader::PathOf(*got) : "nothing");
        }
      }
    }
  }
}

// The shipped location as the bot plays it: the tutorial's covers, windows, pans and the wave
// come and go, and every few seconds the whole screen is compared point by point.
TEST(ScreenHitTester, NamesTheSameFirstHitAsTheEventSystemOverAPlayedLocation) {
  TestSupport::TempDir data;
  Engine::ApplicationSettings settings = TestSupport::SettingsFor(fs::path(MERGECAMP_SOURCE_DIR) / "data", data.Path());
  settings.Seed = 3;
  settings.Headless = true;
  Engine::Application app(settings);
  Game::RegisterGameTypes(app);
  const Camp camp = Camp::Boot(app, "Location_1", Camp::Tutorial::Fresh);
  ASSERT_TRUE(camp.Complete());
  Game::Autoplay::AutoplayBot bot(app, 3);
  Game::Autoplay::ScreenHitTester tester(app);
  Tally tally;
  int frame = 0;
  for (float elapsed = 0; elapsed < 240; elapsed += CampTesting::Frame, ++frame) {
    bot.BeforeFrame();
    app.Step(CampTesting::Frame);
    if (frame % 180 == 0) CompareGrid(app, tester, tally);
  }
  app.Quitting.Invoke();
  EXPECT_EQ(tally.Mismatches, 0) << tally.FirstMismatch << " (of " << tally.Points << " points)";
  // Not a comparison of empty screens: many points and many objects were hit.
  EXPECT_GT(tally.UiHits, tally.Points / 20);
  EXPECT_GT(tally.Distinct.size(), 10u);
}

}  // namespace ScreenHitTesterTests
