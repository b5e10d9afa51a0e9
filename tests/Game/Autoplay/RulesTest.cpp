/*
 * Shows the bot's decisions on hand-built screens, with no game running. Small builders put
 * together the controls, labels, units and free cells a screen reader would report. Table tests
 * hand such a screen to one rule at a time and compare the proposed action, where no action means
 * that the rule passes. The strategy tests call Decide repeatedly on one object, because it
 * remembers earlier presses, purchases and battle starts; time passes for it only through the Time
 * set on each screen. So the order of those calls is part of what is tested.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Game/Autoplay/Rules.h"
#include "Game/Autoplay/ScreenState.h"
#include "Game/Autoplay/Strategy.h"

namespace AutoplayRulesTests {

using Game::Autoplay::BotAction;
using Game::Autoplay::GridUnit;
using Game::Autoplay::RuleContext;
using Game::Autoplay::ScreenControl;
using Game::Autoplay::ScreenLabel;
using Game::Autoplay::ScreenState;

// The text is written as the screen shows it, with parts separated by a bar and the coin icon as a
// sprite tag before the price. A control is reactive and in view unless the caller says otherwise.
ScreenControl Control(std::string path, std::string text, glm::vec2 point, bool interactable = true,
                      bool onScreen = true) {
  ScreenControl control;
  control.Path = std::move(path);
  control.Text = std::move(text);
  control.Point = point;
  control.Interactable = interactable;
  control.OnScreen = onScreen;
  return control;
}

// Negative coins leave out the coin label altogether, which differs from a balance of zero. With
// units and free cells both empty, the grid counts as out of view; a free cell without units means
// a grid in view but empty.
ScreenState Screen(std::vector<ScreenControl> controls, double coins = -1, std::vector<GridUnit> units = {},
                   std::vector<glm::vec2> freeCells = {}) {
  ScreenState screen;
  screen.Controls = std::move(controls);
  // The balance reaches the rules as label text, just as they would read it from the screen, so
  // parsing it is tested along with each decision.
  if (coins >= 0) screen.Labels.push_back({"Resources Overlay/Coin Panel/Amount", std::to_string(static_cast<int>(coins))});
  screen.Units = std::move(units);
  screen.FreeCells = std::move(freeCells);
  return screen;
}

// As the camp shows them: panels made from one template, told apart by "#k".
const std::string Sawmill = "Canvas/Camp Overlays/Buildings/Building Panel#1/Button";
const std::string Farm = "Canvas/Camp Overlays/Buildings/Building Panel#2/Button";
// Shares the panel prefix with Farm's main button; that prefix is what ties a worker button to its
// building.
const std::string FarmPlus = "Canvas/Camp Overlays/Buildings/Building Panel#2/Workers/Plus";

// One row of the rule table: a rule, the screen it is given and the answer it should propose.
struct Case {
  const char* Name;
  Game::Autoplay::Rule Propose;
  ScreenState Shown;
  // Empty: the rule passes.
  std::string ExpectedTarget;
  // An empty target means that the rule passes only together with Tap. A merge is a drag and names
  // no target, so its row sets Drag to say that an action is expected after all.
  BotAction::Kind ExpectedKind = BotAction::Kind::Tap;
};

// Rows come in pairs where possible: one screen on which a rule acts, and a near copy with a
// single obstacle on which it must pass.
std::vector<Case> Cases() {
  // The two spiders share kind and level and so can merge. The slime matches them in level only
  // and the big spider in kind only, so neither may be paired with them.
  const GridUnit spiderA{"Spider", 1, {100, 200}};
  const GridUnit spiderB{"Spider", 1, {300, 200}};
  const GridUnit slime{"Slime", 1, {200, 200}};
  const GridUnit bigSpider{"Spider", 2, {400, 200}};
  // The numbers sit close to the limits they test. With 60 coins both 50 and 20 can be paid, and
  // the 20 has to win. With 1199 coins a price of "1,200" must be refused; a reader that stopped
  // at the comma would see 1 and buy. A price of 30 with exactly 30 coins has to be bought.
  return {
      {"buys the cheapest step the coins pay", &Game::Autoplay::BuyOrUpgradeBuilding,
       Screen({Control(Sawmill, "Upgrade | <sprite name=coin> 50", {100, 100}), Control(Farm, "Buy |  <sprite name=coin> 20", {300, 100})}, 60), Farm},
      {"buys nothing the coins cannot pay", &Game::Autoplay::BuyOrUpgradeBuilding,
       Screen({Control(Sawmill, "Upgrade | <sprite name=coin> 50", {100, 100}), Control(Farm, "Buy | <sprite name=coin> 20", {300, 100})}, 10), ""},
      {"reads a thousands separator in a price", &Game::Autoplay::BuyOrUpgradeBuilding,
       Screen({Control(Sawmill, "Rank Up | <sprite name=coin> 1,200", {100, 100})}, 1199), ""},
      {"leaves a panel at its last level alone", &Game::Autoplay::BuyOrUpgradeBuilding,
       Screen({Control(Sawmill, "Max", {100, 100})}, 500), ""},
      {"presses no button that does not react", &Game::Autoplay::BuyOrUpgradeBuilding,
       Screen({Control(Sawmill, "Buy | <sprite name=coin> 5", {100, 100}, false)}, 500), ""},
      {"presses no building button off screen", &Game::Autoplay::BuyOrUpgradeBuilding,
       Screen({Control(Sawmill, "Buy | <sprite name=coin> 5", {-300, 100}, true, false)}, 500), ""},
      {"pans towards a panel off screen", &Game::Autoplay::PanTowardsWork,
       Screen({Control(Sawmill, "Buy | <sprite name=coin> 5", {-300, 480}, true, false)}, 500), "pan:" + Sawmill, BotAction::Kind::Pan},
      {"does not pan towards a price the coins cannot pay", &Game::Autoplay::PanTowardsWork,
       Screen({Control(Sawmill, "Buy | <sprite name=coin> 40", {-300, 480}, true, false)}, 10), ""},
      {"does not pan when every panel is in view", &Game::Autoplay::PanTowardsWork,
       Screen({Control(Sawmill, "Buy | <sprite name=coin> 5", {100, 100})}, 500), ""},
      {"hires through a panel's plus", &Game::Autoplay::AssignWorker,
       Screen({Control(FarmPlus, "", {320, 60}), Control(Farm, "Upgrade | <sprite name=coin> 90", {300, 100})}, 0), FarmPlus},
      {"merges two equal units", &Game::Autoplay::MergeEqualUnits, Screen({}, 0, {spiderA, slime, spiderB}), "",
       BotAction::Kind::Drag},
      {"does not merge different kinds or levels", &Game::Autoplay::MergeEqualUnits,
       Screen({}, 0, {spiderA, slime, bigSpider}), ""},
      {"spawns while a cell is free", &Game::Autoplay::SpawnUnit,
       Screen({Control("Canvas/Spawn Units Panel/Buttons/Spider", "2/3", {100, 60})}, 0, {spiderA}, {{300, 200}}),
       "Canvas/Spawn Units Panel/Buttons/Spider"},
      {"does not spawn into a full party", &Game::Autoplay::SpawnUnit,
       [] {
         // Two spawns are left and a cell is free, so the label added below is the only thing that
         // can stop the rule.
         ScreenState full = Screen({Control("Canvas/Spawn Panel/Buttons/Spawn Unit Button#1", "2/3", {100, 60})}, 0,
                                   {{"Spider", 1, {100, 200}}}, {{300, 200}});
         full.Labels.push_back({"Canvas/Spawn Panel/Party/Label", "Party is full!"});
         return full;
       }(),
       ""},
      {"does not spawn a kind with no spawns left", &Game::Autoplay::SpawnUnit,
       Screen({Control("Canvas/Spawn Panel/Buttons/Spawn Unit Button#1", "0/3", {100, 60})}, 0, {}, {{300, 200}}), ""},
      {"spawns the kind that pairs with a lone unit", &Game::Autoplay::SpawnUnit,
       [] {
         // The button paths differ only in their "#k", so the kind has to come from the icon
         // names: "unit_spider" belongs to the lone Spider on the grid. The slime button comes
         // first and has as many spawns left, so taking the first usable button would fail.
         ScreenControl slimes = Control("Canvas/Spawn Panel/Buttons/Spawn Unit Button#1", "3/3", {100, 60});
         slimes.Icons = "spawn_back unit_slime";
         ScreenControl spiders = Control("Canvas/Spawn Panel/Buttons/Spawn Unit Button#2", "3/3", {200, 60});
         spiders.Icons = "spawn_back unit_spider";
         return Screen({slimes, spiders}, 0, {{"Spider", 1, {100, 200}}}, {{300, 200}});
       }(),
       "Canvas/Spawn Panel/Buttons/Spawn Unit Button#2"},
      {"leaves unlocking a kind to its own rule", &Game::Autoplay::SpawnUnit,
       Screen({Control("Canvas/Spawn Panel/Buttons/Spawn Unit Button#1", " <sprite name=coin> 12", {100, 60})}, 50, {},
              {{300, 200}}),
       ""},
      {"unlocks a kind the coins pay", &Game::Autoplay::UnlockKind,
       Screen({Control("Canvas/Spawn Panel/Buttons/Spawn Unit Button#1", " <sprite name=coin> 12", {100, 60})}, 50, {},
              {{300, 200}}),
       "Canvas/Spawn Panel/Buttons/Spawn Unit Button#1"},
      {"does not unlock while a lone unit waits for a partner", &Game::Autoplay::UnlockKind,
       Screen({Control("Canvas/Spawn Panel/Buttons/Spawn Unit Button#1", " <sprite name=coin> 12", {100, 60})}, 50,
              {{"Spider", 1, {100, 200}}}, {{300, 200}}),
       ""},
      {"does not unlock with the army out of view", &Game::Autoplay::UnlockKind,
       Screen({Control("Canvas/Spawn Panel/Buttons/Spawn Unit Button#1", " <sprite name=coin> 12", {100, 60})}, 50), ""},
      {"does not unlock what the coins cannot pay", &Game::Autoplay::UnlockKind,
       Screen({Control("Canvas/Spawn Panel/Buttons/Spawn Unit Button#1", " <sprite name=coin> 12", {100, 60})}, 5, {},
              {{300, 200}}),
       ""},
      {"does not spawn onto a full grid", &Game::Autoplay::SpawnUnit,
       Screen({Control("Canvas/Spawn Units Panel/Buttons/Spider", "2/3", {100, 60})}, 0, {spiderA}), ""},
      {"starts the wave when the army is ready", &Game::Autoplay::StartWave,
       Screen({Control("Canvas/Start Battle Button", "Fight!", {270, 80})}, 0, {spiderA, slime}),
       "Canvas/Start Battle Button"},
      {"starts beside a locked kind the coins cannot pay yet", &Game::Autoplay::StartWave,
       Screen({Control("Canvas/Start Battle Button", "Fight!", {270, 80}),
               Control("Canvas/Spawn Panel/Buttons/Spawn Unit Button#2", " <sprite name=coin> 25", {200, 60})},
              0, {spiderA}, {{300, 200}}),
       "Canvas/Start Battle Button"},
      {"waits with the wave while a spawn is left", &Game::Autoplay::StartWave,
       Screen({Control("Canvas/Start Battle Button", "Fight!", {270, 80}),
               Control("Canvas/Spawn Panel/Buttons/Spawn Unit Button#1", "1/2", {100, 60})},
              0, {spiderA}, {{300, 200}}),
       ""},
      {"waits with the wave while a merge is open", &Game::Autoplay::StartWave,
       Screen({Control("Canvas/Start Battle Button", "Fight!", {270, 80})}, 0, {spiderA, spiderB}), ""},
      {"does not start a wave with the grid in view and empty", &Game::Autoplay::StartWave,
       Screen({Control("Canvas/Start Battle Button", "Fight!", {270, 80})}, 0, {}, {{300, 200}}), ""},
      {"trusts the button while the grid is out of view", &Game::Autoplay::StartWave,
       Screen({Control("Canvas/Start Battle Button", "Fight!", {270, 80})}, 0), "Canvas/Start Battle Button"},
      {"does not press a start button that does not react", &Game::Autoplay::StartWave,
       Screen({Control("Canvas/Start Battle Button", "Fight!", {270, 80}, false)}, 0, {{"Spider", 1, {100, 200}}}), ""},
      {"goes on at the location-complete popup", &Game::Autoplay::ContinueAfterLocation,
       Screen({Control("Canvas/Level Complete Popup/Button", "Next", {270, 400})}), "Canvas/Level Complete Popup/Button"},
      {"buys a statistic the coins pay", &Game::Autoplay::BuyUpgrade,
       Screen({Control("Canvas/Upgrade Windows/Upgrade Window/Panel/Rows/attackUpgradePanel/Buy", "<sprite name=coin> 40", {270, 400})}, 50),
       "Canvas/Upgrade Windows/Upgrade Window/Panel/Rows/attackUpgradePanel/Buy"},
      {"reads the price before a hint bubble on the button", &Game::Autoplay::BuyUpgrade,
       Screen({Control("Canvas/Upgrade Windows/Upgrade Window/Panel/Rows/workerUpgradePanel/Buy",
                       "<sprite name=coin> 30 | Hire a worker", {270, 600})},
              30),
       "Canvas/Upgrade Windows/Upgrade Window/Panel/Rows/workerUpgradePanel/Buy"},
      {"raises the limit of a lone unit's kind first", &Game::Autoplay::BuyUpgrade,
       Screen({Control("Canvas/Upgrade Windows/Limits Popup/Panel/Rows/Slime/Buy", "<sprite name=coin> 10", {270, 500}),
               Control("Canvas/Upgrade Windows/Limits Popup/Panel/Rows/Spider/Buy", "<sprite name=coin> 20", {270, 400})},
              50, {{"Spider", 1, {100, 200}}}),
       "Canvas/Upgrade Windows/Limits Popup/Panel/Rows/Spider/Buy"},
      {"raises no other kind while a lone unit waits", &Game::Autoplay::BuyUpgrade,
       Screen({Control("Canvas/Upgrade Windows/Limits Popup/Panel/Rows/Slime/Buy", "<sprite name=coin> 10", {270, 500})},
              50, {{"Spider", 1, {100, 200}}}),
       ""},
      {"buys no statistic the coins cannot pay", &Game::Autoplay::BuyUpgrade,
       Screen({Control("Canvas/Upgrade Windows/Upgrade Window/Panel/Rows/attackUpgradePanel/Buy", "<sprite name=coin> 40",
                       {270, 400})},
              30),
       ""},
      {"takes a counter for no price", &Game::Autoplay::BuyOrUpgradeBuilding,
       Screen({Control(Sawmill, "Upgrade | 2/3", {100, 100})}, 500), ""},
  };
}

// Runs all rows with a default context, so the answers depend on the screen alone. The tests that
// need a waiting worker set it themselves.
TEST(AutoplayRules, EachRuleAnswersItsScreen) {
  const RuleContext context;
  for (const Case& test : Cases()) {
    SCOPED_TRACE(test.Name);
    const std::optional<BotAction> action = test.Propose(test.Shown, context);
    // A row that expects no action is finished here. The continue keeps the code below from
    // reading an empty optional.
    if (test.ExpectedTarget.empty() && test.ExpectedKind == BotAction::Kind::Tap) {
      EXPECT_FALSE(action.has_value()) << (action ? action->Target : "");
      continue;
    }
    // Ends the whole test and not just this row, because the lines below dereference the action.
    ASSERT_TRUE(action.has_value());
    EXPECT_EQ(action->Type, test.ExpectedKind);
    // For the merge row this checks that a drag leaves its target empty.
    EXPECT_EQ(action->Target, test.ExpectedTarget);
  }
}

// The level 2 spiders are listed before the level 1 slimes, so a rule that took the first pair in
// the list would fail.
TEST(AutoplayRules, MergeDragsTheSecondUnitOntoTheFirst) {
  const ScreenState screen = Screen({}, 0, {{"Spider", 2, {10, 10}}, {"Slime", 1, {50, 50}}, {"Spider", 2, {90, 10}},
                                            {"Slime", 1, {70, 70}}});
  const auto action = Game::Autoplay::MergeEqualUnits(screen, RuleContext{});
  ASSERT_TRUE(action.has_value());
  // The level-1 pair goes first: small merges feed the big ones.
  EXPECT_EQ(action->From, glm::vec2(70, 70));
  // Of the chosen pair, the unit listed later is dragged and the one listed earlier stays where it
  // is.
  EXPECT_EQ(action->To, glm::vec2(50, 50));
}

TEST(AutoplayRules, PanMovesTheGroundAgainstTheWayToThePanel) {
  // Far enough to the right that the way to the panel exceeds one pan step, so the limit on the
  // step decides the distance.
  ScreenState screen = Screen({Control(Sawmill, "Buy | <sprite name=coin> 5", {1000, 480}, true, false)});
  const auto action = Game::Autoplay::PanTowardsWork(screen, RuleContext{});
  ASSERT_TRUE(action.has_value());
  // The panel lies to the right: the finger drags the ground left, at most one step.
  EXPECT_LT(action->To.x, action->From.x);
  // The drag is exactly the full step of 240, the finger ending to the left of where it began. A
  // panel further away would take several pans.
  EXPECT_NEAR(action->From.x - action->To.x, 240.0f, 0.01f);
}

TEST(AutoplayRules, ReadsNumbersAsTheScreenWritesThem) {
  struct NumberCase {
    const char* Text;
    std::optional<double> Expected;
  };
  // Covers a word before the number, a thousands separator, a K for thousands, a counter of which
  // only the first part counts, and a sprite tag in front. Text without digits has to give no
  // number instead of zero, since a zero could pass for a price that can always be paid.
  const NumberCase cases[] = {{"Buy 120", 120}, {"1,200", 1200}, {"1.5K", 1500}, {"2/3", 2},
                              {"<sprite name=coin>35", 35}, {"Max", std::nullopt}, {"", std::nullopt}};
  for (const NumberCase& test : cases) {
    SCOPED_TRACE(test.Text);
    EXPECT_EQ(Game::Autoplay::FirstNumber(test.Text), test.Expected);
  }
}

// Uses two buttons at the same price, both affordable with 100 coins, so that price cannot decide
// between them and only the cooldown and the seed can.
TEST(AutoplayStrategy, CoolsAPressedControlAndChoosesBySeed) {
  const ScreenState screen = Screen({Control(Farm, "Buy | <sprite name=coin> 20", {300, 100}), Control(Sawmill, "Buy | <sprite name=coin> 20", {100, 100})}, 100);
  Game::Autoplay::Strategy strategy(7);
  // Deciding changes the strategy: it notes the press at the screen's time. Both calls get the
  // same screen, so no time passes between them and the first control is still cooling at the
  // second call.
  const auto first = strategy.Decide(screen);
  const auto second = strategy.Decide(screen);
  ASSERT_TRUE(first && second);
  // The first press cools its control, so the equal-priced other one comes next.
  EXPECT_NE(first->Target, second->Target);
  // Both cool now: nothing else on this screen to do.
  EXPECT_FALSE(strategy.Decide(screen).has_value());
  // The same screen, moved just past the cooldown. The strategy goes by the screen's time, so the
  // test does not have to wait.
  ScreenState later = screen;
  later.Time = Game::Autoplay::Strategy::PressCooldown + 0.1;
  EXPECT_TRUE(strategy.Decide(later).has_value());

  // The same seed makes the same choices; the seed is what picks among equals.
  std::vector<std::string> picks[2];
  for (int run = 0; run < 2; ++run) {
    Game::Autoplay::Strategy again(7);
    // Two picks are all this screen yields before both controls cool, so the result can be
    // dereferenced here; a third call would return nothing.
    for (int i = 0; i < 2; ++i) picks[run].push_back(again.Decide(screen)->Target);
  }
  EXPECT_EQ(picks[0], picks[1]);
  // Ties the runs to the strategy at the top of the test, which was made with the same seed.
  EXPECT_EQ(picks[0][0], first->Target);
}

// A camp of two panels as the reader sees it: the Tavern's and the Sawmill's main button,
// worker buttons and "n/m" counter.
ScreenState Camp(const std::string& tavernWorkers, const std::string& sawmillButton, const std::string& sawmillWorkers,
                 bool sawmillInView = true) {
  const std::string tavern = "Canvas/Camp Overlays/Buildings/Building Panel#1";
  const std::string sawmill = "Canvas/Camp Overlays/Buildings/Building Panel#2";
  // The out-of-view position at x = 1200 goes with the on-screen flag below, and the two have to
  // agree: the flag says that a pan is needed, the point says which way.
  const glm::vec2 away = sawmillInView ? glm::vec2(400, 500) : glm::vec2(1200, 500);
  // The balance is zero, so neither building can be bought or upgraded and only decisions about
  // workers remain.
  ScreenState screen = Screen({Control(tavern + "/Button", "Upgrade | <sprite name=coin> 900", {100, 500}),
                               Control(tavern + "/Workers/Minus", "", {60, 440}),
                               Control(tavern + "/Workers/Plus", "", {140, 440}),
                               Control(sawmill + "/Button", sawmillButton, away, true, sawmillInView),
                               Control(sawmill + "/Workers/Minus", "", away - glm::vec2(40, 60), true, sawmillInView),
                               Control(sawmill + "/Workers/Plus", "", away + glm::vec2(40, -60), true, sawmillInView)},
                              0);
  // Counters are labels and not controls. The shared panel path is what links "3/3" to the buttons
  // of the same building.
  screen.Labels.push_back({tavern + "/Workers/Count", tavernWorkers});
  screen.Labels.push_back({sawmill + "/Workers/Count", sawmillWorkers});
  return screen;
}

// A building counts as idle when its counter starts at 0 and its button no longer says Buy.
// Workers are to go to such a building first, whether newly hired or taken from another one.
TEST(AutoplayRules, WorkersGoWhereABuiltBuildingStandsIdle) {
  const std::string tavernMinus = "Canvas/Camp Overlays/Buildings/Building Panel#1/Workers/Minus";
  const std::string tavernPlus = "Canvas/Camp Overlays/Buildings/Building Panel#1/Workers/Plus";
  const std::string sawmillPlus = "Canvas/Camp Overlays/Buildings/Building Panel#2/Workers/Plus";
  struct WorkerCase {
    const char* Name;
    Game::Autoplay::Rule Propose;
    ScreenState Shown;
    bool WorkerWaiting;
    std::string ExpectedTarget;
  };
  // Each row changes one thing about the two buildings. At "3/3" against "0/3" the tavern can
  // spare a worker; at "1/3" moving its only one would merely leave the tavern idle instead. A
  // waiting worker makes the move needless, and the text Buy means that there is no building to
  // work in yet.
  const WorkerCase cases[] = {
      {"takes a worker off a full building for an idle one", &Game::Autoplay::MoveWorkerToIdleBuilding,
       Camp("3/3", "Upgrade | <sprite name=coin> 70", "0/3"), false, tavernMinus},
      {"moves nobody while a hired worker still waits", &Game::Autoplay::MoveWorkerToIdleBuilding,
       Camp("3/3", "Upgrade | <sprite name=coin> 70", "0/3"), true, ""},
      {"moves nobody towards a building not bought yet", &Game::Autoplay::MoveWorkerToIdleBuilding,
       Camp("3/3", "Buy | <sprite name=coin> 150", "0/3"), false, ""},
      {"leaves the only worker of a building where it is", &Game::Autoplay::MoveWorkerToIdleBuilding,
       Camp("1/3", "Upgrade | <sprite name=coin> 70", "0/3"), false, ""},
      {"sends a free worker to the idle building, not the one with room", &Game::Autoplay::AssignWorker,
       Camp("1/3", "Upgrade | <sprite name=coin> 70", "0/3"), false, sawmillPlus},
      {"sends a free worker wherever there is room when none stands idle", &Game::Autoplay::AssignWorker,
       Camp("1/3", "Upgrade | <sprite name=coin> 70", "3/3"), false, tavernPlus},
      {"pans towards the idle building's plus for a hired worker", &Game::Autoplay::PanTowardsWork,
       Camp("1/3", "Upgrade | <sprite name=coin> 70", "0/3", false), true, "pan:" + sawmillPlus},
      {"does not pan towards a plus with nobody to send", &Game::Autoplay::PanTowardsWork,
       Camp("1/3", "Upgrade | <sprite name=coin> 70", "0/3", false), false, ""},
  };
  for (const WorkerCase& test : cases) {
    SCOPED_TRACE(test.Name);
    RuleContext context;
    // Says whether a hired worker is still without a place. It is passed in the context and not
    // read from the screen, so the same camp can give different answers.
    context.WorkerWaiting = test.WorkerWaiting;
    const std::optional<BotAction> action = test.Propose(test.Shown, context);
    if (test.ExpectedTarget.empty()) {
      EXPECT_FALSE(action.has_value()) << (action ? action->Target : "");
      continue;
    }
    ASSERT_TRUE(action.has_value());
    EXPECT_EQ(action->Target, test.ExpectedTarget);
  }
  // Adds up the first parts of the counters, 2 + 1 = 3, and not the capacities, which would give
  // 6.
  EXPECT_EQ(Game::Autoplay::PlacedWorkers(Camp("2/3", "Upgrade | <sprite name=coin> 70", "1/3")), 3);
}

// After a start the army waits to be made stronger: the next start comes only after a purchase
// for the army and the wait, or after the patience, and each loss on one wave waits longer.
TEST(AutoplayStrategy, ALostAttackIsNotRepeatedWithTheSameArmy) {
  using Game::Autoplay::Strategy;
  const std::string start = "Canvas/Battle HUD/Start Battle Button";
  const std::string upgrades = "Canvas/Upgrade Windows/Upgrades Button";
  const std::string attack = "Canvas/Upgrade Windows/Upgrade Window/Panel/Rows/attackUpgradePanel/Buy";
  const std::string close = "Canvas/Upgrade Windows/Upgrade Window/Panel/Close";
  const GridUnit spider{"Spider", 1, {100, 200}};
  // The camp between fights: one lone spider, a free cell and 50 coins, but no spawn button, so
  // the start and the shop are the only controls. Passing the same number of won waves again after
  // a start stands for a lost fight.
  const auto camp = [&](double time, int wavesWon) {
    ScreenState screen = Screen({Control(start, "Fight!", {270, 80}), Control(upgrades, "Upgrades", {80, 80})}, 50,
                                {spider}, {{300, 200}});
    screen.Time = time;
    screen.WavesWon = wavesWon;
    return screen;
  };
  // The open shop window. The start button is missing here, so the strategy can only buy or close.
  // The price of 40 is within the 50 coins.
  const auto window = [&](double time) {
    ScreenState screen = Screen({Control(attack, "<sprite name=coin> 40", {270, 400}), Control(close, "", {480, 700})}, 50);
    screen.Time = time;
    return screen;
  };
  // Turns a missing action into an empty string, so that doing nothing and pressing a control can
  // be compared in the same way.
  const auto target = [](const std::optional<BotAction>& action) { return action ? action->Target : std::string(); };

  Strategy strategy(1);
  EXPECT_EQ(target(strategy.Decide(camp(0, 2))), start);
  // Lost: the start waits, the shop window is looked into first.
  EXPECT_EQ(target(strategy.Decide(camp(10, 2))), upgrades);
  // This purchase is what later allows the retry; opening the shop alone would not count as making
  // the army stronger.
  EXPECT_EQ(target(strategy.Decide(window(11))), attack);
  // Nothing is left to do at 12 s: the start is still waiting and the shop button was pressed only
  // two seconds earlier.
  EXPECT_EQ(target(strategy.Decide(camp(12, 2))), "");
  // Bought, and the first wait has passed: attack again.
  EXPECT_EQ(target(strategy.Decide(camp(Strategy::RetryWaitAfter(1) + 0.1, 2))), start);
  // The time of the second start. The waits that follow count from here and not from zero.
  const double second = Strategy::RetryWaitAfter(1) + 0.1;
  // The check two steps further down needs this: it asks at a moment when the first wait is over
  // and the second is not, which exists only if the second is longer.
  EXPECT_GT(Strategy::RetryWaitAfter(2), Strategy::RetryWaitAfter(1));
  // The second loss on the same wave: a purchase alone no longer lets the start through early.
  EXPECT_EQ(target(strategy.Decide(window(second + 1))), attack);
  // Asks only that it is not the start, because the strategy is free to look into the shop again
  // at this point.
  EXPECT_NE(target(strategy.Decide(camp(second + Strategy::RetryWaitAfter(1) + 1, 2))), start);
  // The purchase after the second start still counts, so once the longer wait is over the attack
  // is repeated.
  EXPECT_EQ(target(strategy.Decide(camp(second + Strategy::RetryWaitAfter(2) + 0.1, 2))), start);

  // Nothing bought: the patience lets the fight's own rewards move things on.
  Strategy patient(1);
  // A fresh strategy with no memory of the losses above, and with no wave won yet.
  EXPECT_EQ(target(patient.Decide(camp(0, 0))), start);
  const double patience = Strategy::RetryPatienceAfter(1);
  // One second before the patience ends, the shop button is still preferred. No purchase is made
  // in this half of the test, so the start that follows can only come from the patience running
  // out.
  EXPECT_EQ(target(patient.Decide(camp(patience - 1, 0))), upgrades);
  EXPECT_EQ(target(patient.Decide(camp(patience + 0.1, 0))), start);
}

}  // namespace AutoplayRulesTests

