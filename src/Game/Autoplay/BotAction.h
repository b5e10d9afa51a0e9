#pragma once
// BotAction: one thing the autoplay bot does with the pointer, as a player's finger would:
// tap a point, drag from one point to another (a unit onto another, or the ground to pan the
// camera). Why names the rule that chose it, for the log and the tests.

#include <string>

#include <glm/vec2.hpp>

namespace Game::Autoplay {

struct BotAction {
  enum class Kind { Tap, Drag, Pan };
  Kind Type = Kind::Tap;
  glm::vec2 From{0.0f};
  glm::vec2 To{0.0f};
  // The control's path for a tap, else empty; the bot cools a pressed control down by it.
  std::string Target;
  std::string Why;
};

}  // namespace Game::Autoplay
