/*
 * Instantiates the building panel template under a bare canvas and drives it directly, with no
 * building controller behind it. The fixture loads a three-object scene, starts capturing the log
 * and hands each test a fresh panel, which the tests then initialise, refresh or press. Results
 * are read back from the panel's own widgets, from the captured log and from the events it raises.
 * The last test bypasses the panel's widgets and checks the static text helpers in two languages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Core/UI/ButtonView.h"
#include "Core/UI/TooltipView.h"
#include "Core/UI/WorldAnchor.h"
#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/LayoutRebuilder.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Game/GameComponents.h"
#include "Game/Tycoon/Controller/BuildingState.h"
#include "Game/Tycoon/UI/BuildingTexts.h"
#include "Game/Tycoon/UI/BuildingUI.h"
#include "Quillfern/Localization/Localizator.h"
#include "Support/SceneFixture.h"

namespace BuildingUITests {

using Game::Tycoon::Controller::BuildingState;
using Game::Tycoon::UI::BuildingUI;
using Quillfern::Localization::DeviceLanguage;
using Quillfern::Localization::Localizator;

// The shipped panel template on a canvas of its own, over one building.
class BuildingPanel : public testing::Test {
 protected:
  // The temporary directory is read here while the application is being constructed, so its member
  // has to be declared ahead of the application.
  BuildingPanel() : app(TestSupport::SettingsFor(std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data", data.Path())) {
    Game::RegisterGameTypes(app);
    // The expected strings below, such as "+240/min", are English, so the language is fixed rather
    // than taken from the machine that runs the tests.
    Localizator::SetRunLanguage(app, DeviceLanguage::English);
  }

  void SetUp() override {
    ASSERT_TRUE(app.Scenes()
                    .LoadSceneFromText("Panel", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 10, -10], "rotation": [45, 0, 0]},
       "components": [{"type": "Camera"}]},
      {"name": "Farm", "transform": {"position": [0, 0, 2]}},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "renderMode": "ScreenSpaceOverlay"}]}
    ]})",
                                       "Panel.json")
                    .Loaded);
    // Capture begins after the scene has loaded and before the template is instantiated, so the
    // wiring test sees problems raised by the panel and none from the scene text above.
    log.emplace(app.GetLogger());
    Engine::GameObject* made = app.Scenes().Instantiate("Tycoon/BuildingUI", &app.Scenes().Find("Canvas")->GetTransform());
    ASSERT_NE(made, nullptr);
    panel = made->GetComponent<BuildingUI>();
    ASSERT_NE(panel, nullptr);
  }

  // Member order matters: members are built top to bottom and destroyed in reverse, so the log
  // capture goes before the application it was made from, and the directory outlives both.
  TestSupport::TempDir data;
  Engine::Application app;
  std::optional<TestSupport::LogCapture> log;
  BuildingUI* panel = nullptr;
};

// A part that the template fails to wire shows up as a null getter. Parts that are dereferenced
// further down use ASSERT, so a missing one stops the test instead of crashing it.
TEST_F(BuildingPanel, TheTemplateWiresEveryPart) {
  EXPECT_TRUE(log->Problems().empty()) << testing::PrintToString(log->Problems());
  EXPECT_NE(panel->GetWorldAnchor(), nullptr);
  EXPECT_NE(panel->Icon(), nullptr);
  EXPECT_NE(panel->InfoPanel(), nullptr);
  EXPECT_NE(panel->AmountLabel(), nullptr);
  EXPECT_NE(panel->SpeedLabel(), nullptr);
  ASSERT_NE(panel->GetButtonView(), nullptr);
  EXPECT_NE(panel->GetButtonView()->HeaderLabel(), nullptr);
  EXPECT_NE(panel->GetButtonView()->PriceLabel(), nullptr);
  EXPECT_NE(panel->ProgressPanel(), nullptr);
  ASSERT_NE(panel->ProgressFill(), nullptr);
  EXPECT_EQ(panel->ProgressFill()->Type(), Engine::UI::ImageType::Filled);
  EXPECT_NE(panel->WorkersPanel(), nullptr);
  EXPECT_NE(panel->WorkersLabel(), nullptr);
  EXPECT_NE(panel->WorkerPlusButton(), nullptr);
  EXPECT_NE(panel->WorkerMinusButton(), nullptr);
  EXPECT_NE(panel->BuyBuildingTooltipView(), nullptr);
  EXPECT_NE(panel->AssignTooltipView(), nullptr);
}

TEST_F(BuildingPanel, InitAnchorsShowsTheIconHidesTheTooltipsAndTraces) {
  Engine::Transform& farm = app.Scenes().Find("Farm")->GetTransform();
  panel->Init(&farm, "Farm", "wood");
  // Compares addresses: the anchor has to follow the very transform passed in, not merely one at
  // the same position.
  EXPECT_EQ(panel->GetWorldAnchor()->Anchor(), &farm);
  EXPECT_EQ(panel->Icon()->Sprite(), "wood");
  EXPECT_FALSE(panel->BuyBuildingTooltipView()->GetGameObject().ActiveSelf());
  EXPECT_FALSE(panel->AssignTooltipView()->GetGameObject().ActiveSelf());
  // Guards the back() calls below, which are undefined on an empty list. They also require the
  // trace to be the last message logged during Init.
  ASSERT_FALSE(log->messages.empty());
  EXPECT_EQ(log->messages.back().Message, "BuildingUI for Farm is inited!");
  EXPECT_EQ(log->messages.back().Tag, "Tycoon");

  // The tutorial points with them.
  panel->ShowAnimatedBuyTooltip();
  // Showing the buy tooltip must leave the assign tooltip hidden, so the two are switched
  // independently.
  EXPECT_TRUE(panel->BuyBuildingTooltipView()->GetGameObject().ActiveSelf());
  EXPECT_FALSE(panel->AssignTooltipView()->GetGameObject().ActiveSelf());
  panel->HideAnimatedBuyTooltip();
  EXPECT_FALSE(panel->BuyBuildingTooltipView()->GetGameObject().ActiveSelf());
}

TEST_F(BuildingPanel, ItsButtonsReportThePlayersPresses) {
  int clicks = 0;
  std::vector<int> deltas;
  // The panel only reports presses. The worker buttons share one event and differ by the sign of
  // the delta, plus giving 1 and minus giving -1.
  panel->OnButtonClickEvent().Add([&clicks] { ++clicks; });
  panel->OnChangeWorkersCountClickEvent().Add([&deltas](int delta) { deltas.push_back(delta); });
  panel->GetButtonView()->GetButton()->Press();
  panel->WorkerPlusButton()->Press();
  panel->WorkerMinusButton()->Press();
  EXPECT_EQ(clicks, 1);
  EXPECT_THAT(deltas, testing::ElementsAre(1, -1));
  // A greyed button is still pressed through: only the colour tells the player.
  panel->DisableButton();
  // The count goes from 1 to 2, so subscribers must expect clicks in the disabled state too.
  panel->GetButtonView()->GetButton()->Press();
  EXPECT_EQ(clicks, 2);
}

// The rows stack from the top and the panel fits them: a building not yet bought shows its
// button alone in a short panel.
TEST_F(BuildingPanel, ThePanelFitsTheRowsItShows) {
  auto& rect = *panel->GetGameObject().GetComponent<Engine::UI::RectTransform>();
  const auto height = [&rect] {
    // No frame is stepped in this test, so the layout is rebuilt on the spot before the height is
    // read.
    Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    return rect.GetRect().Height;
  };
  panel->RefreshWindow(false);
  panel->RefreshProgressPanel(false);
  // Padding of 8 above and below the 52 high button gives 68. Hidden rows add neither their height
  // nor a gap.
  EXPECT_FLOAT_EQ(height(), 8 + 52 + 8);
  panel->RefreshWindow(true);
  panel->RefreshProgressPanel(true);
  // Four rows of 32, 12, 52 and 30 with three gaps of 6 and the same padding give 160. A change to
  // a row height or to the spacing in the template has to be matched here.
  EXPECT_FLOAT_EQ(height(), 8 + 32 + 6 + 12 + 6 + 52 + 6 + 30 + 8);
  // The tooltips stay out of the rows.
  auto* button = panel->GetButtonView()->GetGameObject().GetComponent<Engine::UI::RectTransform>();
  EXPECT_FLOAT_EQ(button->GetRect().Width, 180);
}

struct SpeedCase {
  float Speed;
  const char* Shown;
};

TEST_F(BuildingPanel, TheSpeedIsAWholeNumberAMinute) {
  // The label rounds to the nearest whole number: 1.25 gives 1 and 29.5 gives 30. 12000 is shown
  // without a thousands separator.
  for (const SpeedCase& c : {SpeedCase{240, "+240/min"}, SpeedCase{0, "+0/min"}, SpeedCase{29.5f, "+30/min"},
                             SpeedCase{1.25f, "+1/min"}, SpeedCase{12000, "+12000/min"}}) {
    panel->RefreshSpeed(c.Speed);
    EXPECT_EQ(panel->SpeedLabel()->GetText(), c.Shown) << c.Speed;
  }
}

TEST_F(BuildingPanel, TheTextsFollowTheLanguage) {
  using namespace Game::Tycoon::UI;
  // 15.5 is exact in binary, so its text has no rounding noise. Each item brings its own leading
  // space, the first included, while an empty price yields an empty string.
  const std::vector<Game::Economy::Data::KeyValueItem> price{{"coin", 290}, {"wood", 15.5f}};
  EXPECT_EQ(BuildingTexts::Price(price), " <sprite name=coin> 290 <sprite name=wood> 15.5");
  EXPECT_EQ(BuildingTexts::Price({}), "");
  EXPECT_EQ(BuildingTexts::Workers(2, 3), "2/3");
  EXPECT_EQ(BuildingTexts::Header(BuildingState::ReadyForRankUp), "Rank Up");
  EXPECT_EQ(BuildingTexts::Header(BuildingState::MaxLevel), "Upgrade");
  EXPECT_EQ(BuildingTexts::Max(), "MAX");
  // Switches the language midway: headers and the speed unit change, while the price keeps its
  // tags, numbers and decimal point.
  Localizator::SetLanguage(DeviceLanguage::Russian);
  EXPECT_EQ(BuildingTexts::Header(BuildingState::NotBuilt), "Купить");
  EXPECT_EQ(BuildingTexts::Speed(240), "+240/мин");
  EXPECT_EQ(BuildingTexts::Price(price), " <sprite name=coin> 290 <sprite name=wood> 15.5");
}

}  // namespace BuildingUITests
