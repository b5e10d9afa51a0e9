#pragma once
// The autoplay bot's rules. Each looks at one ScreenState and either proposes an action or
// passes; the Strategy asks them in a fixed order and takes the first proposal. A rule only
// reads what a player sees (control paths, texts, interactable states, units on the grid), so
// a test can write the screen down and check the rule's answer.
//
// Controls are recognised by the words of their scene names and texts, the names the scenes
// give them: a rule for a control a scene does not have yet simply never fires.
//
// Cooling lets a rule skip a control it pressed a moment ago without effect (a price the stock
// cannot pay yet), so the bot moves on instead of pressing it again every look.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Game/Autoplay/BotAction.h"
#include "Game/Autoplay/ScreenState.h"

namespace Game::Autoplay {

// True for a control path the bot should leave alone for now.
using Cooling = std::function<bool(std::string_view path)>;

// Passes pick, among equal candidates, index pick(count) (0 .. count - 1): the seeded choice.
using Pick = std::function<std::size_t(std::size_t count)>;

struct RuleContext {
  Cooling IsCooling = [](std::string_view) { return false; };
  Pick Choose = [](std::size_t) { return std::size_t{0}; };
  // The last attack was lost and nothing has made the army stronger since: the start waits
  // while the shop windows are looked into first.
  bool ArmyWaiting = false;
  // A worker was hired in the upgrade window and has not been sent to a building yet: the pan
  // seeks a panel whose plus has room for it.
  bool WorkerWaiting = false;
};

using Rule = std::optional<BotAction> (*)(const ScreenState&, const RuleContext&);

// The location-complete popup's button: move on to the next location.
std::optional<BotAction> ContinueAfterLocation(const ScreenState& screen, const RuleContext& context);
// A tutorial pointer is open: press the interactable control nearest to it.
std::optional<BotAction> FollowTutorialPointer(const ScreenState& screen, const RuleContext& context);
// Two units of the same kind and level on the grid: drag one onto the other.
std::optional<BotAction> MergeEqualUnits(const ScreenState& screen, const RuleContext& context);
// An unlocked kind's spawn button with spawns left, while there is room: first a kind whose
// level-1 unit on the grid has no partner (the spawn makes a merge), else any.
std::optional<BotAction> SpawnUnit(const ScreenState& screen, const RuleContext& context);
// A locked kind whose unlock price the coins pay. Asked late: raising a known kind's allowance
// (the limits window) keeps units mergeable, a new kind does not.
std::optional<BotAction> UnlockKind(const ScreenState& screen, const RuleContext& context);
// An upgrade window's buy button for a statistic or a limit.
std::optional<BotAction> BuyUpgrade(const ScreenState& screen, const RuleContext& context);
// An open window (it shows a Close) with nothing left the coins pay: close it.
std::optional<BotAction> CloseIdleWindow(const ScreenState& screen, const RuleContext& context);
// No window open: open the upgrade or limits window to look at what it sells.
std::optional<BotAction> OpenShopWindow(const ScreenState& screen, const RuleContext& context);
// The same while the army waits after a lost attack, asked before the camp may spend the coins.
std::optional<BotAction> OpenShopAfterLoss(const ScreenState& screen, const RuleContext& context);
// A building panel's Buy / Upgrade / Rank Up whose price the stock pays.
std::optional<BotAction> BuyOrUpgradeBuilding(const ScreenState& screen, const RuleContext& context);
// A built building's worker plus button: hire or assign a worker.
std::optional<BotAction> AssignWorker(const ScreenState& screen, const RuleContext& context);
// A built building has no worker and no free one is waiting: take one off a building that has
// two or more (its minus), so the next plus sends it to the idle one.
std::optional<BotAction> MoveWorkerToIdleBuilding(const ScreenState& screen, const RuleContext& context);
// The start button, once the army is ready: units on the grid, nothing left to merge, no
// spawn left to take, and not while the army waits to be made stronger after a loss.
std::optional<BotAction> StartWave(const ScreenState& screen, const RuleContext& context);
// A building panel whose price the coins pay is off screen, or a plus with room while a hired
// worker waits for one: pan the camera towards it.
std::optional<BotAction> PanTowardsWork(const ScreenState& screen, const RuleContext& context);
// Nothing else to do and the merge grid out of view: pan towards it.
std::optional<BotAction> PanToGrid(const ScreenState& screen, const RuleContext& context);

// The workers the building panels' "n/m" counters show at work, summed.
int PlacedWorkers(const ScreenState& screen);
// The coins the coin panel shows, if it shows them.
std::optional<double> CoinStock(const ScreenState& screen);
// A building panel's main button (its name says Button and it lies under a BuildingUI).
bool IsBuildingButton(const ScreenControl& control);
// The price a control shows: the number after a resource icon in its last text that has one
// ("Buy | <sprite name=coin> 40" costs 40), or none when it shows no price.
std::optional<double> ShownPrice(const ScreenControl& control);

}  // namespace Game::Autoplay
