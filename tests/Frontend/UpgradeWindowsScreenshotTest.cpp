/*
 * Sets up a known amount of coins and known warrior levels, opens the upgrade window and the
 * limits popup in turn, and reads each buy button's colour from the picture. SetUp finds the
 * services and views and puts the saved data into that state; the test then shows a window, steps
 * half a second, takes a picture and compares. Expected colours come from each button's own
 * settings, while which buttons can be paid is written out in the test and depends on the prices
 * and the 45 coins.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BootedGame.h"
#include "Core/UI/ButtonView.h"
#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Frontend/Display.h"
#include "FrontendFixture.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Battle/UI/UpgradeUnitsWindow.h"
#include "Game/Battle/UI/WarriorLimitsPanel.h"
#include "Game/Battle/UI/WarriorsLimitUpgradeButton.h"
#include "Game/Battle/UI/WarriorsLimitsPopup.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Game/Scopes/LocationScopeContext.h"
#include "Quillfern/Persistence/Storage.h"

// The upgrade window and the warrior limits popup of location 1 in a window of the dummy video
// driver, with 45 coins: what the player must see is the colour of each buy button (green
// when it can be paid, grey otherwise) and the red dot on the limits button. The pictures are
// kept as mergecamp-upgrade-window.png and mergecamp-warrior-limits.png in the temporary
// folder (MERGECAMP_SHOT_DIR, when set, instead).
namespace UpgradeWindowsScreenshotTests {

class UpgradeWindowsScreenshot : public testing::Test, protected FrontendTest::BootedGame {
 protected:
  void SetUp() override {
    ASSERT_EQ(Boot(Target::Window), "");
    auto* location = app->Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
    ASSERT_NE(location, nullptr);
    resources = location->GetScope()->TryResolve<Game::Economy::Controller::ResourcesController>();
    auto* storage = location->GetScope()->TryResolve<Quillfern::Persistence::Storage>();
    ASSERT_NE(resources, nullptr);
    ASSERT_NE(storage, nullptr);
    battleSlot = storage->Get<Game::Battle::Data::BattleSlot>();
    ASSERT_NE(battleSlot, nullptr);
    window = app->Scenes().FindObjectOfType<Game::Battle::UI::UpgradeUnitsWindow>(true);
    popup = app->Scenes().FindObjectOfType<Game::Battle::UI::WarriorsLimitsPopup>(true);
    limits = app->Scenes().FindObjectOfType<Game::Battle::UI::WarriorsLimitUpgradeButton>(true);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(limits, nullptr);
    // Starts from cleared data, so just the two warriors added here get rows in the popup.
    battleSlot->ResetData();
    battleSlot->AddCollection("Spider", 2);  // next step 90 coins
    battleSlot->AddCollection("Slime", 0);   // next step 12 coins
    Step();
    // Comes after the collections are replaced, because the price of the next step depends on
    // them.
    limits->RefreshPrices();
    resources->GetEconomySlot()->ResetData();
    // The amount lies between the prices, so both looks occur: 45 pays for 30 and 12, but not for
    // 50, 90 or 100.
    resources->SetResource("coin", 45);
    Step(30);
  }
  void TearDown() override {
    // The guard is for a SetUp that failed before app was created, as TearDown runs then too.
    if (app) app->Quitting.Invoke();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app->Step(1.0f / 60.0f);
  }

  // Draws the current state, saves it under name and returns the pixels. It does not step the
  // game, so callers must let animations finish first.
  Frontend::PixelImage Shoot(const char* name) {
    display->Draw();
    Frontend::PixelImage image = display->ReadPixels();
    // Null when the variable is unset, which selects the temporary folder. Set but empty, it
    // leaves just the name, and the file lands in the working directory.
    const char* shots = std::getenv("MERGECAMP_SHOT_DIR");
    const std::filesystem::path file =
        std::filesystem::path(shots != nullptr ? shots : std::filesystem::temp_directory_path().string()) / name;
    std::string error;
    // Not fatal: if the file can't be written, the test is marked as failed but the picture is
    // still returned and checked.
    EXPECT_TRUE(image.SavePng(file, error)) << error;
    return image;
  }

  // The colour a button shows, read a little inside its left edge, clear of its price text.
  static Frontend::PixelImage::Pixel ButtonPixel(const Frontend::PixelImage& image, Core::UI::ButtonView& button) {
    const FrontendTest::PixelRect rect = FrontendTest::RectOnImage(button.GetGameObject(), image.Height);
    return image.At(rect.Left + 6, rect.CenterY());
  }

  static void ExpectLook(const Frontend::PixelImage& image, Core::UI::ButtonView& button, bool enabled,
                         const char* what) {
    const Frontend::PixelImage::Pixel seen = ButtonPixel(image, button);
    // Both colours are the button's own, so the check follows a restyled button, provided its two
    // colours stay further apart than the tolerance.
    const Engine::Color& wanted = enabled ? button.EnableColor() : button.DisableColor();
    EXPECT_TRUE(FrontendTest::Near(seen, FrontendTest::ToPixel(wanted), 12))
        << what << " shows " << FrontendTest::Describe(seen) << ", wanted "
        << FrontendTest::Describe(FrontendTest::ToPixel(wanted));
  }

  Game::Economy::Controller::ResourcesController* resources = nullptr;
  Game::Battle::Data::BattleSlot* battleSlot = nullptr;
  Game::Battle::UI::UpgradeUnitsWindow* window = nullptr;
  Game::Battle::UI::WarriorsLimitsPopup* popup = nullptr;
  Game::Battle::UI::WarriorsLimitUpgradeButton* limits = nullptr;
};

TEST_F(UpgradeWindowsScreenshot, TheRowsAndTheLimitsShowWhatTheCoinsCanPay) {
  // The red dot before any window covers it.
  const Frontend::PixelImage screen = Shoot("mergecamp-limits-marker.png");
  Engine::GameObject* marker = limits->UpgradeMarker();
  ASSERT_NE(marker, nullptr);
  // The marker is lit because the Slime's step at 12 coins can be paid. Asserted first, so that a
  // hidden marker is not reported as a wrong colour.
  ASSERT_TRUE(marker->ActiveInHierarchy());
  const FrontendTest::PixelRect dot = FrontendTest::RectOnImage(*marker, screen.Height);
  EXPECT_TRUE(FrontendTest::Near(screen.At(dot.CenterX(), dot.CenterY()), FrontendTest::ToPixel(Engine::Color(0xE5 / 255.0f, 0x38 / 255.0f, 0x3B / 255.0f, 1)), 16))
      << "the red dot shows " << FrontendTest::Describe(screen.At(dot.CenterX(), dot.CenterY()));

  window->Show();
  // Half a second for the window to finish appearing; a picture taken earlier could catch it on
  // its way in.
  Step(30);
  const Frontend::PixelImage upgrades = Shoot("mergecamp-upgrade-window.png");
  // The texts carry the prices to explain a failure; the flag is what is tested. 30 is within the
  // 45 coins, while 50, 100 and 90 are not.
  ExpectLook(upgrades, *window->WorkerPanel()->UpgradeButton(), true, "the worker button (30 coins)");
  ExpectLook(upgrades, *window->MergeLimitPanel()->UpgradeButton(), false, "the party limit button (50 coins)");
  ExpectLook(upgrades, *window->AttackPanel()->UpgradeButton(), false, "the attack button (100 coins)");
  ExpectLook(upgrades, *window->HitPointsPanel()->UpgradeButton(), false, "the hit points button (90 coins)");
  // Closed before the popup opens, so it does not cover the popup's rows; the steps below serve
  // both changes.
  window->Hide();

  popup->Show();
  Step(30);
  const Frontend::PixelImage popupShot = Shoot("mergecamp-warrior-limits.png");
  const std::vector<Game::Battle::UI::WarriorLimitsPanel*> rows = popup->Panels();
  // Fatal, because the rows are indexed next. They are expected in the order SetUp added the
  // warriors: Spider, then Slime.
  ASSERT_EQ(rows.size(), 2u);
  ExpectLook(popupShot, *rows[0]->UpgradeButtonView(), false, "Spider's button (90 coins)");
  ExpectLook(popupShot, *rows[1]->UpgradeButtonView(), true, "Slime's button (12 coins)");
  popup->OnCloseClick();
}

}  // namespace UpgradeWindowsScreenshotTests
