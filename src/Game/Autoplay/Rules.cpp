#include "Game/Autoplay/Rules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

namespace Game::Autoplay {

namespace {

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

// The text's segments (" | " joins a control's texts); the last one is its price line.
std::string_view LastSegment(std::string_view text) {
  const std::size_t bar = text.rfind(" | ");
  return bar == std::string_view::npos ? std::string_view{} : text.substr(bar + 3);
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

std::vector<const ScreenControl*> SpawnButtons(const ScreenState& screen, const RuleContext& context) {
  std::vector<const ScreenControl*> found;
  if (screen.FreeCells.empty()) return found;
  for (const ScreenControl& control : screen.Controls) {
    if (control.PathHas("Spawn") && !control.PathHas("Tooltip") && Pressable(control, context)) found.push_back(&control);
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

}  // namespace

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

std::optional<double> ShownPrice(const ScreenControl& control) { return FirstNumber(LastSegment(control.Text)); }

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
  for (const glm::vec2& pointer : screen.Pointers) {
    const ScreenControl* nearest = nullptr;
    float nearestDistance = Reach;
    for (const ScreenControl& control : screen.Controls) {
      if (!Pressable(control, context)) continue;
      const float distance = glm::distance(control.Point, pointer);
      if (distance < nearestDistance) {
        nearest = &control;
        nearestDistance = distance;
      }
    }
    if (nearest != nullptr) return Tap(*nearest, "the tutorial points here");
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
  const auto buttons = SpawnButtons(screen, context);
  if (buttons.empty()) return std::nullopt;
  const std::optional<double> coins = CoinStock(screen);
  std::vector<const ScreenControl*> affordable;
  for (const ScreenControl* button : buttons) {
    if (Affordable(*button, coins)) affordable.push_back(button);
  }
  if (affordable.empty()) return std::nullopt;
  return Tap(*affordable[context.Choose(affordable.size())], "a free cell and a spawn to take");
}

std::optional<BotAction> BuyUpgrade(const ScreenState& screen, const RuleContext& context) {
  const std::optional<double> coins = CoinStock(screen);
  for (const ScreenControl& control : screen.Controls) {
    if (IsBuildingButton(control) || !control.PathHas("Upgrade") || !Pressable(control, context)) continue;
    if (!ShownPrice(control) || !Affordable(control, coins)) continue;
    return Tap(control, "an upgrade the coins pay");
  }
  return std::nullopt;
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
    if (control.PathHas("Building Panel") && control.Name() == "Plus" && Pressable(control, context)) {
      plus.push_back(&control);
    }
  }
  if (plus.empty()) return std::nullopt;
  return Tap(*plus[context.Choose(plus.size())], "a building with room for a worker");
}

std::optional<BotAction> StartWave(const ScreenState& screen, const RuleContext& context) {
  if (screen.Units.empty() || FirstEqualPair(screen) || !SpawnButtons(screen, context).empty()) return std::nullopt;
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
    if (IsBuildingButton(control) && !control.OnScreen && control.Interactable && ShownPrice(control) &&
        Affordable(control, coins) && !context.IsCooling("pan:" + control.Path)) {
      away.push_back(&control);
    }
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
