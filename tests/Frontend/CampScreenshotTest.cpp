#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/IO/SystemLanguage.h"
#include "Engine/Scene/SceneManager.h"
#include "FrontendFixture.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Economy/UI/ResourceUI.h"
#include "Game/GameComponents.h"
#include "Game/Tycoon/CampPlay.h"
#include "Game/Tycoon/Data/BuildingInfo.h"
#include "Game/Tycoon/Data/BuildingsInfo.h"
#include "Game/Tycoon/Data/WorkersInfo.h"
#include "Game/Tycoon/UI/WorkerUI.h"

// The camp of location 1 in a window of SDL's dummy driver, at the moment after the first
// delivery: the building's panel, the figure back at work under its progress bubble, the coin
// label on its way and the coin panel. The frame is written to
// build/<preset>/camp-first-delivery.png to be looked at.
namespace CampScreenshotTests {

using CampTesting::Camp;
using FrontendTest::Describe;
using FrontendTest::PixelRect;
using FrontendTest::RectOnImage;

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

int Brightness(const Frontend::PixelImage::Pixel& p) { return (p.R + p.G + p.B) / 3; }

class CampScreenshot : public testing::Test {
 protected:
  void SetUp() override {
    FrontendTest::UseDummyDrivers();
    app = std::make_unique<Engine::Application>(TestSupport::SettingsFor(FrontendTest::ShippedContent(), dir.Path()));
    Game::RegisterGameTypes(*app);
    app->Services().Get<Engine::SystemLanguageSource>().SetEnvironmentReader(
        [](const char*) -> std::optional<std::string> { return "en_US.UTF-8"; });
    std::string error;
    display = Frontend::Display::OpenWindow(*app, Frontend::WindowSettings{540, 960, true}, error);
    ASSERT_NE(display, nullptr) << error;
    camp = Camp::Boot(*app);
    ASSERT_TRUE(camp.Complete());
  }
  void TearDown() override {
    if (app) app->Quitting.Invoke();
  }

  PixelRect Rect(const Engine::GameObject& object) { return RectOnImage(object, 960); }

  TestSupport::TempDir dir;
  std::unique_ptr<Engine::Application> app;
  std::unique_ptr<Frontend::Display> display;
  Camp camp;
};

TEST_F(CampScreenshot, TheFirstDeliveryShowsThePanelTheBubbleAndTheCoins) {
  auto* root = app->Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
  auto* balance = root->GetScope()->TryResolve<Game::Core::Controller::Balance>();
  ASSERT_NE(balance, nullptr);
  std::shared_ptr<const Game::Tycoon::Data::BuildingInfo> record;
  ASSERT_TRUE(balance->Get<Game::Tycoon::Data::BuildingsInfo>()->TryGetBuildingInfo(1, "Tavern", record));
  std::vector<Game::Economy::Data::KeyValueItem> workerPrice;
  ASSERT_TRUE(balance->Get<Game::Tycoon::Data::WorkersInfo>()->TryGetPrice(1, 1, workerPrice));

  Game::Tycoon::Controller::BuildingController* tavern = camp.Building("Tavern");
  ASSERT_NE(tavern, nullptr);
  camp.Grant(record->Ranks.front().Price);
  ASSERT_TRUE(Camp::PressButton(*tavern));
  camp.Grant(workerPrice);
  camp.Workers->OnBuyClick();
  ASSERT_TRUE(Camp::PressPlus(*tavern));

  // Until the first coins are in, then until the figure is back at work with a new bubble
  // while the coin label still flies.
  float seconds = 0;
  while (camp.Resources->GetResource("coin") == 0.0 && seconds < 20) {
    app->Step(CampTesting::Frame);
    seconds += CampTesting::Frame;
  }
  ASSERT_GT(camp.Resources->GetResource("coin"), 0.0);
  std::vector<Game::Tycoon::UI::WorkerUI*> bubbles;
  for (int frame = 0; frame < 90 && bubbles.empty(); ++frame) {
    app->Step(CampTesting::Frame);
    bubbles = app->Scenes().FindObjectsOfType<Game::Tycoon::UI::WorkerUI>(false);
  }
  CampTesting::Run(*app, 0.25f);
  ASSERT_EQ(bubbles.size(), 1u);
  ASSERT_EQ(app->Scenes().FindObjectsOfType<Game::Economy::UI::ResourceUI>(false).size(), 1u)
      << "the coin label is still on its way";

  display->Draw();
  const Frontend::PixelImage image = display->ReadPixels();
  ASSERT_EQ(image.Width, 540);
  ASSERT_EQ(image.Height, 960);
  std::string error;
  const std::filesystem::path shot = std::filesystem::path(MERGECAMP_BINARY_DIR) / "camp-first-delivery.png";
  EXPECT_TRUE(image.SavePng(shot, error)) << error;

  // The dark cards of the panel, the bubble and the coin panel are where their rectangles
  // are, inside the screen.
  const PixelRect screen{0, 0, 540, 960};
  const PixelRect panel = Rect(tavern->BuildingUI()->GetGameObject());
  const PixelRect bubble = Rect(bubbles[0]->GetGameObject());
  const PixelRect coins = Rect(*app->Scenes().Find("Canvas/Resources Overlay/Coin Panel"));
  for (const auto& [name, rect] : {std::pair{"panel", panel}, std::pair{"bubble", bubble}, std::pair{"coin panel", coins}}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(rect.Left >= screen.Left && rect.Right <= screen.Right && rect.Top >= screen.Top &&
                rect.Bottom <= screen.Bottom)
        << rect.Left << "," << rect.Top << " .. " << rect.Right << "," << rect.Bottom;
    // Just inside the left edge, clear of the rounded corners and of what the card holds.
    EXPECT_LT(Brightness(image.At(rect.Left + 4, rect.CenterY())), 90) << Describe(image.At(rect.Left + 4, rect.CenterY()));
  }
  // The bubble hangs over the figure, not over the panel.
  EXPECT_FALSE(Overlap(bubble, panel));

  // Nothing of the camp's start covers the title, the coin panel or another building's panel.
  const PixelRect title = Rect(*app->Scenes().Find("Canvas/Location Title"));
  std::vector<PixelRect> panels;
  for (const std::string id : {"Tavern", "Sawmill", "Market"}) {
    auto* building = camp.Building(id);
    ASSERT_NE(building, nullptr);
    panels.push_back(Rect(building->BuildingUI()->GetGameObject()));
  }
  for (std::size_t i = 0; i < panels.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(Overlap(panels[i], title));
    EXPECT_FALSE(Overlap(panels[i], coins));
    for (std::size_t j = i + 1; j < panels.size(); ++j) EXPECT_FALSE(Overlap(panels[i], panels[j])) << j;
  }
}

}  // namespace CampScreenshotTests
