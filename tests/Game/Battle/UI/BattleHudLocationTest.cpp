/*
 * Boots the real application into its first location and checks the battle interface from outside,
 * through the components the scene holds. The fixture loads the scenes, resolves the battle
 * services from the location's scope and keeps pointers to them. Tests then raise events on those
 * services, or press buttons, and read the resulting texts, sprites, colours and active flags.
 * Time moves only when a test steps the application, so what an event does at once can be told
 * from what takes frames. Most tests fake the cause and check the display; the last one fights a
 * whole wave.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Core/UI/ButtonView.h"
#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Game/Battle/Controller/BattleController.h"
#include "Game/Battle/Controller/BattleEntityController.h"
#include "Game/Battle/Controller/DamageController.h"
#include "Game/Battle/Data/BattleEntityInfo.h"
#include "Game/Battle/Data/EntityBuffType.h"
#include "Game/Battle/UI/BattleUIFXController.h"
#include "Game/Battle/UI/EndBattleInfoLabel.h"
#include "Game/Battle/UI/EntityInfoBar.h"
#include "Game/Battle/UI/EntityInfoBarsOverlayHolder.h"
#include "Game/Battle/UI/LevelCompletePopup.h"
#include "Game/Battle/UI/StartBattleButton.h"
#include "Game/Battle/UI/WavePanel.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EntityBuff.h"
#include "Game/Battle/ViewController/EntityHitPoints.h"
#include "Game/GameComponents.h"
#include "Game/Merge/Controller/MergeGridUnitsController.h"
#include "Game/Merge/ViewController/MergeCell.h"
#include "Game/Merge/ViewController/MergeGridViewController.h"
#include "Game/Scopes/LocationScopeContext.h"
#include "Game/Tycoon/CampPlay.h"
#include "Support/AllocationCounter.h"
#include "Support/SceneFixture.h"
#include "Support/PointerPress.h"

namespace BattleHudLocationTests {

using Game::Battle::Data::EntityBuffType;
using Game::Battle::UI::EntityInfoBar;
using Game::Battle::ViewController::BattleEntity;
using Game::Battle::ViewController::EntityType;

// One step of simulated time. Run and Press both advance by it, so durations below can be read as
// frame counts: 0.75 s is 45 steps.
constexpr float Frame = 1.0f / 60.0f;

// The shipped game booted into Location_1 on a fresh data folder: the HUD is the one the scene
// places, driven by the location's own battle services. The tutorial is saved as finished, so
// it keeps no hold on the start button.
class BattleHudLocation : public testing::Test {
 protected:
  BattleHudLocation() : app(TestSupport::SettingsFor(std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data", data.Path())) {
    Game::RegisterGameTypes(app);
  }
  // The destructor body runs while every member is still alive, so listeners of Quitting can still
  // use the application. Members go afterwards in reverse order: log, app, then the data folder.
  ~BattleHudLocation() override { app.Quitting.Invoke(); }

  void SetUp() override {
    // This must come before Boot is loaded, so that the save is already in place when the game
    // starts.
    CampTesting::Camp::SaveFinishedTutorial(app.PersistentDataPath());
    ASSERT_TRUE(app.Scenes().LoadSceneNow("Boot").Loaded);
    // Boot moves on to the location over some frames. The loop gives it at most 20, and if it
    // never gets there the lookup below fails instead of the test hanging.
    for (int frame = 0; frame < 20 && app.Scenes().GetActiveScene().GetName() != "Location_1"; ++frame) app.Step(Frame);
    auto* location = app.Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>(true);
    ASSERT_NE(location, nullptr);
    // These are addresses of objects the scope hands out by reference. The fixture does not own
    // them and must not delete them.
    battle = &location->GetScope()->Resolve<Game::Battle::Controller::BattleController>();
    entities = &location->GetScope()->Resolve<Game::Battle::Controller::BattleEntityController>();
    damage = &location->GetScope()->Resolve<Game::Battle::Controller::DamageController>();
    units = &location->GetScope()->Resolve<Game::Merge::Controller::MergeGridUnitsController>();
    app.Step(Frame);  // the location's components start
    holder = app.Scenes().FindObjectOfType<Game::Battle::UI::EntityInfoBarsOverlayHolder>(true);
    ASSERT_NE(holder, nullptr);
  }

  void Run(float seconds) {
    // The half frame absorbs rounding in the running sum. For 0.25 s, 15 additions may land just
    // under 0.25, and a plain comparison would then run a 16th step; with 1/120 added the loop
    // stops at 15. The effect is rounding to the nearest frame, and zero seconds runs none.
    for (float elapsed = 0; elapsed + Frame / 2 < seconds; elapsed += Frame) app.Step(Frame);
  }
  // The path is relative to the HUD root and may go several levels down, as in "Battle FX/Win".
  Engine::GameObject* Hud(const std::string& path) { return app.Scenes().Find("Canvas/Battle HUD/" + path); }

  // A new level-1 spider on the merge grid.
  BattleEntity* SpawnSpider() {
    // The new unit is found by comparing the grid before and after: the cells that are free now
    // are remembered, and the one that fills up holds the spider. Units already on the grid can't
    // be mistaken for it, because their cells never enter the list. The result is null if no
    // remembered cell was filled, for example on a full grid.
    std::vector<Game::Merge::ViewController::MergeCell*> free;
    for (auto* cell : units->MergeGrid()->Cells()) {
      if (cell->IsFree()) free.push_back(cell);
    }
    units->TrySpawnUnit(EntityType::Spider, 1);
    for (auto* cell : free) {
      if (!cell->IsFree()) return cell->CellObject();
    }
    return nullptr;
  }

  // Presses the middle of a canvas element through the pointer events, as a player does.
  void Press(Engine::GameObject& element) { TestSupport::PressMiddle(app, element, Frame); }

  // A null part counts as not shown. The check covers the parents too, so a part that is active
  // itself but sits under a hidden object is not shown either.
  static bool Shown(const Engine::Component* part) { return part != nullptr && part->GetGameObject().ActiveInHierarchy(); }

  // The floating change numbers of a bar: the shown copies beside the hidden template.
  static std::vector<Engine::UI::Text*> ChangeNumbers(const EntityInfoBar& bar) {
    // Without an argument the search passes over hidden texts, so a finished number drops out of
    // the result. Copies share the name "Change" with the template, which is why the template is
    // excluded by pointer and not by name.
    std::vector<Engine::UI::Text*> shown;
    for (auto* text : bar.GetGameObject().GetComponentsInChildren<Engine::UI::Text>()) {
      if (text != bar.HitPointsChangeIndicator() && text->GetGameObject().GetName() == "Change") shown.push_back(text);
    }
    return shown;
  }

  // The order of these three matters. The folder must exist before app is built from its path, and
  // app before log takes its logger.
  TestSupport::TempDir data;
  Engine::Application app;
  TestSupport::LogCapture log{app.GetLogger(), TestSupport::LogCapture::FreshCamp};
  // Null until SetUp has run; each test gets a new fixture and so a new set.
  Game::Battle::Controller::BattleController* battle = nullptr;
  Game::Battle::Controller::BattleEntityController* entities = nullptr;
  Game::Battle::Controller::DamageController* damage = nullptr;
  Game::Merge::Controller::MergeGridUnitsController* units = nullptr;
  Game::Battle::UI::EntityInfoBarsOverlayHolder* holder = nullptr;
};

TEST_F(BattleHudLocation, EveryEntityHasABarInItsSidesLook) {
  ASSERT_FALSE(battle->Enemies().empty()) << "the first wave stands in formation";
  // The bar count is compared with the number of entities, not with a fixed figure, so the same
  // check serves after a spawn and after a despawn.
  EXPECT_EQ(holder->BarCount(), static_cast<std::size_t>(entities->Entities().Count()));
  BattleEntity* enemy = battle->Enemies().front().Get();
  EntityInfoBar* enemyBar = holder->FindBar(enemy);
  ASSERT_NE(enemyBar, nullptr);
  EXPECT_FALSE(enemyBar->IsUnit());

  BattleEntity* spider = SpawnSpider();
  ASSERT_NE(spider, nullptr);
  app.Step(Frame);
  EXPECT_EQ(holder->BarCount(), static_cast<std::size_t>(entities->Entities().Count()));
  EntityInfoBar* unitBar = holder->FindBar(spider);
  ASSERT_NE(unitBar, nullptr);
  EXPECT_TRUE(unitBar->IsUnit());
  // The addresses are compared: the bar must be tied to the spider's own transform, not merely to
  // an equal position.
  EXPECT_EQ(unitBar->GetWorldAnchor()->Anchor(), &spider->GetTransform());

  // Both bars go through the same checks; only the sprite names differ by side. The expected level
  // is read from the entity itself.
  struct Side {
    EntityInfoBar* Bar;
    const char* Level;
    const char* Background;
    const char* Fill;
  };
  for (const Side& side : {Side{unitBar, "level_unit", "bar_bg_unit", "bar_fill_unit"},
                           Side{enemyBar, "level_enemy", "bar_bg_enemy", "bar_fill_enemy"}}) {
    SCOPED_TRACE(side.Level);
    EXPECT_EQ(side.Bar->LevelLabelBg()->Sprite(), side.Level);
    EXPECT_EQ(side.Bar->HitPointsBarBg()->Sprite(), side.Background);
    EXPECT_EQ(side.Bar->HitPointsBarFill()->Sprite(), side.Fill);
    EXPECT_EQ(side.Bar->LevelLabel()->GetText(), std::to_string(side.Bar->Entity()->Level()));
    EXPECT_TRUE(Shown(side.Bar->LevelLabel()));
    EXPECT_FALSE(Shown(side.Bar->HitPointsBarBg()));
    EXPECT_FALSE(Shown(side.Bar->HitPointsChangeIndicator()));
  }

  // The bar leaves with its entity.
  const Engine::Ref<EntityInfoBar> spiderBar = unitBar;
  entities->DespawnEntity(*spider);
  app.Step(Frame);
  EXPECT_FALSE(spiderBar.IsAlive());
  EXPECT_EQ(holder->BarCount(), static_cast<std::size_t>(entities->Entities().Count()));
}

// Outside a fight the level and the buff mark show; pressing the start button sends the unit
// in, and then only the hit-point bar shows.
TEST_F(BattleHudLocation, LevelAndBuffShowOutsideTheFightAndTheBarInIt) {
  BattleEntity* spider = SpawnSpider();
  ASSERT_NE(spider, nullptr);
  // The spawn may have given it a random buff already; the test sets the one it has.
  Game::Battle::ViewController::EntityBuff* given = spider->Buff();
  // An existing buff component is reused and one is added only if there is none, so the spider
  // never ends up with two.
  Game::Battle::ViewController::EntityBuff& buff =
      given != nullptr ? *given : spider->GetGameObject().AddComponent<Game::Battle::ViewController::EntityBuff>();
  app.Step(Frame);
  EntityInfoBar* bar = holder->FindBar(spider);
  ASSERT_NE(bar, nullptr);

  // A null Mark means the label must be hidden; its text is then not compared.
  struct Case {
    EntityBuffType Type;
    const char* Mark;
  };
  for (const Case& c : {Case{EntityBuffType::None, nullptr}, Case{EntityBuffType::Attack, "<sprite name=sword>"},
                        Case{EntityBuffType::HitPoints, "<sprite name=heart>"}}) {
    // The same component is set again for each case, so the label has to follow a change of buff
    // on a bar that already exists.
    buff.Init(c.Type, 1.5f);
    app.Step(Frame);
    EXPECT_EQ(Shown(bar->BuffMarkLabel()), c.Mark != nullptr) << static_cast<int>(c.Type);
    if (c.Mark != nullptr) {
      EXPECT_EQ(bar->BuffMarkLabel()->GetText(), c.Mark);
    }
  }
  // A buff with a mark is in place before the fight, so the label's disappearance below is a real
  // change.
  buff.Init(EntityBuffType::Attack, 1.5f);
  app.Step(Frame);
  EXPECT_TRUE(Shown(bar->LevelLabel()));
  EXPECT_TRUE(Shown(bar->LevelLabelBg()));

  Engine::GameObject* button = Hud("Start Battle Button");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->ActiveInHierarchy());
  Press(*button);
  ASSERT_TRUE(battle->IsWaveInProgress().Value()) << "the press started the wave";
  EXPECT_FALSE(button->ActiveSelf()) << "hidden while the wave is fought";
  app.Step(Frame);
  EXPECT_FALSE(Shown(bar->LevelLabel()));
  EXPECT_FALSE(Shown(bar->LevelLabelBg()));
  EXPECT_FALSE(Shown(bar->BuffMarkLabel()));
  EXPECT_TRUE(Shown(bar->HitPointsBarBg()));
  EXPECT_TRUE(Shown(bar->HitPointsBarFill()));
  EXPECT_FLOAT_EQ(bar->HitPointsBarFill()->FillAmount(), 1.0f);

  // No maximum: an empty bar, not a division by zero.
  Game::Battle::Data::BattleEntityInfo none;
  // The fill was 1 just before, so the 0 below must come from this new state. Refresh is called by
  // hand to read the result before another frame of the fight runs.
  none.HP = 0;
  spider->HitPoints()->Init(none);
  bar->Refresh();
  EXPECT_FLOAT_EQ(bar->HitPointsBarFill()->FillAmount(), 0.0f);
}

TEST_F(BattleHudLocation, HitPointChangesFloatAsSignedNumbers) {
  BattleEntity* enemy = battle->Enemies().front().Get();
  ASSERT_NE(enemy, nullptr);
  EntityInfoBar* bar = holder->FindBar(enemy);
  ASSERT_NE(bar, nullptr);
  struct Case {
    int Value;
    const char* Text;
    Engine::Color Colour;
  };
  // Alpha is 0 in both because the colour is compared right after the event, before any frame has
  // faded the number in.
  const Engine::Color red{1, 0, 0, 0};
  const Engine::Color green{0, 1, 0, 0};
  // The cases cover the sign rules: a loss keeps its minus, a gain gets a plus, and zero has no
  // sign and takes the colour of a loss.
  for (const Case& c : {Case{-12, "-12", red}, Case{5, "+5", green}, Case{0, "0", red}, Case{1234, "+1234", green}}) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(EntityInfoBar::FormatChange(c.Value), c.Text);
    damage->OnUnitHitPointsChangedEvent.Invoke(enemy, c.Value);
    std::vector<Engine::UI::Text*> numbers = ChangeNumbers(*bar);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]->GetText(), c.Text);
    EXPECT_EQ(numbers[0]->GetColor(), c.Colour) << "starts clear";
    EXPECT_TRUE(numbers[0]->GetGameObject().ActiveSelf());
    // 45 frames for the full show plus three to spare. Each number must be gone before the next
    // case, or the count of one would fail.
    Run(0.75f + 3 * Frame);
    EXPECT_TRUE(ChangeNumbers(*bar).empty()) << "gone after 1.5 x 0.5 s";
  }
  // One after another, the changes reused one copy: the template and it are all the bar holds.
  int copies = 0;
  // Passing true brings in the hidden texts as well, which is how the template and the idle copy
  // are counted here.
  for (auto* text : bar->GetGameObject().GetComponentsInChildren<Engine::UI::Text>(true)) {
    copies += text->GetGameObject().GetName() == "Change" ? 1 : 0;
  }
  EXPECT_EQ(copies, 2);
  // Overlapping changes each get a number of their own.
  damage->OnUnitHitPointsChangedEvent.Invoke(enemy, -1);
  // The first change is still showing, and the bar has a single copy so far, so this one can't
  // reuse it.
  damage->OnUnitHitPointsChangedEvent.Invoke(enemy, -2);
  EXPECT_EQ(ChangeNumbers(*bar).size(), 2u);
}

// The holder's 0.5 s: the move ends at 0.5 s, the fade-in at 0.25 s, the fade-out at 0.75 s.
// A copy reused for a later change (of the other side's colour) plays the same way again, and
// starts clear at the start marker whatever it showed last.
TEST_F(BattleHudLocation, AChangeNumberFadesInMovesAndFadesOut) {
  BattleEntity* enemy = battle->Enemies().front().Get();
  EntityInfoBar* bar = holder->FindBar(enemy);
  ASSERT_NE(bar, nullptr);
  // Local positions are compared with these markers, so where the bar itself stands on the screen
  // plays no part.
  const Engine::Transform* end = bar->GetGameObject().GetTransform().Find("Change End");
  const Engine::Transform* start = bar->GetGameObject().GetTransform().Find("Change Start");
  ASSERT_NE(end, nullptr);
  ASSERT_NE(start, nullptr);
  Engine::UI::Text* first = nullptr;
  // The first value plays on a new copy and the other two on the reused one. The signs alternate
  // so that a colour left over from the previous change would show.
  for (const int value : {-3, 7, -4}) {
    SCOPED_TRACE(value);
    damage->OnUnitHitPointsChangedEvent.Invoke(enemy, value);
    ASSERT_EQ(ChangeNumbers(*bar).size(), 1u);
    Engine::UI::Text* number = ChangeNumbers(*bar).at(0);
    if (first == nullptr) first = number;
    EXPECT_EQ(number, first) << "the hidden copy is reused";
    EXPECT_EQ(number->GetColor().A, 0.0f);
    EXPECT_EQ(number->GetTransform().LocalPosition(), start->LocalPosition());
    Run(0.25f);
    EXPECT_NEAR(number->GetColor().A, 1.0f, 0.01f);
    EXPECT_GT(number->GetTransform().LocalPosition().y, start->LocalPosition().y);
    // Now at 0.5 s. The fade-out begins here, so the alpha check below allows more than the one at
    // 0.25 s.
    Run(0.25f);
    EXPECT_NEAR(number->GetTransform().LocalPosition().y, end->LocalPosition().y, 0.01f);
    EXPECT_NEAR(number->GetColor().A, 1.0f, 0.05f);
    // Now near 0.625 s, halfway through the fade-out. An eighth of a second is 7.5 frames, so the
    // exact alpha depends on rounding and only a wide range is checked.
    Run(0.125f);
    EXPECT_GT(number->GetColor().A, 0.05f);
    EXPECT_LT(number->GetColor().A, 0.95f);
    EXPECT_EQ(number->GetColor().G, value > 0 ? 1.0f : 0.0f);
    Run(0.125f + 3 * Frame);
    EXPECT_TRUE(ChangeNumbers(*bar).empty());
  }
}

// A fight floats several numbers a second over every bar: once a bar has its copies, showing
// a change allocates nothing.
TEST_F(BattleHudLocation, ReusedChangeNumbersAllocateNothing) {
  BattleEntity* enemy = battle->Enemies().front().Get();
  ASSERT_NE(holder->FindBar(enemy), nullptr);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::uint64_t allocations = 0;
    {
      // The count is read inside the scope, before the checks, so only the two events are
      // measured. They overlap on purpose, so the bar needs two copies at once.
      const Support::AllocationScope scope;
      damage->OnUnitHitPointsChangedEvent.Invoke(enemy, -5);
      damage->OnUnitHitPointsChangedEvent.Invoke(enemy, 12);
      allocations = scope.Count();
    }
    // Round 0 may allocate because it creates the copies; later rounds find both finished.
    if (round > 0) {
      EXPECT_EQ(allocations, 0u);
    }
    Run(0.75f + 3 * Frame);
  }
}

// The bars share their finished numbers: a change over one bar takes the number another bar
// showed last (moved under it) instead of making a copy, and plays over the bar it now shows on;
// only numbers floating at the same time need copies of their own.
TEST_F(BattleHudLocation, AFinishedNumberServesAnotherBarsNextChange) {
  BattleEntity* enemy = battle->Enemies().front().Get();
  BattleEntity* spider = SpawnSpider();
  ASSERT_NE(spider, nullptr);
  app.Step(Frame);
  EntityInfoBar* enemyBar = holder->FindBar(enemy);
  EntityInfoBar* spiderBar = holder->FindBar(spider);
  ASSERT_NE(enemyBar, nullptr);
  ASSERT_NE(spiderBar, nullptr);
  // This marker belongs to the spider's bar but is used in the enemy's rounds too, so the test
  // relies on both bars having it at the same local position.
  const Engine::Transform* start = spiderBar->GetGameObject().GetTransform().Find("Change Start");
  ASSERT_NE(start, nullptr);

  damage->OnUnitHitPointsChangedEvent.Invoke(enemy, -5);
  ASSERT_EQ(ChangeNumbers(*enemyBar).size(), 1u);
  Engine::UI::Text* number = ChangeNumbers(*enemyBar)[0];
  Run(0.75f + 3 * Frame);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    // Even rounds hit the spider and odd ones the enemy, so the number changes bars every round.
    // In round 0 it comes from the enemy's bar, where it was first shown.
    BattleEntity* hit = round % 2 == 0 ? spider : enemy;
    EntityInfoBar* bar = round % 2 == 0 ? spiderBar : enemyBar;
    EntityInfoBar* other = round % 2 == 0 ? enemyBar : spiderBar;
    std::uint64_t allocations = 0;
    {
      const Support::AllocationScope scope;
      damage->OnUnitHitPointsChangedEvent.Invoke(hit, -6 - round);
      allocations = scope.Count();
    }
    // The first move under the spider's bar may grow its list of children once.
    if (round > 0) {
      EXPECT_EQ(allocations, 0u);
    }
    ASSERT_EQ(ChangeNumbers(*bar).size(), 1u);
    // The same pointer as before the loop shows that the number was moved, not copied.
    EXPECT_EQ(ChangeNumbers(*bar)[0], number);
    EXPECT_TRUE(ChangeNumbers(*other).empty());
    EXPECT_EQ(number->GetText(), std::to_string(-6 - round));
    EXPECT_EQ(number->GetTransform().LocalPosition(), start->LocalPosition());
    Run(0.25f);
    EXPECT_GT(number->GetTransform().LocalPosition().y, start->LocalPosition().y) << "moves over its new bar";
    Run(0.5f + 3 * Frame);
    EXPECT_TRUE(ChangeNumbers(*bar).empty());
  }

  // Two at once: the one finished number, and one new copy.
  damage->OnUnitHitPointsChangedEvent.Invoke(enemy, -1);
  damage->OnUnitHitPointsChangedEvent.Invoke(spider, -1);
  EXPECT_EQ(ChangeNumbers(*enemyBar).size(), 1u);
  EXPECT_EQ(ChangeNumbers(*spiderBar).size(), 1u);
  EXPECT_NE(ChangeNumbers(*enemyBar)[0], ChangeNumbers(*spiderBar)[0]);
}

TEST_F(BattleHudLocation, TheEndOfAWaveIsToldForThreeSeconds) {
  auto* label = app.Scenes().FindObjectOfType<Game::Battle::UI::EndBattleInfoLabel>(true);
  ASSERT_NE(label, nullptr);
  ASSERT_NE(label->InfoLabel(), nullptr);
  EXPECT_FALSE(Shown(label->InfoLabel()));
  struct Case {
    bool Won;
    int Wave;
    const char* Text;
  };
  for (const Case& c : {Case{true, 3, "Wave 3 completed!"}, Case{false, 1, "Battle defeated!"}}) {
    SCOPED_TRACE(c.Text);
    // The event is raised by hand, so no wave is fought and the wave number can be chosen freely.
    battle->OnWaveBattleEndEvent.Invoke(c.Won, c.Wave);
    EXPECT_EQ(label->InfoLabel()->GetText(), c.Text);
    EXPECT_TRUE(Shown(label->InfoLabel()));
    // The two runs bracket the three seconds: still shown at 2.9 s, gone at 3.1 s.
    Run(2.9f);
    EXPECT_TRUE(Shown(label->InfoLabel()));
    Run(0.2f);
    EXPECT_FALSE(Shown(label->InfoLabel()));
  }
  // A second text within the three seconds gets its own full time.
  battle->OnWaveBattleEndEvent.Invoke(true, 1);
  Run(2.0f);
  battle->OnWaveBattleEndEvent.Invoke(true, 2);
  // Four seconds after the first text and two after the second. Had the first text's time still
  // counted, the label would have been hidden at 3 s.
  Run(2.0f);
  EXPECT_TRUE(Shown(label->InfoLabel()));
  EXPECT_EQ(label->InfoLabel()->GetText(), "Wave 2 completed!");
}

// Each effect shows for its own duration in real time: a doubled game speed does not halve it.
TEST_F(BattleHudLocation, BattleEffectsShowForTheirDurationInRealTime) {
  // Raise is a plain function pointer, which works because the lambdas capture nothing. Win and
  // Defeat come from the same event and differ only in its flag.
  struct Case {
    const char* Effect;
    float Duration;
    void (*Raise)(Game::Battle::Controller::BattleController&);
  };
  const Case cases[] = {
      {"Start", 1.0f, [](Game::Battle::Controller::BattleController& b) { b.OnBattleStartEvent.Invoke(); }},
      {"Win", 1.2f, [](Game::Battle::Controller::BattleController& b) { b.OnWaveBattleEndEvent.Invoke(true, 1); }},
      {"Defeat", 1.3f, [](Game::Battle::Controller::BattleController& b) { b.OnWaveBattleEndEvent.Invoke(false, 1); }},
  };
  auto* fx = app.Scenes().FindObjectOfType<Game::Battle::UI::BattleUIFXController>(true);
  ASSERT_NE(fx, nullptr);
  EXPECT_FALSE(fx->TryPlaySound({})) << "no clip, no sound";
  EXPECT_TRUE(fx->TryPlaySound({"win", 1.2f}));
  // Run still counts real seconds. If the effects used scaled time, Start would have seen 1.8 s by
  // the check at 0.9 s and would already be hidden.
  app.GetTime().SetTimeScale(2.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Effect);
    Engine::GameObject* effect = Hud(std::string("Battle FX/") + c.Effect);
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->ActiveSelf());
    c.Raise(*battle);
    EXPECT_TRUE(effect->ActiveSelf());
    Run(c.Duration - 0.1f);
    EXPECT_TRUE(effect->ActiveSelf());
    Run(0.2f);
    EXPECT_FALSE(effect->ActiveSelf());
  }
}

TEST_F(BattleHudLocation, TheLocationCompleteWindowShowsTheNewWarriorAndReportsTheLocationDone) {
  auto* popup = app.Scenes().FindObjectOfType<Game::Battle::UI::LevelCompletePopup>(true);
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->Popup(), nullptr);
  EXPECT_FALSE(popup->Popup()->ActiveSelf());

  // With no new warriors the window still opens, but without the warrior's label, panel and icon.
  battle->OnLastWaveWinEvent.Invoke({});
  EXPECT_TRUE(popup->Popup()->ActiveSelf());
  EXPECT_FALSE(popup->NewWarriorLabel()->ActiveSelf());
  EXPECT_FALSE(popup->NewWarriorPanel()->ActiveSelf());
  EXPECT_FALSE(Shown(popup->NewWarriorIcon()));

  // The window is already open and must update in place. Of the two names, the first one decides
  // the icon.
  battle->OnLastWaveWinEvent.Invoke({"Imp", "Druid"});
  EXPECT_TRUE(popup->NewWarriorLabel()->ActiveSelf());
  EXPECT_TRUE(popup->NewWarriorPanel()->ActiveSelf());
  EXPECT_TRUE(Shown(popup->NewWarriorIcon()));
  EXPECT_EQ(popup->NewWarriorIcon()->Sprite(), "unit_imp");

  int done = 0;
  // A counter, not a flag, so a press that reported the location done twice would fail.
  battle->OnLocationDoneEvent.Add([&done] { ++done; });
  app.Step(Frame);
  Engine::GameObject* next = Hud("Level Complete/Popup/Window/Next");
  ASSERT_NE(next, nullptr);
  Press(*next);
  EXPECT_EQ(done, 1);
}

TEST_F(BattleHudLocation, TheWavePanelHasAMarkPerWaveBoundary) {
  auto* panel = app.Scenes().FindObjectOfType<Game::Battle::UI::WavePanel>(true);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(battle->GetWavesCount(), 5);
  // Five waves have four boundaries between them, hence one mark fewer than waves.
  EXPECT_EQ(panel->WaveMarks().size(), 4u);
  EXPECT_FLOAT_EQ(panel->CompleteLine()->SizeDelta().x, 0.0f) << "wave 0";
  for (const Engine::UI::Image* mark : panel->WaveMarks()) EXPECT_EQ(mark->Sprite(), "wave_mark_empty");
}

// A real fight: two spiders sent in with the start button; their bars fill the fight, the
// first hits float numbers and the end of the wave is told.
TEST_F(BattleHudLocation, AFoughtWaveShowsBarsNumbersAndItsEnd) {
  ASSERT_NE(SpawnSpider(), nullptr);
  ASSERT_NE(SpawnSpider(), nullptr);
  app.Step(Frame);
  int numbers = 0;
  // Both listeners are added before the button is pressed, so nothing from the fight is missed.
  damage->OnUnitHitPointsChangedEvent.Add([&numbers](BattleEntity*, int) { ++numbers; });
  std::vector<std::pair<bool, int>> ends;
  battle->OnWaveBattleEndEvent.Add([&ends](bool won, int wave) { ends.emplace_back(won, wave); });
  Press(*Hud("Start Battle Button"));
  ASSERT_TRUE(battle->IsWaveInProgress().Value());
  bool sawBarsInFight = false;
  std::size_t mostNumbers = 0;
  // At most 3600 frames, one minute of game time, so a fight that never ends fails the check
  // below. The loop stops on the frame that ends the wave, while the label is still within its
  // three seconds.
  for (int frame = 0; frame < 3600 && ends.empty(); ++frame) {
    app.Step(Frame);
    // Sampled every frame, because bars and numbers show only for a while and the state after the
    // fight would not reveal them.
    for (const auto& item : entities->Entities()) {
      if (EntityInfoBar* bar = holder->FindBar(item->Value().Get())) {
        sawBarsInFight = sawBarsInFight || Shown(bar->HitPointsBarFill());
        mostNumbers = std::max(mostNumbers, ChangeNumbers(*bar).size());
      }
    }
  }
  ASSERT_FALSE(ends.empty());
  EXPECT_TRUE(sawBarsInFight);
  EXPECT_GT(numbers, 0);
  EXPECT_GT(mostNumbers, 0u);
  auto* label = app.Scenes().FindObjectOfType<Game::Battle::UI::EndBattleInfoLabel>(true);
  // Either outcome is accepted; the text only has to match the result the event reported.
  EXPECT_EQ(label->InfoLabel()->GetText(), ends[0].first ? "Wave 1 completed!" : "Battle defeated!");
  EXPECT_TRUE(Shown(label->InfoLabel()));
  // The fight may have removed entities, and the bars must have kept in step.
  EXPECT_EQ(holder->BarCount(), static_cast<std::size_t>(entities->Entities().Count()));
}

}  // namespace BattleHudLocationTests
