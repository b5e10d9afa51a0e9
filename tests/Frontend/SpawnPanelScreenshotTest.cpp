/*
 * Presses spawn buttons in a booted game, then tells whether something is drawn by comparing two
 * pictures of the window that differ in that one thing. SetUp takes the units controller from the
 * location's scope and the panel from the scene. Step advances the game, and a picture shows only
 * what happened before its Draw, so each test steps first, then draws, then reads pixels. The
 * saved PNG files are for looking at; the checks use the pixels in memory.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "BootedGame.h"
#include "Engine/Application.h"
#include "Engine/Input/InputState.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/RectTransform.h"
#include "FrontendFixture.h"
#include "Frontend/Display.h"
#include "Game/Merge/Controller/MergeGridUnitsController.h"
#include "Game/Merge/UI/SpawnUnitButton.h"
#include "Game/Merge/UI/SpawnUnitsPanel.h"
#include "Game/Scopes/LocationScopeContext.h"
#include "Support/PointerPress.h"

// The spawn panel in the window over the merge grid of a fresh Location_1: the Spider pressed
// once through the event system stands on the grid, a second press explains the empty
// allowance in the button's bubble, and the locked Slime shows its price.
namespace SpawnPanelScreenshotTests {

constexpr float Frame = 1.0f / 60.0f;

class SpawnPanelScreenshot : public testing::Test, protected FrontendTest::BootedGame {
 protected:
  void SetUp() override {
    // Boot returns an empty string on success, so a failure prints its error text.
    ASSERT_EQ(Boot(Target::Window), "");
    auto* location = app->Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
    ASSERT_NE(location, nullptr);
    // Borrowed from the location's scope; the fixture does not own it.
    units = &location->GetScope()->Resolve<Game::Merge::Controller::MergeGridUnitsController>();
    Step(10);
    panel = app->Scenes().FindObjectOfType<Game::Merge::UI::SpawnUnitsPanel>(true);
    ASSERT_NE(panel, nullptr);
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when app may still be null.
    if (app) app->Quitting.Invoke();
  }

  void Step(int frames = 1) {
    // Fixed steps of a sixtieth of a second keep runs repeatable: Step(30) is half a second of
    // game time.
    for (int i = 0; i < frames; ++i) app->Step(Frame);
  }

  static glm::vec2 CentreOf(const Engine::Component& shown) { return TestSupport::MiddleOf(shown.GetGameObject()); }

  void Click(const Engine::Component& shown) {
    TestSupport::PressMiddle(*app, shown.GetGameObject(), Frame, TestSupport::Approach::HoverFirst);
  }

  Game::Merge::Controller::MergeGridUnitsController* units = nullptr;
  Game::Merge::UI::SpawnUnitsPanel* panel = nullptr;
};

TEST_F(SpawnPanelScreenshot, ThePressedSpiderStandsOnTheGridAndTheButtonsSayWhy) {
  Engine::GameObject* place = app->Scenes().Find("Camera Areas/Merge Area/Camera Place");
  ASSERT_NE(place, nullptr);
  Engine::Transform& camera = app->Scenes().Find("Main Camera")->GetTransform();
  camera.SetPosition(place->GetTransform().Position());
  camera.SetRotation(place->GetTransform().Rotation());

  Game::Merge::UI::SpawnUnitButton* spider = panel->FindButton("Spider");
  ASSERT_NE(spider, nullptr);
  Click(*spider);
  // Checked between the two clicks, because the second one can only meet an exhausted allowance if
  // the first really spawned a unit.
  ASSERT_EQ(units->UnitsCount().Value(), 1);
  Click(*spider);
  Step(30);  // the bubble pops in
  ASSERT_NE(spider->InfoTooltip(), nullptr);
  EXPECT_EQ(spider->InfoTooltip()->Label()->GetText(), "Unit limit reached");

  display->Draw();
  const Frontend::PixelImage shown = display->ReadPixels();
  std::string error;
  EXPECT_TRUE(shown.SavePng(std::filesystem::path(MERGECAMP_BINARY_DIR) / "spawn-panel.png", error)) << error;

  // The buttons are drawn: hiding the row changes the picture where each button is.
  panel->ButtonsContainer()->GetGameObject().SetActive(false);
  display->Draw();
  const Frontend::PixelImage hidden = display->ReadPixels();
  // Shown again before the loop measures the buttons, so their centres are those of the visible
  // row.
  panel->ButtonsContainer()->GetGameObject().SetActive(true);
  for (const Game::Merge::UI::SpawnUnitButton* button : panel->SpawnUnitButtons()) {
    const glm::vec2 centre = CentreOf(*button);
    const int x = static_cast<int>(centre.x);
    const int y = shown.Height - 1 - static_cast<int>(centre.y);
    int changed = 0;
    // Every fourth pixel from -20 to 20 makes 11 by 11 = 121 samples around the centre, of which
    // about half must change.
    for (int dy = -20; dy <= 20; dy += 4) {
      for (int dx = -20; dx <= 20; dx += 4) changed += FrontendTest::Near(shown.At(x + dx, y + dy), hidden.At(x + dx, y + dy), 12) ? 0 : 1;
    }
    EXPECT_GE(changed, 60) << "a button at " << x << "," << y << " is hardly drawn";
  }
}

// The tutorial's pointer bobs over the Slime's button, above its top edge.
TEST_F(SpawnPanelScreenshot, TheTutorialPointerStandsOverTheNamedButton) {
  Game::Merge::UI::SpawnUnitButton* slime = panel->FindButton("Slime");
  ASSERT_NE(slime, nullptr);
  display->Draw();
  // Has to be taken before ShowSpawnTooltip, as it is the background the pointer is compared with.
  const Frontend::PixelImage before = display->ReadPixels();
  panel->ShowSpawnTooltip("Slime");
  Step(15);
  display->Draw();
  const Frontend::PixelImage shown = display->ReadPixels();
  std::string error;
  EXPECT_TRUE(shown.SavePng(std::filesystem::path(MERGECAMP_BINARY_DIR) / "spawn-pointer.png", error)) << error;

  std::array<glm::vec3, 4> corners{};
  slime->GetGameObject().GetComponent<Engine::UI::RectTransform>()->GetWorldCorners(corners);
  // Corner 0 is the lower left and corner 2 the upper right, with y upwards. The top edge is
  // flipped below into a row counted from the top.
  const int left = static_cast<int>(corners[0].x);
  const int right = static_cast<int>(corners[2].x);
  const int top = shown.Height - 1 - static_cast<int>(corners[2].y);
  int changedAbove = 0;
  // Looks at the 90 rows above the button, over its full width, at every third pixel both ways.
  // Each sample stands for 9 pixels, so 30 changed samples are an area of roughly 270.
  for (int y = top - 90; y < top; y += 3) {
    for (int x = left; x < right; x += 3) changedAbove += FrontendTest::Near(shown.At(x, y), before.At(x, y), 12) ? 0 : 1;
  }
  EXPECT_GE(changedAbove, 30) << "the arrow is drawn above the button";
}

}  // namespace SpawnPanelScreenshotTests
