#pragma once
// ScreenReader: takes one look at an application's screen and writes down what a player
// sees there as a ScreenState: every active button (its scene path, texts, whether it
// reacts, where it is on screen), the other texts, the open tutorial pointers and the units
// on the merge grid. It reads and never changes anything, so looking costs the game nothing.

#include <string>

#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Game/Autoplay/ScreenHitTester.h"
#include "Game/Autoplay/ScreenState.h"

namespace Game::Autoplay {

class ScreenReader {
 public:
  explicit ScreenReader(Engine::Application& application) : app(application), hitTester(application) {}

  // Fills screen (its vectors are cleared first and keep their capacity).
  void Read(ScreenState& screen);

  // "Root/Child/Leaf".
  static std::string PathOf(const Engine::GameObject& object);

 private:
  Engine::Application& app;
  ScreenHitTester hitTester;
};

}  // namespace Game::Autoplay
