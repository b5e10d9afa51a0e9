#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Application.h"
#include "Engine/DI/ScopeContext.h"
#include "Engine/IO/Clipboard.h"
#include "Engine/Input/KeyCode.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Game/Cheats/Controller/CheatsController.h"
#include "Game/Core/Controller/MainController.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Game/GameComponents.h"
#include "Game/Scopes/LocationScopeContext.h"
#include "Quillfern/Persistence/Storage.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteButton.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteButtonsContainer.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteCheatButtonPanel.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteConsole.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteConsolePanel.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteLogInfoViewPopup.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteLogItemView.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteLogItemsManager.h"
#include "Quillfern/TestingGameplay/GameplayTestSuitePopup.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteTabButton.h"
#include "Quillfern/TestingGameplay/QuillfernGameplayTestSuite.h"
#include "Support/SceneFixture.h"
#include "Support/PointerPress.h"

namespace CheatsControllerTests {

namespace fs = std::filesystem;
using Quillfern::TestingGameplay::GameplayTestSuitePopup;
using Quillfern::TestingGameplay::QuillfernGameplayTestSuite;

class FakeClipboard final : public Engine::IO::Clipboard {
 public:
  explicit FakeClipboard(std::string* target) : text(target) {}
  void SetText(std::string_view value) override { *text = std::string(value); }
  std::string GetText() const override { return *text; }

 private:
  std::string* text;
};

// The shipped game booted into Location_1 with the console of the first scene.
class LocationCheats : public testing::Test {
 protected:
  static constexpr float Frame = 1.0f / 60.0f;

  LocationCheats() : app(TestSupport::SettingsFor(fs::path(MERGECAMP_SOURCE_DIR) / "data", data.Path())) {
    Game::RegisterGameTypes(app);
    app.SetClipboard(std::make_unique<FakeClipboard>(&clipboard));
  }
  ~LocationCheats() override { app.Quitting.Invoke(); }

  void SetUp() override {
    ASSERT_TRUE(app.Scenes().LoadSceneNow("Boot").Loaded);
    ASSERT_TRUE(StepUntilScene("Location_1"));
    Step();  // the location's services and MainController started
    suite = QuillfernGameplayTestSuite::Instance(app);
    ASSERT_NE(suite, nullptr);
    ASSERT_NE(suite->Popup(), nullptr);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app.Step(Frame);
  }
  bool StepUntilScene(const std::string& name, int maxFrames = 20) {
    for (int frame = 0; frame < maxFrames && app.Scenes().GetActiveScene().GetName() != name; ++frame) Step();
    return app.Scenes().GetActiveScene().GetName() == name;
  }
  void PressSpace() {
    app.GetInput().PressKey(Engine::KeyCode::Space);
    Step();
    app.GetInput().ReleaseKey(Engine::KeyCode::Space);
    Step();
  }
  // A press and release at the centre of the object, through the event system as a player's.
  void Click(Engine::GameObject& object) { TestSupport::PressMiddle(app, object, Frame); }
  Quillfern::TestingGameplay::GameplayTestSuiteCheatButtonPanel& Panel() { return *suite->Popup()->CheatButtonPanel(); }
  Quillfern::TestingGameplay::GameplayTestSuiteButton& Button(const std::string& title) {
    auto* button = Panel().FindButton(title);
    EXPECT_NE(button, nullptr) << title;
    return *button;
  }
  Game::Scopes::LocationScopeContext& Location() {
    return *app.Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
  }
  Game::Economy::Controller::ResourcesController& Resources() {
    return Location().GetScope()->Resolve<Game::Economy::Controller::ResourcesController>();
  }
  Game::Data::ProgressSlot& Progress() {
    auto& storage =
        Engine::DI::ScopeContext::FindRoot(app.Scenes())->GetScope()->Resolve<Quillfern::Persistence::Storage>();
    return *storage.Get<Game::Data::ProgressSlot>();
  }

  TestSupport::TempDir data;
  std::string clipboard;
  Engine::Application app;
  QuillfernGameplayTestSuite* suite = nullptr;
};

TEST_F(LocationCheats, TheLocationRegistersBothTabsWithTheirButtonsInOrder) {
  std::vector<std::string> resources;
  for (const char* id : {"coin", "wood", "potion", "book", "gem"}) {
    for (const char* amount : {"10", "100", "1000"}) resources.push_back(std::string(id) + " +" + amount);
  }
  for (const char* id : {"coin", "wood", "potion", "book", "gem"}) resources.push_back(std::string("Reset ") + id);
  ASSERT_EQ(resources.size(), 20u);

  const auto& tabs = suite->TabButtons();
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(tabs[0].Name, "Location");
  EXPECT_EQ(tabs[1].Name, "Resources");
  std::vector<std::string> location;
  for (const auto& button : tabs[0].TestButtonsByTab) location.push_back(button.TitleText);
  EXPECT_EQ(location, (std::vector<std::string>{"Prev Location", "Next Location"}));
  std::vector<std::string> registered;
  for (const auto& button : tabs[1].TestButtonsByTab) {
    registered.push_back(button.TitleText);
    EXPECT_EQ(button.TabName, "Resources");
  }
  EXPECT_EQ(registered, resources);

  const Engine::UI::Canvas* canvas = suite->GetGameObject().GetComponentInChildren<Engine::UI::Canvas>(true);
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->SortingOrder(), Game::Cheats::Controller::CheatsController::ConsoleSortingOrder);
}

// The space key opens the popup built from those registrations: two tabs, the first shown at
// the pressed alpha, and a button per title under its tab's page.
TEST_F(LocationCheats, SpaceOpensThePopupWithTheRegisteredTabs) {
  GameplayTestSuitePopup& popup = *suite->Popup();
  int opened = 0;
  auto subscription = Engine::Subscribe(suite->OnOpenedTestPopupEvent, [&] { ++opened; });
  EXPECT_FALSE(popup.IsShown());
  PressSpace();
  EXPECT_TRUE(popup.IsShown());
  EXPECT_TRUE(popup.IsInited());
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(Panel().TabButtons().size(), 2u);
  EXPECT_EQ(Panel().TabButtons()[0].Get()->Title(), "Location");
  EXPECT_EQ(Panel().TabButtons()[1].Get()->Title(), "Resources");
  EXPECT_FLOAT_EQ(Panel().TabButtons()[0].Get()->Alfa(), 0.8f);
  EXPECT_FLOAT_EQ(Panel().TabButtons()[1].Get()->Alfa(), 0.6f);
  ASSERT_EQ(Panel().ButtonContainers().size(), 2u);
  EXPECT_TRUE(Panel().ButtonContainers()[0].Get()->GetGameObject().ActiveSelf());
  EXPECT_FALSE(Panel().ButtonContainers()[1].Get()->GetGameObject().ActiveSelf());
  EXPECT_EQ(Panel().ButtonContainers()[1].Get()->ButtonsParent().ChildCount(), 20u);

  Click(*app.Scenes().Find("Gameplay Test Suite/Canvas/Popup/Cheats Window/Tabs/Resources"));
  EXPECT_FALSE(Panel().ButtonContainers()[0].Get()->GetGameObject().ActiveSelf());
  EXPECT_TRUE(Panel().ButtonContainers()[1].Get()->GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(Panel().TabButtons()[1].Get()->Alfa(), 0.8f);

  int closed = 0;
  auto closing = Engine::Subscribe(suite->OnClosedTestPopupEvent, [&] { ++closed; });
  Click(*app.Scenes().Find("Gameplay Test Suite/Canvas/Popup/Top Bar/Close"));
  EXPECT_FALSE(popup.IsShown());
  EXPECT_EQ(closed, 1);
}

// A shake read from the engine's input opens the popup; the same jolt below 2 g does not.
TEST_F(LocationCheats, AShakeOpensThePopup) {
  GameplayTestSuitePopup& popup = *suite->Popup();
  app.GetInput().SetAcceleration({1.5f, 0, 0});
  Step();
  EXPECT_FALSE(popup.IsShown());
  app.GetInput().SetAcceleration({0, 0, 0});
  Step(120);  // the slow average settles again
  app.GetInput().SetAcceleration({0, 2.5f, 0});
  Step();
  EXPECT_TRUE(popup.IsShown());
}

// A second console (its scene opened again) gives way to the first, which stays the Instance.
TEST_F(LocationCheats, ASecondConsoleDestroysItself) {
  ASSERT_NE(app.Scenes().Instantiate("TestingGameplay/GameplayTestSuite"), nullptr);
  Step();
  EXPECT_EQ(QuillfernGameplayTestSuite::Instance(app), suite);
  EXPECT_EQ(app.Scenes().FindObjectsOfType<QuillfernGameplayTestSuite>(true).size(), 1u);
  PressSpace();
  EXPECT_TRUE(suite->Popup()->IsShown());
}

// Titles are the buttons' keys: a second "coin +10" (on another tab) is refused with an error,
// and the first keeps its place and its action.
TEST_F(LocationCheats, ATitleRegisteredTwiceIsRefused) {
  TestSupport::LogCapture log(app.GetLogger());
  int extra = 0;
  suite->AddButton("Extra", "coin +10", [&] { ++extra; });
  PressSpace();
  EXPECT_THAT(log.Errors(), testing::Contains(testing::HasSubstr("a button titled \"coin +10\" exists already")));
  ASSERT_EQ(Panel().ButtonContainers().size(), 3u);
  EXPECT_EQ(Panel().ButtonContainers()[2].Get()->ButtonsParent().ChildCount(), 0u);
  Resources().SetResource("coin", 0);
  Button("coin +10").OnClick();
  EXPECT_EQ(Resources().GetResource("coin"), 10);
  EXPECT_EQ(extra, 0);
}

TEST_F(LocationCheats, CoinButtonsAddAndReset) {
  PressSpace();
  Resources().SetResource("coin", 0);
  Button("coin +1000").OnClick();
  Button("coin +1000").OnClick();
  EXPECT_EQ(Resources().GetResource("coin"), 2000);
  Button("gem +10").OnClick();
  EXPECT_EQ(Resources().GetResource("gem"), 10);
  Button("Reset coin").OnClick();
  EXPECT_EQ(Resources().GetResource("coin"), 0);
  EXPECT_EQ(Resources().GetResource("gem"), 10);
}

// Prev in location 1 and Next in the last location leave the progress and load nothing.
TEST_F(LocationCheats, NoMovePastTheFirstOrTheLastLocation) {
  PressSpace();
  Button("Prev Location").OnClick();
  EXPECT_EQ(Progress().CurrentLocation, 1);
  EXPECT_FALSE(app.Scenes().HasPendingLoad());
  const int last = Location().Main()->LocationCount();
  ASSERT_GT(last, 1);
  Progress().SetLocation(last);
  Button("Next Location").OnClick();
  EXPECT_EQ(Progress().CurrentLocation, last);
  EXPECT_FALSE(app.Scenes().HasPendingLoad());
}

// Through the booted game: space, the Next Location button pressed with the pointer, and the
// next location loads; the same console, refreshed, then reaches that location's services.
TEST_F(LocationCheats, NextLocationThroughThePopupLoadsTheNextLocation) {
  PressSpace();
  Engine::GameObject* next = app.Scenes().Find(
      "Gameplay Test Suite/Canvas/Popup/Cheats Window/Pages/Location/Next Location");
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(next->ActiveInHierarchy());
  Click(*next);
  ASSERT_TRUE(StepUntilScene("Location_2"));
  Step();
  EXPECT_EQ(Progress().CurrentLocation, 2);
  EXPECT_EQ(QuillfernGameplayTestSuite::Instance(app), suite) << "kept across the loads";
  EXPECT_EQ(app.Scenes().FindObjectsOfType<QuillfernGameplayTestSuite>(true).size(), 1u);
  EXPECT_TRUE(suite->Popup()->IsShown());

  Resources().SetResource("wood", 0);
  Button("wood +100").OnClick();
  EXPECT_EQ(Resources().GetResource("wood"), 100);
  Button("Prev Location").OnClick();
  ASSERT_TRUE(StepUntilScene("Location_1"));
}

// An error shows the mark and the log window hides it; the window lists the message, and its detail view and
// the window's Copy button both go to the clipboard hook.
TEST_F(LocationCheats, TheConsoleMarksErrorsAndCopiesToTheClipboard) {
  Engine::GameObject& mark = suite->NotificationImage()->GetGameObject();
  Engine::GameObject& consoleButton = *app.Scenes().Find("Gameplay Test Suite/Canvas/Popup/Top Bar/Console");
  // Opened first: a fresh camp may log refusals at error level while it starts.
  PressSpace();
  Click(consoleButton);
  EXPECT_FALSE(mark.ActiveSelf());
  app.GetLogger().LogWarning("only a warning");
  EXPECT_FALSE(mark.ActiveSelf());
  app.GetLogger().LogError("Broken thing");
  EXPECT_TRUE(mark.ActiveSelf());
  Click(consoleButton);
  EXPECT_FALSE(mark.ActiveSelf());
  EXPECT_TRUE(suite->Popup()->ConsoleWindow()->ActiveSelf());
  EXPECT_FALSE(suite->Popup()->CheatButtonsWindow()->ActiveSelf());

  auto& panel = *suite->Popup()->ConsolePanel();
  Quillfern::TestingGameplay::GameplayTestSuiteLogItemView* row = nullptr;
  for (const auto& view : panel.LogItemsManager()->ActivePoolLog()) {
    if (view.Get()->Message().Message == "Broken thing") row = view.Get();
  }
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(row->LogColor().G, 0.0f);
  row->ShowLogInfo();
  auto& detail = *panel.LogInfoView();
  EXPECT_TRUE(detail.GetGameObject().ActiveSelf());
  Click(*app.Scenes().Find("Gameplay Test Suite/Canvas/Popup/Log Info/Copy"));
  EXPECT_EQ(clipboard, "Broken thing " + row->Message().StackTrace);
  EXPECT_NE(row->Message().StackTrace.find("frame"), std::string::npos);

  Click(*app.Scenes().Find("Gameplay Test Suite/Canvas/Popup/Log Info/Close"));
  EXPECT_FALSE(detail.GetGameObject().ActiveSelf());
  Click(*app.Scenes().Find("Gameplay Test Suite/Canvas/Popup/Console Window/Actions/Copy"));
  EXPECT_NE(clipboard.find("Broken thing "), std::string::npos);
  EXPECT_NE(clipboard.find("only a warning "), std::string::npos);

  Click(*app.Scenes().Find("Gameplay Test Suite/Canvas/Popup/Console Window/Actions/Clear"));
  for (const auto& message : suite->Console()->LogMessages()) EXPECT_NE(message.Message, "Broken thing");
  for (const auto& view : panel.LogItemsManager()->ActivePoolLog()) {
    if (view.Get()->Message().Message == "Broken thing") {
      EXPECT_FALSE(view.Get()->GetGameObject().ActiveSelf());
    }
  }
}

// A button kept by the console after its controller went (the location unloading) does nothing.
TEST_F(LocationCheats, AButtonOfAGoneControllerDoesNothing) {
  auto controller = std::make_unique<Game::Cheats::Controller::CheatsController>(suite, nullptr, &Resources());
  controller->Start();
  const std::function<void()> addTen = suite->TabButtons()[1].TestButtonsByTab[0].ButtonCallback;
  ASSERT_EQ(suite->TabButtons()[1].TestButtonsByTab[0].TitleText, "coin +10");
  Resources().SetResource("coin", 0);
  addTen();
  EXPECT_EQ(Resources().GetResource("coin"), 10);
  controller.reset();
  addTen();
  EXPECT_EQ(Resources().GetResource("coin"), 10);
}

// The log window's rows: past 100 a new message reuses the oldest row that shows neither an
// error nor an exception, so 150 lines leave 101 rows; 120 errors then take over the rows of
// lines and add rows of their own once every row shows an error.
TEST_F(LocationCheats, TheLogRowsAreReusedButNeverThoseOfErrors) {
  PressSpace();
  Click(*app.Scenes().Find("Gameplay Test Suite/Canvas/Popup/Top Bar/Console"));
  auto& rows = *suite->Popup()->ConsolePanel()->LogItemsManager();
  for (int i = 0; i < 150; ++i) app.GetLogger().Log("line " + std::to_string(i));
  ASSERT_EQ(rows.ActivePoolLog().size(), 101u);
  EXPECT_EQ(rows.ActivePoolLog().back().Get()->Message().Message, "line 149");
  const Engine::Transform& last = rows.ActivePoolLog().back().Get()->GetTransform();
  ASSERT_NE(last.Parent(), nullptr);
  EXPECT_EQ(&last.Parent()->GetChild(last.Parent()->ChildCount() - 1), &last) << "a reused row moves to the end";

  // The errors a fresh camp logged while it started keep their rows too.
  std::size_t earlierErrors = 0;
  for (const auto& row : rows.ActivePoolLog()) earlierErrors += row.Get()->LogType() == Engine::LogType::Error ? 1 : 0;
  for (int i = 0; i < 120; ++i) app.GetLogger().LogError("error " + std::to_string(i));
  ASSERT_EQ(rows.ActivePoolLog().size(), 120u + earlierErrors);
  for (const auto& row : rows.ActivePoolLog()) {
    EXPECT_EQ(row.Get()->LogType(), Engine::LogType::Error);
    EXPECT_TRUE(row.Get()->GetGameObject().ActiveSelf());
  }
}

}  // namespace CheatsControllerTests
