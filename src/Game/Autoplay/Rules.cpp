#include "Game/Autoplay/Rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

namespace Game::Autoplay {

namespace RuleHelpers {

BotAction Tap(const ScreenControl& control, std::string why) {
  BotAction action;
  action.Type = BotAction::Kind::Tap;
  action.From = action.To = control.Point;
  action.Target = control.Path;
  action.Why = std::move(why);
  return action;
}

bool Pressable(const ScreenControl& control, const RuleContext& context) {
  return control.Interactable && control.OnScreen && !context.IsCooling(control.Path);
}

bool Affordable(const ScreenControl& control, const std::optional<double>& coins) {
  const std::optional<double> price = ShownPrice(control);
  return !price || !coins || *price <= *coins;
}

// Pairs of equal units, lowest level first, so small merges feed the big ones.
std::optional<std::pair<const GridUnit*, const GridUnit*>> FirstEqualPair(const ScreenState& screen) {
  std::map<std::pair<int, std::string>, const GridUnit*> seen;
  std::optional<std::pair<const GridUnit*, const GridUnit*>> best;
  for (const GridUnit& unit : screen.Units) {
    const auto key = std::make_pair(unit.Level, unit.Kind);
    auto [found, fresh] = seen.emplace(key, &unit);
    if (fresh) continue;
    if (!best || unit.Level < best->first->Level) best = std::make_pair(found->second, &unit);
    seen.erase(found);
  }
  return best;
}

// "n/m": n spawns left of m; none for a text without one.
std::optional<std::pair<int, int>> Counter(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::size_t start = slash;
  while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
  const auto left = FirstNumber(text.substr(start, slash - start));
  const auto of = FirstNumber(text.substr(slash + 1));
  if (!left || !of) return std::nullopt;
  return std::make_pair(static_cast<int>(*left), static_cast<int>(*of));
}

// Spawn buttons with a spawn left (or a kind to unlock), while the party bar says there is
// room and, with the grid in view, a cell is free.
std::vector<const ScreenControl*> SpawnButtons(const ScreenState& screen, const RuleContext& context) {
  std::vector<const ScreenControl*> found;
  if (ContainsWord(screen.LabelText("Spawn Panel/Party"), "full")) return found;
  if (screen.GridInView() && screen.FreeCells.empty()) return found;
  for (const ScreenControl& control : screen.Controls) {
    if (!control.PathHas("Spawn") || control.PathHas("Tooltip") || !Pressable(control, context)) continue;
    const auto counter = Counter(control.Text);
    if (counter && counter->first <= 0) continue;
    found.push_back(&control);
  }
  return found;
}

// A point where a press meets no control and no unit, so a drag there moves the camera.
glm::vec2 OpenGround(const ScreenState& screen) {
  constexpr float Clearance = 70;
  const float w = static_cast<float>(screen.Width);
  const float h = static_cast<float>(screen.Height);
  const glm::vec2 candidates[] = {{w * 0.5f, h * 0.5f}, {w * 0.5f, h * 0.35f}, {w * 0.5f, h * 0.65f},
                                  {w * 0.3f, h * 0.5f}, {w * 0.7f, h * 0.5f}};
  for (const glm::vec2& point : candidates) {
    bool clear = true;
    for (const ScreenControl& control : screen.Controls) {
      if (control.OnScreen && glm::distance(control.Point, point) < Clearance) clear = false;
    }
    for (const GridUnit& unit : screen.Units) {
      if (glm::distance(unit.Point, point) < Clearance) clear = false;
    }
    if (clear) return point;
  }
  return candidates[0];
}

// A drag of the ground that brings `target` towards the middle of the screen, one step at most.
BotAction PanTowards(const ScreenState& screen, glm::vec2 target) {
  constexpr float MaxStep = 240;
  glm::vec2 step = target - screen.Centre();
  const float length = glm::length(step);
  if (length > MaxStep) step *= MaxStep / length;
  // The ground follows the finger, so the finger moves against the way to the target.
  const glm::vec2 ground = OpenGround(screen);
  BotAction action;
  action.Type = BotAction::Kind::Pan;
  action.From = ground;
  action.To = ground - step;
  return action;
}

// Kinds with an odd number of level-1 units on the grid: one of them has no partner yet.
std::vector<std::string> LoneKinds(const ScreenState& screen) {
  std::map<std::string, int> single;
  for (const GridUnit& unit : screen.Units) {
    if (unit.Level == 1) single[unit.Kind] ^= 1;
  }
  std::vector<std::string> kinds;
  for (const auto& [kind, odd] : single) {
    if (odd == 1) kinds.push_back(kind);
  }
  return kinds;
}

// The "n/m" of workers beside a building panel's plus or minus.
std::optional<std::pair<int, int>> PanelWorkers(const ScreenState& screen, const ScreenControl& control) {
  const std::string workers = control.Path.substr(0, control.Path.rfind('/'));
  return Counter(screen.LabelText(workers + "/Count"));
}

// A panel whose building stands: its main button no longer offers to buy it.
bool PanelBuilt(const ScreenState& screen, const ScreenControl& control) {
  const std::size_t at = control.Path.rfind("/Workers/");
  if (at == std::string::npos) return false;
  const std::string button = control.Path.substr(0, at) + "/Button";
  for (const ScreenControl& other : screen.Controls) {
    if (other.Path == button) return !other.TextHas("Buy");
  }
  return false;
}

bool IsWorkerControl(const ScreenControl& control, std::string_view name) {
  return control.PathHas("Building Panel") && control.Name() == name;
}

// A built building with nobody at work: the stock it makes never grows until a worker goes there.
bool IsIdleBuilding(const ScreenState& screen, const ScreenControl& plus) {
  if (!IsWorkerControl(plus, "Plus") || !plus.Interactable || !PanelBuilt(screen, plus)) return false;
  const auto counter = PanelWorkers(screen, plus);
  return counter && counter->first == 0 && counter->second > 0;
}

// A building panel's worker plus whose "n/m" beside it has room (n below m). While a built
// building stands idle, only its plus counts: a worker sent elsewhere leaves it idle for good.
bool HasWorkerRoom(const ScreenState& screen, const ScreenControl& control) {
  if (!IsWorkerControl(control, "Plus")) return false;
  const bool anyIdle = std::any_of(screen.Controls.begin(), screen.Controls.end(),
                                   [&](const ScreenControl& other) { return IsIdleBuilding(screen, other); });
  if (anyIdle) return IsIdleBuilding(screen, control);
  const auto counter = PanelWorkers(screen, control);
  return !counter || counter->first < counter->second;
}

}  // namespace RuleHelpers

using namespace RuleHelpers;

std::optional<BotAction> PanToGrid(const ScreenState& screen, const RuleContext& context) {
  constexpr float MaxStep = 240;
  if (screen.HiddenCells.empty() || context.IsCooling("pan:grid")) return std::nullopt;
  glm::vec2 middle(0.0f);
  // The middle of the whole grid, seen and unseen cells alike.
  std::size_t cells = 0;
  for (const auto* list : {&screen.HiddenCells, &screen.FreeCells}) {
    for (const glm::vec2& cell : *list) middle += cell;
    cells += list->size();
  }
  for (const GridUnit& unit : screen.Units) middle += unit.Point;
  middle /= static_cast<float>(cells + screen.Units.size());
  glm::vec2 step = middle - screen.Centre();
  const float length = glm::length(step);
  if (length < 1) return std::nullopt;
  if (length > MaxStep) step *= MaxStep / length;
  const glm::vec2 ground = OpenGround(screen);
  BotAction action;
  action.Type = BotAction::Kind::Pan;
  action.From = ground;
  action.To = ground - step;
  action.Target = "pan:grid";
  action.Why = "the army's grid is out of view";
  return action;
}

int PlacedWorkers(const ScreenState& screen) {
  int placed = 0;
  for (const ScreenLabel& label : screen.Labels) {
    if (!ContainsWord(label.Path, "Building Panel") || !label.Path.ends_with("/Workers/Count")) continue;
    if (const auto counter = Counter(label.Text)) placed += counter->first;
  }
  return placed;
}

std::optional<double> CoinStock(const ScreenState& screen) {
  for (const ScreenLabel& label : screen.Labels) {
    if (ContainsWord(label.Path, "Coin Panel")) {
      if (auto value = FirstNumber(label.Text)) return value;
    }
  }
  return std::nullopt;
}

bool IsBuildingButton(const ScreenControl& control) {
  return control.PathHas("Building Panel") && control.Name() == "Button";
}

std::optional<double> ShownPrice(const ScreenControl& control) {
  // A price is written after its resource's icon; a bare number (a counter) is not one. The
  // last text with an icon counts: a hint bubble on the button may follow it.
  std::string_view rest(control.Text);
  while (!rest.empty()) {
    const std::size_t bar = rest.rfind(" | ");
    const std::string_view shown = bar == std::string_view::npos ? rest : rest.substr(bar + 3);
    const std::size_t icon = shown.find("<sprite name=");
    const std::size_t end = icon == std::string_view::npos ? icon : shown.find('>', icon);
    if (end != std::string_view::npos) return FirstNumber(shown.substr(end + 1));
    if (bar == std::string_view::npos) break;
    rest = rest.substr(0, bar);
  }
  return std::nullopt;
}

std::optional<BotAction> ContinueAfterLocation(const ScreenState& screen, const RuleContext& context) {
  for (const ScreenControl& control : screen.Controls) {
    if (control.PathHas("Complete") && control.PathHas("Popup") && Pressable(control, context)) {
      return Tap(control, "the location is complete: go on");
    }
  }
  return std::nullopt;
}

std::optional<BotAction> FollowTutorialPointer(const ScreenState& screen, const RuleContext& context) {
  // A pointer bounces beside what it shows; further than this it points at something else.
  constexpr float Reach = 220;
  for (std::size_t p = 0; p < screen.Pointers.size(); ++p) {
    const glm::vec2 pointer = screen.Pointers[p];
    const bool inView = pointer.x >= 0 && pointer.y >= 0 && pointer.x <= static_cast<float>(screen.Width) &&
                        pointer.y <= static_cast<float>(screen.Height);
    if (!inView) {
      if (context.IsCooling("pan:pointer")) continue;
      BotAction pan = PanTowards(screen, pointer);
      pan.Target = "pan:pointer";
      pan.Why = "the tutorial points off screen";
      return pan;
    }
    // Its name says what it shows ("Upgrade Hint", "Spawn Pointer"), its parent where
    // ("Building Panel#2/Assign Tooltip"): a control that matches either comes first.
    const std::string path = p < screen.PointerPaths.size() ? screen.PointerPaths[p] : std::string();
    const std::string parent = path.substr(0, path.rfind('/') == std::string::npos ? 0 : path.rfind('/'));
    const std::string name = path.substr(parent.empty() ? 0 : parent.size() + 1);
    std::string key = name.substr(0, name.find(' '));
    // The panels' pointers are named by the step, not by the control they stand over.
    if (key == "Assign") key = "Plus";
    if (key == "Buy") key = "Button";
    const bool nested = parent.find('/') != std::string::npos;
    const auto score = [&](const ScreenControl& control) {
      // The name weighs more than the place: the spawn panel's "Upgrade Pointer" shows the
      // limits button beside the panel, not the panel's own buttons.
      return (control.PathHas(key) ? 2 : 0) + (nested && control.Path.starts_with(parent + "/") ? 1 : 0);
    };
    const ScreenControl* nearest = nullptr;
    int nearestScore = -1;
    float nearestDistance = Reach;
    for (const ScreenControl& control : screen.Controls) {
      // Cooling controls still count: a pointer means its best control, never the next one.
      if (!control.Interactable || !control.OnScreen) continue;
      const float distance = glm::distance(control.Point, pointer);
      if (distance >= Reach) continue;
      const int controlScore = score(control);
      if (controlScore > nearestScore || (controlScore == nearestScore && distance < nearestDistance)) {
        nearest = &control;
        nearestScore = controlScore;
        nearestDistance = distance;
      }
    }
    if (nearest != nullptr && !context.IsCooling(nearest->Path)) return Tap(*nearest, "the tutorial points here");
  }
  return std::nullopt;
}

std::optional<BotAction> MergeEqualUnits(const ScreenState& screen, const RuleContext&) {
  const auto pair = FirstEqualPair(screen);
  if (!pair) return std::nullopt;
  BotAction action;
  action.Type = BotAction::Kind::Drag;
  action.From = pair->second->Point;
  action.To = pair->first->Point;
  action.Why = "merge two " + pair->first->Kind + " of level " + std::to_string(pair->first->Level);
  return action;
}

std::optional<BotAction> SpawnUnit(const ScreenState& screen, const RuleContext& context) {
  // A spawn of a lone unit's kind makes a merge.
  const std::vector<std::string> lone = LoneKinds(screen);
  std::vector<const ScreenControl*> pairing;
  std::vector<const ScreenControl*> others;
  for (const ScreenControl* button : SpawnButtons(screen, context)) {
    // A locked kind shows its price instead of a counter: unlocking is UnlockKind's.
    if (ShownPrice(*button)) continue;
    bool pairs = false;
    for (const std::string& kind : lone) pairs = pairs || ContainsWord(button->Icons, kind);
    (pairs ? pairing : others).push_back(button);
  }
  const auto& chosen = pairing.empty() ? others : pairing;
  if (chosen.empty()) return std::nullopt;
  return Tap(*chosen[context.Choose(chosen.size())], pairing.empty() ? "a spawn to take" : "a spawn that makes a pair");
}

std::optional<BotAction> UnlockKind(const ScreenState& screen, const RuleContext& context) {
  // A lone level-1 unit waits for a partner of its own kind (a raised allowance) first; the
  // bot looks at its army before it buys a new kind.
  if (!screen.GridInView() || !LoneKinds(screen).empty()) return std::nullopt;
  const std::optional<double> coins = CoinStock(screen);
  for (const ScreenControl* button : SpawnButtons(screen, context)) {
    if (ShownPrice(*button) && Affordable(*button, coins)) return Tap(*button, "a new kind the coins pay");
  }
  return std::nullopt;
}

std::optional<BotAction> BuyUpgrade(const ScreenState& screen, const RuleContext& context) {
  const std::optional<double> coins = CoinStock(screen);
  const std::vector<std::string> lone = LoneKinds(screen);
  const ScreenControl* first = nullptr;
  for (const ScreenControl& control : screen.Controls) {
    if (IsBuildingButton(control) || !control.PathHas("Upgrade") || !Pressable(control, context)) continue;
    if (!ShownPrice(control) || !Affordable(control, coins)) continue;
    // In the limits window a lone unit's kind comes first (its next spawn makes a pair), and
    // no other kind is raised while one waits.
    const bool limitsRow = control.PathHas("Limits");
    bool pairs = false;
    for (const std::string& kind : lone) pairs = pairs || control.PathHas("/" + kind + "/");
    if (pairs) return Tap(control, "a limit that pairs a lone unit");
    if (limitsRow && !lone.empty()) continue;
    if (first == nullptr) first = &control;
  }
  if (first == nullptr) return std::nullopt;
  return Tap(*first, "an upgrade the coins pay");
}

std::optional<BotAction> CloseIdleWindow(const ScreenState& screen, const RuleContext& context) {
  if (BuyUpgrade(screen, context)) return std::nullopt;
  for (const ScreenControl& control : screen.Controls) {
    if (control.Name() == "Close" && Pressable(control, context)) return Tap(control, "nothing here the coins pay");
  }
  return std::nullopt;
}

std::optional<BotAction> OpenShopWindow(const ScreenState& screen, const RuleContext& context) {
  std::vector<const ScreenControl*> openers;
  for (const ScreenControl& control : screen.Controls) {
    if (control.Name() == "Close" && control.OnScreen) return std::nullopt;
    const bool opener = control.PathHas("Upgrade Windows") && control.Name().ends_with("Button");
    if (opener && Pressable(control, context)) openers.push_back(&control);
  }
  if (openers.empty()) return std::nullopt;
  return Tap(*openers[context.Choose(openers.size())], "see what the window sells");
}

std::optional<BotAction> OpenShopAfterLoss(const ScreenState& screen, const RuleContext& context) {
  if (!context.ArmyWaiting) return std::nullopt;
  std::optional<BotAction> action = OpenShopWindow(screen, context);
  if (action) action->Why = "the last attack was lost: " + action->Why;
  return action;
}

std::optional<BotAction> BuyOrUpgradeBuilding(const ScreenState& screen, const RuleContext& context) {
  const std::optional<double> coins = CoinStock(screen);
  std::vector<const ScreenControl*> cheapest;
  double cheapestPrice = 0;
  for (const ScreenControl& control : screen.Controls) {
    if (!IsBuildingButton(control) || !Pressable(control, context) || !Affordable(control, coins)) continue;
    // A panel at its last level shows no price: nothing left to buy there.
    const std::optional<double> price = ShownPrice(control);
    if (!price) continue;
    if (cheapest.empty() || *price < cheapestPrice) {
      cheapest = {&control};
      cheapestPrice = *price;
    } else if (*price == cheapestPrice) {
      cheapest.push_back(&control);
    }
  }
  if (cheapest.empty()) return std::nullopt;
  const ScreenControl& chosen = *cheapest[context.Choose(cheapest.size())];
  return Tap(chosen, "the cheapest building step the coins pay");
}

std::optional<BotAction> AssignWorker(const ScreenState& screen, const RuleContext& context) {
  std::vector<const ScreenControl*> plus;
  for (const ScreenControl& control : screen.Controls) {
    if (Pressable(control, context) && HasWorkerRoom(screen, control)) plus.push_back(&control);
  }
  if (plus.empty()) return std::nullopt;
  return Tap(*plus[context.Choose(plus.size())], "a building with room for a worker");
}

std::optional<BotAction> MoveWorkerToIdleBuilding(const ScreenState& screen, const RuleContext& context) {
  if (context.WorkerWaiting) return std::nullopt;
  const bool anyIdle = std::any_of(screen.Controls.begin(), screen.Controls.end(),
                                   [&](const ScreenControl& control) { return IsIdleBuilding(screen, control); });
  if (!anyIdle) return std::nullopt;
  for (const ScreenControl& control : screen.Controls) {
    if (!IsWorkerControl(control, "Minus") || !Pressable(control, context)) continue;
    const auto counter = PanelWorkers(screen, control);
    if (counter && counter->first >= 2) return Tap(control, "take a worker off for a building with none");
  }
  return std::nullopt;
}

std::optional<BotAction> StartWave(const ScreenState& screen, const RuleContext& context) {
  if (context.ArmyWaiting) return std::nullopt;
  // The button reacts only while units stand on the grid; in view, the bot counts them itself.
  if (screen.GridInView() && screen.Units.empty()) return std::nullopt;
  if (FirstEqualPair(screen)) return std::nullopt;
  // A locked kind shows its price, not spawns left: it waits for coins and holds no start.
  for (const ScreenControl* button : SpawnButtons(screen, context)) {
    if (!ShownPrice(*button)) return std::nullopt;
  }
  for (const ScreenControl& control : screen.Controls) {
    const bool start = control.PathHas("Start") && (control.PathHas("Battle") || control.PathHas("Wave"));
    if (start && Pressable(control, context)) return Tap(control, "the army is ready");
  }
  return std::nullopt;
}

std::optional<BotAction> PanTowardsWork(const ScreenState& screen, const RuleContext& context) {
  // One drag moves the camera at most this far, so the view never jumps past what it seeks.
  constexpr float MaxStep = 240;
  const glm::vec2 centre = screen.Centre();
  const glm::vec2 ground = OpenGround(screen);
  const std::optional<double> coins = CoinStock(screen);
  std::vector<const ScreenControl*> away;
  for (const ScreenControl& control : screen.Controls) {
    if (control.OnScreen || !control.Interactable || context.IsCooling("pan:" + control.Path)) continue;
    const bool buy = IsBuildingButton(control) && ShownPrice(control) && Affordable(control, coins);
    const bool place = context.WorkerWaiting && HasWorkerRoom(screen, control);
    if (buy || place) away.push_back(&control);
  }
  if (away.empty()) return std::nullopt;
  const ScreenControl& target = *away[context.Choose(away.size())];
  glm::vec2 step = target.Point - centre;
  const float length = glm::length(step);
  if (length > MaxStep) step *= MaxStep / length;
  // The ground is dragged: it follows the finger, so the finger moves against the view.
  BotAction action;
  action.Type = BotAction::Kind::Pan;
  action.From = ground;
  action.To = ground - step;
  action.Target = "pan:" + target.Path;
  action.Why = "a building panel off screen";
  return action;
}

}  // namespace Game::Autoplay
