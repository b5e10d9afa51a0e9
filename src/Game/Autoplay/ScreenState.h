#pragma once
// ScreenState: what the autoplay bot sees in one look at the screen, and nothing more: the
// pressable controls with their scene paths, texts and states, and the units standing on the
// merge grid. The bot's rules are functions of this value alone, so a test describes a screen
// as a small literal and checks which action a rule picks.
//
// Points are screen pixels from the bottom-left corner, y up (as the input system takes them).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace Game::Autoplay {

struct ScreenControl {
  // Scene path from the root ("Camp/Sawmill/BuildingUI/Button").
  std::string Path;
  // Every visible text on the control and below it, joined by " | ".
  std::string Text;
  // Sprite names of the images on and below it ("unit_spider"): what its icon shows.
  std::string Icons;
  // The control would react to a press (interactable, enabled, and not covered by another at
  // every point the bot tries).
  bool Interactable = true;
  // Where a press reaches it: its centre, or a visible part when the centre is covered.
  glm::vec2 Point{0.0f};
  bool OnScreen = true;

  // The last name of Path.
  std::string_view Name() const;
  // Case-insensitive: some part of Path contains word.
  bool PathHas(std::string_view word) const;
  bool TextHas(std::string_view word) const;
};

// A text on screen that is not part of a control (the coin panel's amount, a wave counter).
struct ScreenLabel {
  std::string Path;
  std::string Text;
};

// A unit on the merge grid, as its model and level badge show it.
struct GridUnit {
  std::string Kind;
  int Level = 1;
  glm::vec2 Point{0.0f};
};

struct ScreenState {
  int Width = 540;
  int Height = 960;
  // Seconds of game time since the run began; rules use it only through cool-downs.
  double Time = 0;
  std::vector<ScreenControl> Controls;
  std::vector<ScreenLabel> Labels;
  std::vector<GridUnit> Units;
  // Free grid cells, on screen.
  std::vector<glm::vec2> FreeCells;
  // Where the grid's cells are while the camera looks elsewhere (off the screen's edges).
  std::vector<glm::vec2> HiddenCells;
  // Open tutorial pointers: where they are and their scene paths (their names say what they
  // point at: "Assign Tooltip" the plus beside it, "Upgrade Tooltip" the upgrades button).
  std::vector<glm::vec2> Pointers;
  std::vector<std::string> PointerPaths;
  // Waves won in this location, as the wave bar's marks show them; -1 with no wave bar shown.
  int WavesWon = -1;

  glm::vec2 Centre() const { return {Width * 0.5f, Height * 0.5f}; }
  // The whole grid is in view, so its units and free cells can be counted.
  bool GridInView() const { return HiddenCells.empty() && (!Units.empty() || !FreeCells.empty()); }
  // The text of the first label whose path contains word; empty if none.
  std::string_view LabelText(std::string_view word) const;
};

// Case-insensitive substring test, the one every rule uses on names and texts.
bool ContainsWord(std::string_view haystack, std::string_view word);

// The first whole number in text ("Buy 120" -> 120), if any; digits split by ',' or ' ' thin
// spaces count as one number ("1,200"). A trailing K or M multiplies (the coin panel's "1.2K").
std::optional<double> FirstNumber(std::string_view text);

}  // namespace Game::Autoplay
