#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Application.h"
#include "Engine/DI/ScopeContext.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Battle/Controller/BattleController.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Core/Controller/MainController.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Economy/Data/EconomySlot.h"
#include "Game/GameComponents.h"
#include "Game/Merge/Data/MergeSlot.h"
#include "Game/Scopes/LocationScopeContext.h"
#include "Game/Tutorial/Data/TutorialSlot.h"
#include "Game/Tycoon/Data/TycoonSlot.h"
#include "Quillfern/Persistence/Storage.h"
#include "Support/SceneFixture.h"

namespace LocationProgressionTests {

namespace fs = std::filesystem;
using Game::Core::Controller::MainController;
using Game::Data::ProgressSlot;

// (kind, id) of every location event in the data folder's analytics file, in order.
using LocationEvent = std::pair<std::string, std::string>;
std::vector<LocationEvent> LocationEvents(const fs::path& dataDir) {
  std::vector<LocationEvent> events;
  std::ifstream in(dataDir / "analytics.jsonl");
  const std::regex line(R"re("kind":"(\w+)","type":"Location","name":"location","id":"(\w+)")re");
  std::string text;
  while (std::getline(in, text)) {
    std::smatch match;
    if (std::regex_search(text, match, line)) events.emplace_back(match[1], match[2]);
  }
  return events;
}

// One run of the shipped game over a data folder that outlives it, booted into the saved
// location.
class GameRun {
 public:
  explicit GameRun(const fs::path& dataDir)
      : app(TestSupport::SettingsFor(fs::path(MERGECAMP_SOURCE_DIR) / "data", dataDir)), log(app.GetLogger(), TestSupport::LogCapture::FreshCamp) {
    Game::RegisterGameTypes(app);
  }
  ~GameRun() { app.Quitting.Invoke(); }

  bool Boot(const std::string& location = "Location_1") {
    if (!app.Scenes().LoadSceneNow("Boot").Loaded) return false;
    return StepUntilScene(location);
  }
  bool StepUntilScene(const std::string& name, int maxFrames = 20) {
    for (int frame = 0; frame < maxFrames && app.Scenes().GetActiveScene().GetName() != name; ++frame) {
      app.Step(1.0f / 60.0f);
    }
    return app.Scenes().GetActiveScene().GetName() == name;
  }
  Quillfern::Persistence::Storage& GetStorage() {
    return Engine::DI::ScopeContext::FindRoot(app.Scenes())->GetScope()->Resolve<Quillfern::Persistence::Storage>();
  }
  template <class T>
  T& Slot() {
    return *GetStorage().Get<T>();
  }
  Game::Scopes::LocationScopeContext& Location() {
    return *app.Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
  }
  MainController& Main() { return *Location().Main(); }
  Game::Battle::Controller::BattleController& Battle() {
    return Location().GetScope()->Resolve<Game::Battle::Controller::BattleController>();
  }

  Engine::Application app;
  TestSupport::LogCapture log;
};

// A fresh installation starts in location 1, wave 0, and reports its location started once:
// never again after a restart.
TEST(LocationProgression, AFreshInstallationReportsOneLocationStart) {
  TestSupport::TempDir data;
  {
    GameRun run(data.Path());
    ASSERT_TRUE(run.Boot());
    run.app.Step(1.0f / 60.0f);
    const ProgressSlot& progress = run.Slot<ProgressSlot>();
    EXPECT_EQ(progress.CurrentLocation, 1);
    EXPECT_EQ(progress.CurrentWave.Value(), 0);
    EXPECT_FALSE(progress.IsFirstStart.Value());
    EXPECT_EQ(run.Main().LocationCount(), 5) << "the wave table's last location";
    EXPECT_EQ(run.Main().GetProgressSlot(), &progress);
    run.app.Step(1.2f);  // past the save period
    EXPECT_TRUE(run.log.Problems().empty()) << testing::PrintToString(run.log.Problems());
  }
  EXPECT_EQ(LocationEvents(data.Path()), (std::vector<LocationEvent>{{"mission_started", "location_1"}}));
  {
    GameRun run(data.Path());
    ASSERT_TRUE(run.Boot());
    run.app.Step(1.0f / 60.0f);
    EXPECT_FALSE(run.Slot<ProgressSlot>().IsFirstStart.Value());
  }
  EXPECT_EQ(LocationEvents(data.Path()), (std::vector<LocationEvent>{{"mission_started", "location_1"}}));
}

class Progression : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.Boot());
    run.app.Step(1.0f / 60.0f);  // MainController started
    ASSERT_EQ(LocationEvents(data.Path()).size(), 1u);
  }

  // Something in each per-location slot, every slot clean, then the move.
  void Play(int location) {
    ProgressSlot& progress = run.Slot<ProgressSlot>();
    progress.SetLocation(location);
    progress.IncCurrentWave();
    progress.IncWaveAttempts();
    progress.IncBattleCount();
    run.Slot<Game::Economy::Data::EconomySlot>().SetResource("coin", 120);
    // The spawn panel of the booted location has already written its kinds (Spider at 1).
    auto& battleSlot = run.Slot<Game::Battle::Data::BattleSlot>();
    int spiderLevel = 0;
    if (battleSlot.TryGetCollectionLevel("Spider", spiderLevel)) {
      battleSlot.LevelUpCollection("Spider");
    } else {
      battleSlot.AddCollection("Spider", 2);
    }
    for (auto* slot : AllSlots()) slot->UnsetDirty(0);
  }
  std::vector<Quillfern::Persistence::Slot*> AllSlots() {
    return {&run.Slot<Game::Battle::Data::BattleSlot>(), &run.Slot<Game::Economy::Data::EconomySlot>(),
            &run.Slot<Game::Merge::Data::MergeSlot>(),    &run.Slot<Game::Tycoon::Data::TycoonSlot>(),
            &run.Slot<ProgressSlot>(),                    &run.Slot<Game::Tutorial::Data::TutorialSlot>()};
  }
  // Which of battle, economy, merge, tycoon, progress, tutorial are marked for saving.
  std::vector<bool> Dirty() {
    std::vector<bool> dirty;
    for (auto* slot : AllSlots()) dirty.push_back(slot->IsDirty(0));
    return dirty;
  }
  std::vector<LocationEvent> NewEvents() {
    std::vector<LocationEvent> events = LocationEvents(data.Path());
    events.erase(events.begin());
    return events;
  }

  TestSupport::TempDir data;
  GameRun run{data.Path()};
};

// Winning the last wave of location 2 of 5: location 3 at wave 0 with no attempts, the four
// per-location slots reset (progress and tutorial kept), and the location-choosing scene, which
// opens Location_3.
TEST_F(Progression, TheLocationDoneMovesToTheNextLocation) {
  Play(2);
  run.Battle().OnLocationDoneEvent.Invoke();
  const ProgressSlot& progress = run.Slot<ProgressSlot>();
  EXPECT_EQ(progress.CurrentLocation, 3);
  EXPECT_EQ(progress.CurrentWave.Value(), 0);
  EXPECT_EQ(progress.WaveAttemptsCount.Value(), 0);
  EXPECT_EQ(progress.BattleCount, 1) << "kept";
  EXPECT_TRUE(run.Slot<Game::Economy::Data::EconomySlot>().Resources.Count() == 0);
  EXPECT_TRUE(run.Slot<Game::Battle::Data::BattleSlot>().CollectionDataList.empty());
  EXPECT_EQ(Dirty(), (std::vector<bool>{true, true, true, true, true, false}));
  EXPECT_EQ(NewEvents(), (std::vector<LocationEvent>{{"mission_completed", "location_2"},
                                                     {"mission_started", "location_3"}}));
  // Heard once: a second report in the same scene moves nothing.
  run.Battle().OnLocationDoneEvent.Invoke();
  EXPECT_EQ(progress.CurrentLocation, 3);

  std::vector<std::string> loaded;
  Engine::Subscription loads =
      Engine::Subscribe(run.app.Scenes().OnSceneLoaded, [&loaded](Engine::Scene& scene) { loaded.push_back(scene.GetName()); });
  ASSERT_TRUE(run.StepUntilScene("Location_3"));
  EXPECT_EQ(loaded, (std::vector<std::string>{"SceneLoader", "Location_3"}));
  EXPECT_TRUE(run.log.Problems().empty()) << testing::PrintToString(run.log.Problems());
}

// The moves that lead nowhere: the next location from the last one, the previous one from the
// first; nothing changes, nothing is reported or loaded.
TEST_F(Progression, NoMoveBeyondTheFirstOrTheLastLocation) {
  struct Case {
    int Location;
    bool Forward;
  };
  for (const Case& each : {Case{5, true}, Case{1, false}}) {
    Play(each.Location);
    if (each.Forward) {
      run.Battle().OnLocationDoneEvent.Invoke();
    } else {
      run.Main().LoadPrevLocation();
    }
    const ProgressSlot& progress = run.Slot<ProgressSlot>();
    EXPECT_EQ(progress.CurrentLocation, each.Location);
    EXPECT_EQ(progress.CurrentWave.Value(), 1);
    EXPECT_EQ(run.Slot<Game::Economy::Data::EconomySlot>().GetResource("coin"), 120);
    EXPECT_EQ(Dirty(), std::vector<bool>(6, false));
    EXPECT_TRUE(NewEvents().empty());
    EXPECT_FALSE(run.app.Scenes().HasPendingLoad());
  }
}

// The cheats' move back: the same steps towards the previous location.
TEST_F(Progression, TheCheatsMoveBack) {
  Play(3);
  run.Main().LoadPrevLocation();
  const ProgressSlot& progress = run.Slot<ProgressSlot>();
  EXPECT_EQ(progress.CurrentLocation, 2);
  EXPECT_EQ(progress.CurrentWave.Value(), 0);
  EXPECT_EQ(progress.WaveAttemptsCount.Value(), 0);
  EXPECT_EQ(Dirty(), (std::vector<bool>{true, true, true, true, true, false}));
  EXPECT_EQ(NewEvents(), (std::vector<LocationEvent>{{"mission_completed", "location_3"},
                                                     {"mission_started", "location_2"}}));
  ASSERT_TRUE(run.StepUntilScene("Location_2"));
}

}  // namespace LocationProgressionTests
